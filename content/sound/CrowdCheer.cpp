// "crowd-cheer": a stadium greeting a goal. A roar of shaped noise swells in a third of a second and
// slowly dies; over it dozens of shouting voices, claps scattered through the stands and a few finger
// whistles.

#include "content/sound/Recipes.h"
#include "content/sound/Finishing.h"
#include "content/sound/Instruments.h"

namespace content::sound {
namespace {

constexpr double kSwellAttack = 0.3;
constexpr double kSwellHold = 0.8;   // the crowd stays at full voice until here
constexpr double kSwellDecay = 2.4;  // then falls away with this time constant

double swellDecay(double t) { return t < kSwellHold ? 1.0 : std::exp(-(t - kSwellHold) / kSwellDecay); }
double swell(double t) { return smoothstep(t / kSwellAttack) * swellDecay(t); }

// Band-limited noise with the broad "ah" colouring of thousands of distant voices.
void addRoar(Mix& mix, Dice& rng) {
    std::array<Biquad, 2> highPass{Biquad::highPass(220, 0.7, mix.rate),
                                   Biquad::highPass(220, 0.7, mix.rate)};
    std::array<Biquad, 2> lowPass{Biquad::lowPass(4000, 0.7, mix.rate), Biquad::lowPass(4000, 0.7, mix.rate)};
    std::array<Biquad, 2> low{Biquad::bandPass(620, 1.3, mix.rate), Biquad::bandPass(620, 1.3, mix.rate)};
    std::array<Biquad, 2> high{Biquad::bandPass(1400, 1.4, mix.rate), Biquad::bandPass(1400, 1.4, mix.rate)};
    Wander surge(rng.bits(), 2.5, mix.rate);
    for (std::size_t i = 0; i < mix.frames(); ++i) {
        double t = double(i) / mix.rate;
        auto env = float(0.9 * swell(t) * (1 + 0.18 * surge()));
        float common = noise(rng);
        std::array<float*, 2> out{&mix.left[i], &mix.right[i]};
        for (std::size_t c = 0; c < 2; ++c) {
            float x = lowPass[c](highPass[c](0.55f * common + 0.45f * noise(rng)));
            *out[c] += (0.3f * x + low[c](x) + 0.6f * high[c](x)) * env;
        }
    }
}

struct Vowel {
    std::array<double, 3> hz;
    std::array<float, 3> level;
};

// Formants of an adult male voice; higher voices scale them up.
constexpr std::array<Vowel, 4> kVowels{{
    {{730, 1090, 2440}, {1.0f, 0.9f, 0.6f}},   // "ah"
    {{530, 1840, 2480}, {1.0f, 0.8f, 0.7f}},   // "eh"
    {{570, 840, 2410}, {1.0f, 0.9f, 0.4f}},    // "oh"
    {{660, 1720, 2410}, {1.0f, 0.85f, 0.6f}},  // "a" as in "yeah"
}};
constexpr std::array<double, 3> kFormantWidth{90, 110, 160};  // Hz

struct Shout {
    double start;
    double length;
    double hz;    // starting pitch
    double rise;  // semitones gained as the shout opens up
    double riseTime;
    double sag;  // semitones lost by the end as breath runs out
    double vibratoHz;
    double vibrato;   // semitones
    double formants;  // scale of the vowel's formants for this throat
    std::size_t vowel;
    std::size_t from;  // the vowel it starts on ("yeah": eh → ah); equal to vowel for none
    double pan;
    float level;
    double brightness;  // low-pass on the source, Hz: distant voices are duller
    double attack;
    double release;
    double breath;  // share of noise in the source
};

// Voices are the crowd's main layer: about 6 dB over the roar, claps and whistles well under them.
constexpr double kShoutLevel = 3.5;

Shout randomShout(Dice& rng, double soundSeconds) {
    Shout s{};
    // Most of the crowd reacts at once; some join late or shout again.
    s.start = rng.chance(0.75) ? rng.between(0.0, 0.35) * rng.unit() + 0.02 : rng.between(0.35, 1.7);
    s.length = std::min(rng.between(0.9, 2.8), soundSeconds - s.start);
    bool high = rng.chance(0.4);
    s.hz = high ? rng.between(185, 300) : rng.between(100, 170);
    s.formants = (high ? 1.17 : 1.0) * rng.between(0.93, 1.07);
    s.rise = rng.between(2, 5);
    s.riseTime = rng.between(0.25, 0.6);
    s.sag = rng.between(0.5, 3);
    s.vibratoHz = rng.between(4.5, 7);
    s.vibrato = rng.between(0.15, 0.45);
    s.vowel = std::size_t(rng.unit() * kVowels.size());
    s.from = rng.chance(0.35) ? 1 : s.vowel;
    s.pan = rng.between(-0.9, 0.9);
    s.level = float(kShoutLevel * rng.between(0.45, 1.0) * (s.start > 0.4 ? 0.7 : 1.0));
    s.brightness = rng.between(2500, 6000);
    s.attack = rng.between(0.05, 0.18);
    s.release = rng.between(0.25, 0.6);
    s.breath = rng.between(0.05, 0.2);
    return s;
}

// One voice: a band-limited sawtooth (the glottis) through three formant band-passes (the mouth).
class ShoutVoice {
public:
    ShoutVoice(const Shout& shout, double rate, std::uint64_t seed)
        : s_(shout),
          rate_(rate),
          soften_(shout.brightness, rate),
          saw_(Dice(seed).unit()),
          noise_(seed ^ 0x5EED),
          drift_(seed + 1, 3, rate / kBlock),
          tremble_(seed + 2, 15, rate / kBlock),
          swing_(seed + 3, 3.5, rate / kBlock) {
        tune(0);
    }

