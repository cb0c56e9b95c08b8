/*
 * Maps recipe names to render functions with fixed seeds. Synthesising a sound means finding its
 * recipe, rendering into a Mix with a Dice seeded from the table, and finishing the result to PCM.
 */
#include "content/SoundRecipes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/sound/Finishing.h"
#include "content/sound/Recipes.h"

namespace content {
namespace {

using sound::Dice;
using sound::Mix;

struct Recipe {
    std::string_view name;
    std::uint64_t seed;
    void (*render)(Mix&, Dice&);
};

constexpr std::array<Recipe, 3> kRecipes{{
    {"intro-sting", 0x1A7B0C39, sound::renderIntroSting},
    {"intro-phrase", 0x1A7B0C42, sound::renderIntroPhrase},
    {"crowd-cheer", 0xC4EE7164, sound::renderCrowdCheer},
}};

const Recipe* findRecipe(std::string_view name) {
    for (const Recipe& recipe : kRecipes)
        if (recipe.name == name) return &recipe;
    return nullptr;
}

}  // namespace

bool isKnownRecipe(std::string_view recipe) { return findRecipe(recipe) != nullptr; }

SoundPcm synthesizeSound(const rt::SoundDef& def) {
    // The rate is raised to at least 1 and a negative count becomes 0 frames. An unknown recipe
    // returns frames × channels zero samples.
    int rate = std::max(def.sampleRate, 1);
    auto frames = std::size_t(std::max<std::int64_t>(def.sampleCount, 0));
    int channels = def.stereo ? 2 : 1;
    const Recipe* recipe = findRecipe(def.recipe);
    if (!recipe) return {rate, channels, std::vector<std::int16_t>(frames * channels)};
    Mix mix(rate, frames);
    Dice rng(recipe->seed);
    recipe->render(mix, rng);
    return sound::finish(mix, channels);
}

}  // namespace content
