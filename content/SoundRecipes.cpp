#include "content/SoundRecipes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>
#include <string>

namespace content {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;

// ---------------------------------------------------------------------------------------------------
// Building blocks
// ---------------------------------------------------------------------------------------------------

// SplitMix64: tiny and identical on every platform, so a recipe's seed pins its sound bit for bit.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform() { return double(next() >> 11) * 0x1.0p-53; }  // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    float noise() { return float(range(-1.0, 1.0)); }
    bool chance(double p) { return uniform() < p; }

private:
    std::uint64_t state_;
};

// Sine by table lookup, phase in cycles: a few oscillators per note at audio rate would otherwise
// spend most of the synthesis time in std::sin.
class SineTable {
public:
    SineTable() {
        for (int i = 0; i <= kSize; ++i) table_[i] = float(std::sin(kTwoPi * i / kSize));
    }
    float operator()(double cycles) const {
        // Rounded down by a cast and a correction: std::floor is a library call on baseline x86-64.
        double x = cycles * kSize;
        auto whole = std::int64_t(x);
        if (double(whole) > x) --whole;
        auto i = std::size_t(whole & (kSize - 1));
        float f = float(x - double(whole));
        return table_[i] + f * (table_[i + 1] - table_[i]);
    }

private:
    static constexpr int kSize = 4096;
    std::array<float, kSize + 1> table_{};
};

const SineTable& sine() {
    static const SineTable table;
    return table;
}

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }
double semitones(double semis) { return std::pow(2.0, semis / 12); }
double smoothstep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}
// Multiplier per sample for an exponential decay with time constant tau seconds.
double decayPerSample(double tau, double rate) { return std::exp(-1.0 / (tau * rate)); }

struct Pan {
    float left;
    float right;
};

// Equal-power panning, position -1 (left) to 1 (right), so a voice keeps its loudness wherever it sits.
Pan panned(double position) {
    double angle = (std::clamp(position, -1.0, 1.0) + 1) * kPi / 4;
    return {float(std::cos(angle)), float(std::sin(angle))};
}

// The sound being built: float stereo at the target rate, mixed into by every part of a recipe.
class Mix {
public:
    Mix(int sampleRate, std::size_t frames) : rate(sampleRate), left(frames), right(frames) {}
    std::size_t frames() const { return left.size(); }
    double seconds() const { return double(frames()) / rate; }
    std::size_t frameAt(double t) const {
        return std::min(frames(), std::size_t(std::max(0.0, std::round(t * rate))));
    }
    // How many frames a part starting at `start` and lasting `length` seconds has inside the sound.
    std::size_t framesFrom(std::size_t first, double length) const {
        return std::min(frames() - first, std::size_t(std::max(0.0, length * rate)));
    }
    void add(std::size_t i, float value, Pan pan) {
        left[i] += value * pan.left;
        right[i] += value * pan.right;
    }

    double rate;
    std::vector<float> left;
    std::vector<float> right;
};

// Straight ramps at both ends of a note: a fast fade-in takes the click off a strike without
// softening it, and a short fade-out hides where a long decay is cut off.
class Edges {
public:
    Edges(std::size_t count, double attackFrames, double releaseFrames)
        : count_(count),
          attack_(std::size_t(std::max(1.0, attackFrames))),
          release_(std::size_t(std::max(1.0, releaseFrames))),
          perAttackFrame_(1.0f / float(attack_)),
          perReleaseFrame_(1.0f / float(release_)) {}
    float operator()(std::size_t i) const {
        if (i < attack_) return float(i) * perAttackFrame_;
        std::size_t left = count_ - i;
        return left < release_ ? float(left) * perReleaseFrame_ : 1.0f;
    }

private:
    std::size_t count_;
    std::size_t attack_;
    std::size_t release_;
    float perAttackFrame_;
    float perReleaseFrame_;
};

// Filter frequencies are kept below Nyquist so a recipe still works at a low sample rate.
double safeHz(double hz, double rate) { return std::min(std::max(hz, 1.0), 0.45 * rate); }