    void render(Mix& mix) {
        std::size_t first = mix.frameAt(s_.start);
        std::size_t count = mix.framesFrom(first, s_.length);
        Pan pan = panned(s_.pan);
        double step = 0, env = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (i % kBlock == 0) {
                double t = double(i) / rate_;
                if (s_.from != s_.vowel && t <= kMorphSeconds + 0.01) tune(t);
                step = pitch(t) / rate_;
                env = envelope(t);
            }
            float buzz = float(1 - s_.breath) * saw_(step) + float(s_.breath) * noise(noise_);
            // A shout's source is much brighter than speech: lift the treble the sawtooth lacks.
            float source = soften_(buzz - 0.8f * previous_);
            previous_ = buzz;
            float voiced = 0;
            for (std::size_t f = 0; f < 3; ++f) voiced += formant_[f](source) * level_[f];
            mix.add(first + i, voiced * float(env), pan);
        }
    }

private:
    static constexpr std::size_t kBlock = 32;  // control rate: pitch, vowel and level change this often
    static constexpr double kMorphSeconds = 0.2;

    double pitch(double t) {
        double semis = s_.rise * smoothstep(t / s_.riseTime) -
                       s_.sag * std::max(0.0, (t - s_.riseTime) / std::max(0.1, s_.length - s_.riseTime)) +
                       s_.vibrato * std::sin(kTwoPi * s_.vibratoHz * t) * smoothstep(t / 0.3) +
                       0.25 * drift_() + 0.12 * tremble_();
        return s_.hz * semitones(semis);
    }

    // Nobody holds a shout steady: the loudness swings a little, a few times a second.
    double envelope(double t) {
        double in = smoothstep(t / s_.attack);
        double out = smoothstep((s_.length - t) / s_.release);
        return s_.level * in * out * swellDecay(s_.start + t) * (1 + 0.3 * swing_());
    }

    // Moves the formants from the opening vowel to the held one over the first fifth of a second.
    void tune(double t) {
        double k = smoothstep(t / kMorphSeconds);
        const Vowel& a = kVowels[s_.from];
        const Vowel& b = kVowels[s_.vowel];
        for (std::size_t f = 0; f < 3; ++f) {
            double hz = s_.formants * (a.hz[f] + k * (b.hz[f] - a.hz[f]));
            formant_[f].setBandPass(hz, hz / kFormantWidth[f], rate_);
            level_[f] = a.level[f] + float(k) * (b.level[f] - a.level[f]);
        }
    }

