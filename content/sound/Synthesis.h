#pragma once

// The building blocks every sound recipe is made of: the mix being built, oscillators, filters and
// envelopes. Everything is deterministic: the same seed gives the same sound, bit for bit.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

#include "runtime/Dice.h"

namespace content::sound {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2 * std::numbers::pi;

// Every seed of a recipe was chosen with this generator: another would change the sounds.
using Dice = rt::SplitMixDice;

// White noise in [-1, 1).
inline float noise(Dice& dice) { return float(dice.between(-1.0, 1.0)); }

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

// The one table every oscillator shares.
const SineTable& sine();

inline double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }
inline double semitones(double semis) { return std::pow(2.0, semis / 12); }
inline double smoothstep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}
// Multiplier per sample for an exponential decay with time constant tau seconds.
inline double decayPerSample(double tau, double rate) { return std::exp(-1.0 / (tau * rate)); }

struct Pan {
    float left;
    float right;
};

// Equal-power panning, position -1 (left) to 1 (right), so a voice keeps its loudness wherever it sits.
inline Pan panned(double position) {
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
inline double safeHz(double hz, double rate) { return std::min(std::max(hz, 1.0), 0.45 * rate); }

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
        : rng_(seed), step_(hz / rate), from_(noise(rng_)), to_(noise(rng_)) {}
    float operator()() {
        position_ += step_;
        if (position_ >= 1) {
            position_ -= 1;
            from_ = to_;
            to_ = noise(rng_);
        }
        return float(from_ + (to_ - from_) * smoothstep(position_));
    }

private:
    Dice rng_;
    double step_;
    double position_ = 0;
    double from_;
    double to_;
};

}  // namespace content::sound