// Second-order filters after the well-known audio EQ cookbook (transposed direct form II).
class Biquad {
public:
    static Biquad lowPass(double hz, double q, double rate) {
        Biquad f;
        f.setLowPass(hz, q, rate);
        return f;
    }
    static Biquad highPass(double hz, double q, double rate) {
        auto [cosw, alpha] = prewarp(hz, q, rate);
        Biquad f;
        f.set((1 + cosw) / 2, -(1 + cosw), (1 + cosw) / 2, 1 + alpha, -2 * cosw, 1 - alpha);
        return f;
    }
    // Unity gain at the centre, so a formant passes the harmonic under it at its own level.
    static Biquad bandPass(double hz, double q, double rate) {
        Biquad f;
        f.setBandPass(hz, q, rate);
        return f;
    }
    // Retuning keeps the state, which lets formants and sweeps glide without clicks.
    void setBandPass(double hz, double q, double rate) {
        auto [cosw, alpha] = prewarp(hz, q, rate);
        set(alpha, 0, -alpha, 1 + alpha, -2 * cosw, 1 - alpha);
    }
    void setLowPass(double hz, double q, double rate) {
        auto [cosw, alpha] = prewarp(hz, q, rate);
        set((1 - cosw) / 2, 1 - cosw, (1 - cosw) / 2, 1 + alpha, -2 * cosw, 1 - alpha);
    }
    float operator()(float in) {
        double x = in;
        double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return float(y);
    }

private:
    struct Prewarp {
        double cosw;
        double alpha;
    };
    static Prewarp prewarp(double hz, double q, double rate) {
        double w = kTwoPi * safeHz(hz, rate) / rate;
        return {std::cos(w), std::sin(w) / (2 * q)};
    }
    void set(double b0, double b1, double b2, double a0, double a1, double a2) {
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = a1 / a0;
        a2_ = a2 / a0;
    }
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

class OnePoleLowPass {
public:
    OnePoleLowPass(double hz, double rate) : a_(float(1 - std::exp(-kTwoPi * safeHz(hz, rate) / rate))) {}
    float operator()(float x) { return y_ += a_ * (x - y_); }

private:
    float a_;
    float y_ = 0;
};

// Band-limited sawtooth (polyBLEP): the ramp's jump is rounded off over a sample either side, which
// keeps buzzy voices from aliasing into a metallic hash at 22 kHz.
class Saw {
public:
    explicit Saw(double phase = 0) : phase_(phase) {}
    float operator()(double increment) {
        phase_ += increment;
        if (phase_ >= 1) phase_ -= 1;
        return float(2 * phase_ - 1 - blep(phase_, increment));
    }

private:
    static double blep(double t, double dt) {
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1;
        }
        if (t > 1 - dt) {
            t = (t - 1) / dt;
            return t * t + t + t + 1;
        }
        return 0;
    }
    double phase_;
};

// A slow random wobble in [-1, 1]: random targets joined by smooth steps, `hz` targets a second.
class Wander {
public:
    Wander(std::uint64_t seed, double hz, double rate)
        : rng_(seed), step_(hz / rate), from_(rng_.noise()), to_(rng_.noise()) {}
    float operator()() {
        position_ += step_;
        if (position_ >= 1) {
            position_ -= 1;
            from_ = to_;
            to_ = rng_.noise();
        }
        return float(from_ + (to_ - from_) * smoothstep(position_));
    }

private:
    Random rng_;
    double step_;
    double position_ = 0;
    double from_;
    double to_;
};

// ---------------------------------------------------------------------------------------------------
// Instruments
// ---------------------------------------------------------------------------------------------------

// A plucked string (Karplus–Strong): a burst of noise circulating in a tuned, gently damped delay line.
struct Pluck {
    double start;
    double note;  // MIDI note number
    float gain;
    double pan;
    double brightness;  // 0..1: how much of the excitation's treble survives the first pass
    double ring;        // seconds for the fundamental to fall by 60 dB
    double length;      // seconds until the string is damped
};

