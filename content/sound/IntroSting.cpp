// "intro-sting": the maker's logo. A plucked arpeggio runs up C major into a struck chord of bells
// and strings over a pad and a low thump, with a twinkle of high bells above; all of it rings away.

#include "content/sound/Recipes.h"
#include "content/sound/Finishing.h"
#include "content/sound/Instruments.h"

namespace content::sound {
namespace {

constexpr double kStingChordAt = 0.36;

void addStingRun(Mix& mix, Dice& rng) {
    constexpr std::array<double, 6> kRun{67, 72, 76, 79, 84, 88};  // G4 C5 E5 G5 C6 E6
    for (std::size_t i = 0; i < kRun.size(); ++i) {
        double pan = -0.6 + 1.2 * double(i) / (kRun.size() - 1);
        double at = 0.012 + 0.058 * double(i);
        addPluck(mix, rng, {at, kRun[i], 0.7f, pan, 0.75, 1.6, 1.2});
        addBell(mix, {at, kRun[i] + 12, 0.08f, pan, 1.0, 1.5, 0.18});
    }
    // A breathy sweep rising under the run, cut off by the chord.
    Biquad sweep = Biquad::bandPass(400, 2.5, mix.rate);
    std::size_t first = mix.frameAt(0.01), last = mix.frameAt(kStingChordAt);
    for (std::size_t i = first; i < last; ++i) {
        double x = double(i - first) / double(last - first);
        if ((i - first) % 16 == 0) sweep.setBandPass(400 * std::pow(12.0, x), 2.5, mix.rate);
        auto env = float(0.22 * x * x * (1 - smoothstep((x - 0.92) / 0.08)));
        float v = sweep(noise(rng)) * env;
        mix.add(i, v, panned(-0.5 + x));
    }
}

void addStingChord(Mix& mix, Dice& rng) {
    const double at = kStingChordAt;
    constexpr std::array<double, 4> kBells{72, 76, 79, 84};  // C5 E5 G5 C6
    for (std::size_t i = 0; i < kBells.size(); ++i) {
        // Each bell twice, a few cents apart on either side: the beating is the shimmer.
        addBell(mix, {at, kBells[i] - 0.04, 0.16f, -0.7, 2.0, 2.2, 1.1});
        addBell(mix, {at + 0.004, kBells[i] + 0.04, 0.16f, 0.7, 2.0, 2.2, 1.1});
    }
    constexpr std::array<double, 5> kStrum{48, 55, 60, 64, 67};  // C3 G3 C4 E4 G4
    for (std::size_t i = 0; i < kStrum.size(); ++i)
        addPluck(mix, rng,
                 {at + 0.012 * double(i), kStrum[i], 0.3f, -0.5 + 0.15 * double(i), 0.55, 2.8, 3.0});
    static constexpr std::array<double, 5> kPadNotes{48, 55, 60, 64, 67};
    addPad(mix, rng, {kPadNotes, at - 0.05, 0.35, 2.0, 0.05f, 1600});
    addThump(mix, {at, midiHz(36), 1.6, 0.04, 0.4f, 0.5});
}

// High bells twinkling at random over the chord, thinning out as it fades.
void addStingSparkle(Mix& mix, Dice& rng) {
    constexpr std::array<double, 6> kSparkle{91, 96, 100, 103, 108, 96};  // G6 C7 E7 G7 C8 C7
    for (double t = kStingChordAt + 0.08; t < 2.4; t += rng.between(0.06, 0.13)) {
        double fade = 1 - smoothstep((t - 0.6) / 1.8);
        double note = kSparkle[std::size_t(rng.unit() * kSparkle.size())];
        addBell(mix, {t, note, float(0.045 * fade), rng.between(-0.9, 0.9), 3.5, 1.2, 0.22});
    }
}

}  // namespace

void renderIntroSting(Mix& mix, Dice& rng) {
    addStingRun(mix, rng);
    addStingChord(mix, rng);
    addStingSparkle(mix, rng);
    addRoom(mix, {0.35f, 0.84f, 0.3f});
}

}  // namespace content::sound
