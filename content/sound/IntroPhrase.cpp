// "intro-phrase": four bars in C major, I–IV–V–I at 164 bpm. A marimba tune over a round bass,
// off-beat guitar chops and a light kit; the last bar lands on the tonic and rings out.

#include "content/sound/Recipes.h"
#include "content/sound/Finishing.h"
#include "content/sound/Instruments.h"

namespace content::sound {
namespace {

// Sixteen beats fill the 258048-frame sound exactly (16128 frames a beat at 44.1 kHz).
constexpr double kBeat = 16128.0 / 44100.0;
constexpr double kEighth = kBeat / 2;
constexpr double kPhraseStart = 0.008;  // a breath of silence so the first strike is not cut by the fade

double eighthAt(double eighth) { return kPhraseStart + eighth * kEighth; }

struct Note {
    double note;
    double eighth;  // when, counted in eighths from the start
};

// A marimba bar: a strong fundamental, the overtone the bar is tuned to two octaves up, and a
// fleeting high one for the knock of the mallet.
void addMallet(Mix& mix, double start, double note, float gain, double pan, double ring) {
    struct Partial {
        double ratio;
        double level;
        double decay;
    };
    const std::array<Partial, 3> partials{{{1.0, 1.0, ring}, {3.93, 0.3, 0.07}, {9.2, 0.09, 0.018}}};
    double hz = midiHz(note);
    std::size_t first = mix.frameAt(start);
    std::size_t count = mix.framesFrom(first, ring * 5);
    const SineTable& wave = sine();
    Pan place = panned(pan);
    for (const Partial& partial : partials) {
        if (hz * partial.ratio > 0.45 * mix.rate) continue;
        double step = hz * partial.ratio / mix.rate, fall = decayPerSample(partial.decay, mix.rate);
        double phase = 0, amplitude = gain * partial.level;
        std::size_t n = std::min(count, std::size_t(partial.decay * 5 * mix.rate));
        Edges edges(n, 0.0015 * mix.rate, 0.02 * mix.rate);
        for (std::size_t i = 0; i < n; ++i) {
            mix.add(first + i, float(wave(phase) * amplitude * edges(i)), place);
            phase += step;
            amplitude *= fall;
        }
    }
}

// A round electric bass: a few harmonics, the upper ones dying first, damped at the note's end.
void addBass(Mix& mix, double start, double note, double length, float gain) {
    constexpr std::array<double, 4> kLevels{1.0, 0.5, 0.22, 0.1};
    double hz = midiHz(note);
    std::size_t first = mix.frameAt(start);
    std::size_t count = mix.framesFrom(first, length);
    Edges edges(count, 0.006 * mix.rate, 0.03 * mix.rate);
    const SineTable& wave = sine();
    for (std::size_t h = 0; h < kLevels.size(); ++h) {
        double step = hz * double(h + 1) / mix.rate;
        double fall = decayPerSample(0.9 / double(h + 1), mix.rate);
        double phase = 0, amplitude = gain * kLevels[h];
        for (std::size_t i = 0; i < count; ++i) {
            mix.add(first + i, float(wave(phase) * amplitude * edges(i)), {0.7071f, 0.7071f});
            phase += step;
            amplitude *= fall;
        }
    }
}

void addPhraseTune(Mix& mix) {
    // Bars one to three walk over C, F and G; bar four lands on the high tonic.
    constexpr std::array<Note, 19> kTune{{
        {72, 0},  {76, 1},  {79, 2},  {76, 4},  {79, 5},  {84, 6},             // C
        {81, 8},  {77, 10}, {81, 11}, {84, 12}, {81, 14},                      // F
        {83, 16}, {81, 17}, {79, 18}, {77, 19}, {74, 20}, {79, 22}, {83, 23},  // G
        {84, 24},                                                              // C
    }};
    for (std::size_t i = 0; i < kTune.size(); ++i) {
        bool last = i + 1 == kTune.size();
        double pan = (i % 2 == 0) ? -0.15 : 0.15;
        addMallet(mix, eighthAt(kTune[i].eighth), kTune[i].note, last ? 0.5f : 0.42f, pan, last ? 0.7 : 0.28);
        // A quiet bell an octave up gives the mallet some sparkle in the mix.
        addBell(mix,
                {eighthAt(kTune[i].eighth), kTune[i].note + 12, 0.05f, -pan, 1.0, 1.2, last ? 0.6 : 0.2});
    }
    addMallet(mix, eighthAt(24), 79, 0.25f, 0.3, 0.6);  // G5 and E5 under the last note: a full C chord
    addMallet(mix, eighthAt(24), 76, 0.25f, -0.3, 0.6);
}

void addPhraseBass(Mix& mix) {
    // Root and fifth on the beats, then a long low C.
    constexpr std::array<std::array<double, 4>, 3> kBars{
        {{36, 43, 36, 43}, {41, 48, 41, 48}, {43, 50, 43, 47}}};
    for (std::size_t bar = 0; bar < kBars.size(); ++bar)
        for (std::size_t beat = 0; beat < 4; ++beat)
            addBass(mix, eighthAt(double(bar * 8 + beat * 2)), kBars[bar][beat], kBeat * 0.9, 0.34f);
    addBass(mix, eighthAt(24), 36, 2.0, 0.4f);
}

void addPhraseChords(Mix& mix, Dice& rng) {
    constexpr std::array<std::array<double, 3>, 3> kChords{{{60, 64, 67}, {60, 65, 69}, {59, 62, 67}}};
    for (std::size_t bar = 0; bar < kChords.size(); ++bar)
        for (std::size_t offbeat = 0; offbeat < 4; ++offbeat) {
            double at = eighthAt(double(bar * 8 + offbeat * 2 + 1));
            for (std::size_t n = 0; n < 3; ++n)
                addPluck(mix, rng, {at + 0.006 * double(n), kChords[bar][n], 0.35f, 0.35, 0.6, 0.6, 0.17});
        }
    constexpr std::array<double, 3> kClosing{60, 64, 67};  // the closing C chord, let ring
    for (std::size_t n = 0; n < kClosing.size(); ++n)
        addPluck(mix, rng, {eighthAt(24) + 0.01 * double(n), kClosing[n], 0.3f, 0.35, 0.6, 2.0, 1.4});
}

void addPhraseDrums(Mix& mix, Dice& rng) {
    for (int beat = 0; beat < 12; ++beat) {
        double at = eighthAt(2.0 * beat);
        addThump(mix, {at, 52, 3.0, 0.025, 0.5f, 0.11});
        if (beat % 2 == 1) {
            addNoiseHit(mix, rng, {at, 0.6f, 0.1, 0.055, Biquad::bandPass(1900, 0.8, mix.rate)});
            addThump(mix, {at, 190, 1.3, 0.01, 0.12f, 0.04});
        }
    }
    for (int eighth = 0; eighth < 24; ++eighth) {
        bool offbeat = eighth % 2 == 1;
        addNoiseHit(mix, rng,
                    {eighthAt(eighth), offbeat ? 0.22f : 0.13f, -0.35, offbeat ? 0.035 : 0.02,
                     Biquad::highPass(7500, 0.7, mix.rate)});
    }
    // The landing: kick and a soft, wide cymbal.
    addThump(mix, {eighthAt(24), 52, 3.0, 0.025, 0.55f, 0.16});
    addNoiseHit(mix, rng, {eighthAt(24), 0.09f, 0.0, 0.55, Biquad::highPass(5000, 0.7, mix.rate), 0.8});
}

}  // namespace

void renderIntroPhrase(Mix& mix, Dice& rng) {
    addPhraseTune(mix);
    addPhraseBass(mix);
    addPhraseChords(mix, rng);
    addPhraseDrums(mix, rng);
    addRoom(mix, {0.22f, 0.8f, 0.35f});
}

}  // namespace content::sound