void addPluck(Mix& mix, Random& rng, const Pluck& p) {
    double hz = midiHz(p.note);
    if (hz > 0.45 * mix.rate) return;
    // The averaging filter delays by half a sample; an all-pass supplies the fraction the integer
    // delay line cannot, so high notes stay in tune.
    double delay = mix.rate / hz - 0.5;
    auto length = std::size_t(delay);
    double fraction = delay - double(length);
    if (fraction < 0.1 && length > 2) {
        --length;
        fraction += 1;
    }
    auto coefficient = float((1 - fraction) / (1 + fraction));
    auto damping = float(std::pow(0.001, 1 / (p.ring * hz)));

    std::vector<float> line(length);
    OnePoleLowPass soften(200 + p.brightness * 0.45 * mix.rate, mix.rate);
    float mean = 0;
    for (float& v : line) mean += (v = soften(rng.noise()));
    mean /= float(length);
    for (float& v : line) v -= mean;

    std::size_t first = mix.frameAt(p.start);
    std::size_t count = mix.framesFrom(first, p.length + 0.03);
    Edges edges(count, 0, 0.03 * mix.rate);
    Pan pan = panned(p.pan);
    float last = 0, apIn = 0, apOut = 0;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < count; ++i) {
        float out = line[pos];
        float average = 0.5f * (out + last);
        last = out;
        float shifted = coefficient * average + apIn - coefficient * apOut;
        apIn = average;
        apOut = shifted;
        line[pos] = shifted * damping;
        if (++pos == length) pos = 0;
        mix.add(first + i, out * p.gain * edges(i), pan);
    }
}

// A bell or electric-piano tone by frequency modulation; the modulation index dies away faster than
// the tone, so the strike is bright and the tail pure.
struct Bell {
    double start;
    double note;
    float gain;
    double pan;
    double ratio;  // modulator : carrier
    double index;  // peak modulation index, radians
    double decay;  // amplitude time constant, seconds
};

void addBell(Mix& mix, const Bell& b) {
    double hz = midiHz(b.note);
    if (hz * (b.ratio + 1) > 0.45 * mix.rate) return;
    std::size_t first = mix.frameAt(b.start);
    std::size_t count = mix.framesFrom(first, b.decay * 5);
    double carrierStep = hz / mix.rate, modulatorStep = hz * b.ratio / mix.rate;
    double amplitudeFall = decayPerSample(b.decay, mix.rate);
    double indexFall = decayPerSample(b.decay * 0.3, mix.rate);
    Edges edges(count, 0.004 * mix.rate, 0.02 * mix.rate);
    const SineTable& wave = sine();
    Pan pan = panned(b.pan);
    double carrier = 0, modulator = 0, amplitude = b.gain, index = b.index / kTwoPi;
    for (std::size_t i = 0; i < count; ++i) {
        float value = wave(carrier + index * wave(modulator));
        mix.add(first + i, float(value * amplitude * edges(i)), pan);
        carrier += carrierStep;
        modulator += modulatorStep;
        amplitude *= amplitudeFall;
        index *= indexFall;
    }
}

// A warm pad: three detuned sawtooths per note through a low-pass, swelling in and fading out.
struct Pad {
    std::span<const double> notes;
    double start;
    double attack;
    double releaseStart;  // the pad fades from here to the end of the sound
    float gain;
    double cutoff;
};

void addPad(Mix& mix, Random& rng, const Pad& p) {
    constexpr std::array<double, 3> kDetune{-0.08, 0.0, 0.08};  // semitones
    constexpr std::array<double, 3> kSpread{-0.6, 0.0, 0.6};
    struct Voice {
        Saw saw;
        double step;
        Pan pan;
    };
    std::vector<Voice> voices;
    for (double note : p.notes)
        for (std::size_t d = 0; d < kDetune.size(); ++d)
            voices.push_back({Saw(rng.uniform()), midiHz(note + kDetune[d]) / mix.rate, panned(kSpread[d])});
    Biquad filterLeft = Biquad::lowPass(p.cutoff, 0.7, mix.rate);
    Biquad filterRight = Biquad::lowPass(p.cutoff, 0.7, mix.rate);
    double releaseLength = std::max(0.05, mix.seconds() - p.releaseStart);
    for (std::size_t i = mix.frameAt(p.start); i < mix.frames(); ++i) {
        float left = 0, right = 0;
        for (Voice& voice : voices) {
            float v = voice.saw(voice.step);
            left += v * voice.pan.left;
            right += v * voice.pan.right;
        }
        double t = double(i) / mix.rate;
        double fadeOut = 1 - smoothstep((t - p.releaseStart) / releaseLength);
        auto env = float(p.gain * smoothstep((t - p.start) / p.attack) * fadeOut);
        mix.left[i] += filterLeft(left) * env;
        mix.right[i] += filterRight(right) * env;
    }
}

