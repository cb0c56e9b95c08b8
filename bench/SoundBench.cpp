/*
 * Times content::synthesizeSound on a SoundDef holding only a recipe name, a sample rate and a
 * sample count. Items are counted as sample frames, so the reported rate is frames synthesised per
 * second.
 */
#include <benchmark/benchmark.h>

#include <cstdint>

#include "content/SoundRecipes.h"

namespace {

// The movie's sounds are synthesised at start-up, so their cost is start-up time.
void synthesize(benchmark::State& state, const char* recipe, int rate, std::int64_t frames) {
    rt::SoundDef def(1);
    def.recipe = recipe;
    def.sampleRate = rate;
    def.sampleCount = frames;
    for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(content::synthesizeSound(def));
    state.SetItemsProcessed(state.iterations() * frames);
}

BENCHMARK_CAPTURE(synthesize, introSting, "intro-sting", 44100, 144000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(synthesize, introPhrase, "intro-phrase", 44100, 258048)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(synthesize, crowdCheer, "crowd-cheer", 22050, 84096)->Unit(benchmark::kMillisecond);

}  // namespace