    Shout s_;
    double rate_;
    OnePoleLowPass soften_;
    Saw saw_;
    Dice noise_;
    Wander drift_;    // slow wandering of the pitch
    Wander tremble_;  // fast, small pitch jitter of a strained voice
    Wander swing_;    // loudness
    std::array<Biquad, 3> formant_;
    std::array<float, 3> level_{};
    float previous_ = 0;
};

void addShouts(Mix& mix, Dice& rng) {
    constexpr int kVoices = 56;
    for (int v = 0; v < kVoices; ++v) {
        Shout shout = randomShout(rng, mix.seconds());
        if (shout.length <= 0.1) continue;
        ShoutVoice(shout, mix.rate, rng.bits()).render(mix);
    }
}

// Claps: each a few noise bursts a few milliseconds apart (the hands meeting unevenly), band-passed
// where palms ring. They arrive at random, thickest while the crowd is loudest.
void addClap(Mix& mix, Dice& rng, double start, float gain, double pan) {
    Biquad body = Biquad::bandPass(rng.between(900, 2400), rng.between(1.0, 2.0), mix.rate);
    // Two quick slaps, then the one that rings.
    struct Burst {
        std::size_t at;
        double fall;
        double level = 0;
    };
    std::array<Burst, 3> bursts{{{0, decayPerSample(0.004, mix.rate)},
                                 {mix.frameAt(rng.between(0.005, 0.01)), decayPerSample(0.004, mix.rate)},
                                 {mix.frameAt(rng.between(0.013, 0.022)), decayPerSample(0.028, mix.rate)}}};
    std::size_t first = mix.frameAt(start);
    std::size_t count = mix.framesFrom(first, 0.14);
    Pan place = panned(pan);
    for (std::size_t i = 0; i < count; ++i) {
        double env = 0;
        for (Burst& burst : bursts) {
            if (i == burst.at) burst.level = 1;
            env += burst.level;
            burst.level *= burst.fall;
        }
        mix.add(first + i, body(noise(rng)) * float(env) * gain, place);
    }
}

void addClaps(Mix& mix, Dice& rng) {
    constexpr double kMostPerSecond = 26;
    for (double t = 0.12; t < mix.seconds() - 0.15; t += -std::log(1 - rng.unit()) / kMostPerSecond) {
        double density = smoothstep((t - 0.12) / 0.45) * swellDecay(t);
        if (!rng.chance(density)) continue;
        addClap(mix, rng, t, float(rng.between(0.3, 1.1)), rng.between(-0.95, 0.95));
    }
}

// Finger whistles: a nearly pure tone that snaps up to pitch, wavers a little and drops off at the end.
struct Whistle {
    double start;
    double length;
    double hz;
    double from;  // starts at this fraction of the pitch
    double glide;
    double vibratoHz;
    double pan;
    float gain;
};

void addWhistle(Mix& mix, Dice& rng, const Whistle& w) {
    std::size_t first = mix.frameAt(w.start);
    std::size_t count = mix.framesFrom(first, w.length);
    Pan pan = panned(w.pan);
    Biquad air = Biquad::bandPass(w.hz, 6, mix.rate);
    double phase = 0, hz = w.hz;
    for (std::size_t i = 0; i < count; ++i) {
        double t = double(i) / mix.rate;
        if (i % 16 == 0) {
            double rise = w.from + (1 - w.from) * smoothstep(t / w.glide);
            double fall = 1 - 0.06 * smoothstep((t - w.length + 0.12) / 0.12);
            hz = safeHz(w.hz * rise * fall * (1 + 0.008 * std::sin(kTwoPi * w.vibratoHz * t)), mix.rate);
            air.setBandPass(hz, 6, mix.rate);
        }
        double env = smoothstep(t / 0.03) * smoothstep((w.length - t) / 0.07) * w.gain;
        float value = sine()(phase) + 0.35f * air(noise(rng));
        mix.add(first + i, float(value * env), pan);
        phase += hz / mix.rate;
    }
}

void addWhistles(Mix& mix, Dice& rng) {
    const std::array<Whistle, 4> kWhistles{{
        {0.32, 0.85, 2850, 0.72, 0.1, 6.0, 0.55, 0.15f},
        {1.05, 0.22, 3300, 0.8, 0.05, 7.0, -0.65, 0.11f},
        {1.38, 0.6, 3250, 0.78, 0.07, 7.0, -0.65, 0.11f},
        {2.05, 0.8, 2300, 0.7, 0.14, 5.5, 0.2, 0.1f},
    }};
    for (const Whistle& whistle : kWhistles)
        if (whistle.start + whistle.length < mix.seconds()) addWhistle(mix, rng, whistle);
}

}  // namespace

void renderCrowdCheer(Mix& mix, Dice& rng) {
    addRoar(mix, rng);
    addShouts(mix, rng);
    addClaps(mix, rng);
    addWhistles(mix, rng);
    addRoom(mix, {0.25f, 0.8f, 0.45f});
}

}  // namespace content::sound