// A soft low thump: a sine falling onto its pitch, like a timpani or a kick drum.
struct Thump {
    double start;
    double hz;
    double drop;   // the pitch starts this many times higher
    double sweep;  // time constant of the fall, seconds
    float gain;
    double decay;
};

void addThump(Mix& mix, const Thump& k) {
    std::size_t first = mix.frameAt(k.start);
    std::size_t count = mix.framesFrom(first, k.decay * 6);
    double amplitudeFall = decayPerSample(k.decay, mix.rate);
    double sweepFall = decayPerSample(k.sweep, mix.rate);
    double phase = 0, amplitude = k.gain, excess = k.drop - 1;
    Edges edges(count, 0.002 * mix.rate, 0.01 * mix.rate);
    const SineTable& wave = sine();
    for (std::size_t i = 0; i < count; ++i) {
        mix.add(first + i, float(wave(phase) * amplitude * edges(i)), {0.7071f, 0.7071f});
        phase += k.hz * (1 + excess) / mix.rate;
        excess *= sweepFall;
        amplitude *= amplitudeFall;
    }
}

// Filtered noise with a sharp strike and an exponential decay: hi-hats, snares and cymbals.
struct NoiseHit {
    double start;
    float gain;
    double pan;
    double decay;
    Biquad filter;
    double width = 0;  // > 0: the right channel gets its own noise, this much of it, for a wide cymbal
};

void addNoiseHit(Mix& mix, Random& rng, NoiseHit h) {
    std::size_t first = mix.frameAt(h.start);
    std::size_t count = mix.framesFrom(first, h.decay * 6);
    double fall = decayPerSample(h.decay, mix.rate);
    Edges edges(count, 0.001 * mix.rate, 0.01 * mix.rate);
    Biquad second = h.filter;
    Pan pan = panned(h.pan);
    double amplitude = h.gain;
    for (std::size_t i = 0; i < count; ++i) {
        auto env = float(amplitude * edges(i));
        float own = rng.noise();
        float left = h.filter(own) * env;
        float right = h.width > 0 ? second(float((1 - h.width) * own + h.width * rng.noise())) * env : left;
        mix.left[first + i] += left * pan.left;
        mix.right[first + i] += right * pan.right;
        amplitude *= fall;
    }
}

// ---------------------------------------------------------------------------------------------------
// Finishing: room, level and edges
// ---------------------------------------------------------------------------------------------------

// A small Schroeder–Moorer reverb (damped combs into all-passes) to put the dry parts in a space.
class Comb {
public:
    Comb(std::size_t length, float feedback, float damping)
        : buffer_(std::max<std::size_t>(length, 1)), feedback_(feedback), damping_(damping) {}
    float operator()(float x) {
        float y = buffer_[pos_];
        store_ = y * (1 - damping_) + store_ * damping_;
        buffer_[pos_] = x + store_ * feedback_;
        if (++pos_ == buffer_.size()) pos_ = 0;
        return y;
    }

private:
    std::vector<float> buffer_;
    float feedback_, damping_;
    float store_ = 0;
    std::size_t pos_ = 0;
};

class AllPass {
public:
    explicit AllPass(std::size_t length) : buffer_(std::max<std::size_t>(length, 1)) {}
    float operator()(float x) {
        float b = buffer_[pos_];
        buffer_[pos_] = x + b * 0.5f;
        if (++pos_ == buffer_.size()) pos_ = 0;
        return b - x;
    }

private:
    std::vector<float> buffer_;
    std::size_t pos_ = 0;
};

struct Room {
    float wet;
    float size;     // comb feedback: longer tail when closer to 1
    float damping;  // treble loss per round trip
};

// One side of the room: parallel combs for the echo density, all-passes in series to diffuse them.
class Reverb {
public:
    Reverb(double rate, Room room, std::size_t spread) {
        constexpr std::array<std::size_t, 6> kCombs{1116, 1188, 1277, 1356, 1422, 1491};  // at 44.1 kHz
        constexpr std::array<std::size_t, 3> kAllPasses{556, 441, 341};
        double scale = rate / 44100.0;
        for (std::size_t length : kCombs)
            combs_.emplace_back(std::size_t(double(length + spread) * scale), room.size, room.damping);
        for (std::size_t length : kAllPasses)
            allPasses_.emplace_back(std::size_t(double(length + spread) * scale));
    }
    float operator()(float in) {
        float sum = 0;
        for (Comb& comb : combs_) sum += comb(in);
        for (AllPass& allPass : allPasses_) sum = allPass(sum);
        return sum / float(combs_.size());
    }

private:
    std::vector<Comb> combs_;
    std::vector<AllPass> allPasses_;
};

void addRoom(Mix& mix, Room room) {
    // Different comb lengths per side give the tail its width.
    Reverb left(mix.rate, room, 0), right(mix.rate, room, 23);
    for (std::size_t i = 0; i < mix.frames(); ++i) {
        float send = 0.5f * (mix.left[i] + mix.right[i]);
        mix.left[i] += left(send) * room.wet;
        mix.right[i] += right(send) * room.wet;
    }
}

// Peak at -1.5 dBFS: safely below the -1 dBFS ceiling after rounding.
constexpr double kPeak = 0.8414;
constexpr double kFadeInSeconds = 0.005;
constexpr double kFadeOutSeconds = 0.06;

void removeDc(std::vector<float>& channel, double rate) {
    double pole = std::exp(-kTwoPi * 15 / rate);
    double x1 = 0, y1 = 0;
    for (float& v : channel) {
        double y = v - x1 + pole * y1;
        x1 = v;
        y1 = y;
        v = float(y);
    }
}

// Raised-cosine fades at both edges, so neither the start nor the cut at the end can click.
void fadeEdges(std::vector<float>& channel, double rate) {
    std::size_t n = channel.size();
    auto fadeIn = std::min(n, std::size_t(kFadeInSeconds * rate));
    auto fadeOut = std::min(n, std::size_t(kFadeOutSeconds * rate));
    for (std::size_t i = 0; i < fadeIn; ++i)
        channel[i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / fadeIn));
    for (std::size_t i = 0; i < fadeOut; ++i)
        channel[n - 1 - i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / fadeOut));
}

// Nearest integer, halves away from zero; safe because the level is already within 16 bits.
std::int16_t rounded(double v) { return std::int16_t(v + (v < 0 ? -0.5 : 0.5)); }

SoundPcm finish(Mix& mix, int channels) {
    std::vector<std::vector<float>*> outputs{&mix.left, &mix.right};
    if (channels == 1) {
        for (std::size_t i = 0; i < mix.frames(); ++i) mix.left[i] = 0.5f * (mix.left[i] + mix.right[i]);
        outputs.pop_back();
    }
    float peak = 0;
    for (auto* channel : outputs) {
        removeDc(*channel, mix.rate);
        fadeEdges(*channel, mix.rate);
        for (float& v : *channel) {
            if (!std::isfinite(v))
                v = 0;  // only conceivable at absurd sample rates; never let it reach a cast
            peak = std::max(peak, std::abs(v));
        }
    }
    double scale = peak > 0 ? kPeak * 32767 / peak : 0;
    SoundPcm pcm{int(mix.rate), channels, std::vector<std::int16_t>(mix.frames() * channels)};
    for (std::size_t i = 0; i < mix.frames(); ++i)
        for (int c = 0; c < channels; ++c) pcm.samples[i * channels + c] = rounded((*outputs[c])[i] * scale);
    return pcm;
}

// ---------------------------------------------------------------------------------------------------
// "intro-sting": the maker's logo. A plucked arpeggio runs up C major into a struck chord of bells
// and strings over a pad and a low thump, with a twinkle of high bells above; all of it rings away.
// ---------------------------------------------------------------------------------------------------

constexpr double kStingChordAt = 0.36;

void addStingRun(Mix& mix, Random& rng) {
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
        float v = sweep(rng.noise()) * env;
        mix.add(i, v, panned(-0.5 + x));
    }
}

void addStingChord(Mix& mix, Random& rng) {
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
void addStingSparkle(Mix& mix, Random& rng) {
    constexpr std::array<double, 6> kSparkle{91, 96, 100, 103, 108, 96};  // G6 C7 E7 G7 C8 C7
    for (double t = kStingChordAt + 0.08; t < 2.4; t += rng.range(0.06, 0.13)) {
        double fade = 1 - smoothstep((t - 0.6) / 1.8);
        double note = kSparkle[std::size_t(rng.uniform() * kSparkle.size())];
        addBell(mix, {t, note, float(0.045 * fade), rng.range(-0.9, 0.9), 3.5, 1.2, 0.22});
    }
}

void renderSting(Mix& mix, Random& rng) {
    addStingRun(mix, rng);
    addStingChord(mix, rng);
    addStingSparkle(mix, rng);
    addRoom(mix, {0.35f, 0.84f, 0.3f});
}

// ---------------------------------------------------------------------------------------------------
// "intro-phrase": four bars in C major, I–IV–V–I at 164 bpm. A marimba tune over a round bass,
// off-beat guitar chops and a light kit; the last bar lands on the tonic and rings out.
// ---------------------------------------------------------------------------------------------------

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

void addPhraseChords(Mix& mix, Random& rng) {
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

void addPhraseDrums(Mix& mix, Random& rng) {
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

void renderPhrase(Mix& mix, Random& rng) {
    addPhraseTune(mix);
    addPhraseBass(mix);
    addPhraseChords(mix, rng);
    addPhraseDrums(mix, rng);
    addRoom(mix, {0.22f, 0.8f, 0.35f});
}

// ---------------------------------------------------------------------------------------------------
// "crowd-cheer": a stadium greeting a goal. A roar of shaped noise swells in a third of a second and
// slowly dies; over it dozens of shouting voices, claps scattered through the stands and a few finger
// whistles.
// ---------------------------------------------------------------------------------------------------

constexpr double kSwellAttack = 0.3;
constexpr double kSwellHold = 0.8;   // the crowd stays at full voice until here
constexpr double kSwellDecay = 2.4;  // then falls away with this time constant

double swellDecay(double t) { return t < kSwellHold ? 1.0 : std::exp(-(t - kSwellHold) / kSwellDecay); }
double swell(double t) { return smoothstep(t / kSwellAttack) * swellDecay(t); }

// Band-limited noise with the broad "ah" colouring of thousands of distant voices.
void addRoar(Mix& mix, Random& rng) {
    std::array<Biquad, 2> highPass{Biquad::highPass(220, 0.7, mix.rate),
                                   Biquad::highPass(220, 0.7, mix.rate)};
    std::array<Biquad, 2> lowPass{Biquad::lowPass(4000, 0.7, mix.rate), Biquad::lowPass(4000, 0.7, mix.rate)};
    std::array<Biquad, 2> low{Biquad::bandPass(620, 1.3, mix.rate), Biquad::bandPass(620, 1.3, mix.rate)};
    std::array<Biquad, 2> high{Biquad::bandPass(1400, 1.4, mix.rate), Biquad::bandPass(1400, 1.4, mix.rate)};
    Wander surge(rng.next(), 2.5, mix.rate);
    for (std::size_t i = 0; i < mix.frames(); ++i) {
        double t = double(i) / mix.rate;
        auto env = float(0.9 * swell(t) * (1 + 0.18 * surge()));
        float common = rng.noise();
        std::array<float*, 2> out{&mix.left[i], &mix.right[i]};
        for (std::size_t c = 0; c < 2; ++c) {
            float x = lowPass[c](highPass[c](0.55f * common + 0.45f * rng.noise()));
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

Shout randomShout(Random& rng, double soundSeconds) {
    Shout s{};
    // Most of the crowd reacts at once; some join late or shout again.
    s.start = rng.chance(0.75) ? rng.range(0.0, 0.35) * rng.uniform() + 0.02 : rng.range(0.35, 1.7);
    s.length = std::min(rng.range(0.9, 2.8), soundSeconds - s.start);
    bool high = rng.chance(0.4);
    s.hz = high ? rng.range(185, 300) : rng.range(100, 170);
    s.formants = (high ? 1.17 : 1.0) * rng.range(0.93, 1.07);
    s.rise = rng.range(2, 5);
    s.riseTime = rng.range(0.25, 0.6);
    s.sag = rng.range(0.5, 3);
    s.vibratoHz = rng.range(4.5, 7);
    s.vibrato = rng.range(0.15, 0.45);
    s.vowel = std::size_t(rng.uniform() * kVowels.size());
    s.from = rng.chance(0.35) ? 1 : s.vowel;
    s.pan = rng.range(-0.9, 0.9);
    s.level = float(kShoutLevel * rng.range(0.45, 1.0) * (s.start > 0.4 ? 0.7 : 1.0));
    s.brightness = rng.range(2500, 6000);
    s.attack = rng.range(0.05, 0.18);
    s.release = rng.range(0.25, 0.6);
    s.breath = rng.range(0.05, 0.2);
    return s;
}

// One voice: a band-limited sawtooth (the glottis) through three formant band-passes (the mouth).
class ShoutVoice {
public:
    ShoutVoice(const Shout& shout, double rate, std::uint64_t seed)
        : s_(shout),
          rate_(rate),
          soften_(shout.brightness, rate),
          saw_(Random(seed).uniform()),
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
            float buzz = float(1 - s_.breath) * saw_(step) + float(s_.breath) * noise_.noise();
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
    Random noise_;
    Wander drift_;    // slow wandering of the pitch
    Wander tremble_;  // fast, small pitch jitter of a strained voice
    Wander swing_;    // loudness
    std::array<Biquad, 3> formant_;
    std::array<float, 3> level_{};
    float previous_ = 0;
};

void addShouts(Mix& mix, Random& rng) {
    constexpr int kVoices = 56;
    for (int v = 0; v < kVoices; ++v) {
        Shout shout = randomShout(rng, mix.seconds());
        if (shout.length <= 0.1) continue;
        ShoutVoice(shout, mix.rate, rng.next()).render(mix);
    }
}

// Claps: each a few noise bursts a few milliseconds apart (the hands meeting unevenly), band-passed
// where palms ring. They arrive at random, thickest while the crowd is loudest.
void addClap(Mix& mix, Random& rng, double start, float gain, double pan) {
    Biquad body = Biquad::bandPass(rng.range(900, 2400), rng.range(1.0, 2.0), mix.rate);
    // Two quick slaps, then the one that rings.
    struct Burst {
        std::size_t at;
        double fall;
        double level = 0;
    };
    std::array<Burst, 3> bursts{{{0, decayPerSample(0.004, mix.rate)},
                                 {mix.frameAt(rng.range(0.005, 0.01)), decayPerSample(0.004, mix.rate)},
                                 {mix.frameAt(rng.range(0.013, 0.022)), decayPerSample(0.028, mix.rate)}}};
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
        mix.add(first + i, body(rng.noise()) * float(env) * gain, place);
    }
}

void addClaps(Mix& mix, Random& rng) {
    constexpr double kMostPerSecond = 26;
    for (double t = 0.12; t < mix.seconds() - 0.15; t += -std::log(1 - rng.uniform()) / kMostPerSecond) {
        double density = smoothstep((t - 0.12) / 0.45) * swellDecay(t);
        if (!rng.chance(density)) continue;
        addClap(mix, rng, t, float(rng.range(0.3, 1.1)), rng.range(-0.95, 0.95));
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

void addWhistle(Mix& mix, Random& rng, const Whistle& w) {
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
        float value = sine()(phase) + 0.35f * air(rng.noise());
        mix.add(first + i, float(value * env), pan);
        phase += hz / mix.rate;
    }
}

void addWhistles(Mix& mix, Random& rng) {
    const std::array<Whistle, 4> kWhistles{{
        {0.32, 0.85, 2850, 0.72, 0.1, 6.0, 0.55, 0.15f},
        {1.05, 0.22, 3300, 0.8, 0.05, 7.0, -0.65, 0.11f},
        {1.38, 0.6, 3250, 0.78, 0.07, 7.0, -0.65, 0.11f},
        {2.05, 0.8, 2300, 0.7, 0.14, 5.5, 0.2, 0.1f},
    }};
    for (const Whistle& whistle : kWhistles)
        if (whistle.start + whistle.length < mix.seconds()) addWhistle(mix, rng, whistle);
}

void renderCheer(Mix& mix, Random& rng) {
    addRoar(mix, rng);
    addShouts(mix, rng);
    addClaps(mix, rng);
    addWhistles(mix, rng);
    addRoom(mix, {0.25f, 0.8f, 0.45f});
}

// ---------------------------------------------------------------------------------------------------

struct Recipe {
    std::string_view name;
    std::uint64_t seed;
    void (*render)(Mix&, Random&);
};

constexpr std::array<Recipe, 3> kRecipes{{
    {"intro-sting", 0x1A7B0C39, renderSting},
    {"intro-phrase", 0x1A7B0C42, renderPhrase},
    {"crowd-cheer", 0xC4EE7164, renderCheer},
}};

const Recipe* findRecipe(std::string_view name) {
    for (const Recipe& recipe : kRecipes)
        if (recipe.name == name) return &recipe;
    return nullptr;
}

// Little-endian writer over a buffer sized in advance.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void tag(std::string_view fourCc) {
        for (char c : fourCc) out_[at_++] = std::uint8_t(c);
    }
    void number(std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out_[at_++] = std::uint8_t(value >> (8 * i));
    }

private:
    std::vector<std::uint8_t>& out_;
    std::size_t at_ = 0;
};

}  // namespace

bool isKnownRecipe(std::string_view recipe) { return findRecipe(recipe) != nullptr; }

SoundPcm synthesizeSound(const rt::SoundDef& def) {
    int rate = std::max(def.sampleRate, 1);
    auto frames = std::size_t(std::max<std::int64_t>(def.sampleCount, 0));
    int channels = def.stereo ? 2 : 1;
    const Recipe* recipe = findRecipe(def.recipe);
    if (!recipe) return {rate, channels, std::vector<std::int16_t>(frames * channels)};
    Mix mix(rate, frames);
    Random rng(recipe->seed);
    recipe->render(mix, rng);
    return finish(mix, channels);
}

std::vector<std::uint8_t> encodeWav(const SoundPcm& pcm) {
    constexpr std::uint32_t kHeaderBytes = 44;
    auto dataBytes = std::uint32_t(pcm.samples.size() * 2);
    auto blockAlign = std::uint32_t(pcm.channels * 2);
    std::vector<std::uint8_t> out(kHeaderBytes + dataBytes);
    ByteWriter write(out);
    write.tag("RIFF");
    write.number(kHeaderBytes - 8 + dataBytes, 4);
    write.tag("WAVE");
    write.tag("fmt ");
    write.number(16, 4);  // fmt chunk size
    write.number(1, 2);   // PCM
    write.number(std::uint32_t(pcm.channels), 2);
    write.number(std::uint32_t(pcm.sampleRate), 4);
    write.number(std::uint32_t(pcm.sampleRate) * blockAlign, 4);
    write.number(blockAlign, 2);
    write.number(16, 2);  // bits per sample
    write.tag("data");
    write.number(dataBytes, 4);
    for (std::int16_t sample : pcm.samples) write.number(std::uint16_t(sample), 2);
    return out;
}

}  // namespace content
