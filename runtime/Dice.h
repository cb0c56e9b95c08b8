#pragma once

#include <cstdint>
#include <limits>
#include <random>

namespace rt {

// SplitMix64: one 64-bit add and two multiply-xorshifts a draw, the cheapest generator that passes
// the usual statistical batteries. A standard UniformRandomBitGenerator.
class SplitMix64 {
public:
    using result_type = std::uint64_t;
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }
    result_type operator()() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_;
};

// Seeded random numbers that come out the same on every platform: the standard fixes the engines'
// sequences, but not those of its distributions, which differ between standard libraries, so the
// arithmetic on the raw output is our own. A seed thus pins a picture, a sound or a game for good.
template <class Engine>
class BasicDice {
public:
    explicit BasicDice(std::uint64_t seed) : engine_(seed) {}

    std::uint64_t bits() { return engine_(); }                          // 64 raw bits, e.g. a seed
    double unit() { return double(engine_() >> 11) * 0x1.0p-53; }        // [0, 1): 53 bits, never 1
    double between(double lo, double hi) { return lo + (hi - lo) * unit(); }  // [lo, hi)
    int below(int n) { return int(unit() * n); }                         // 0 to n - 1
    bool chance(double p) { return unit() < p; }                         // true with probability p

private:
    Engine engine_;
};

// The game's random draws and the pictures.
using Dice = BasicDice<std::mt19937_64>;
// The sound recipes, which draw noise at audio rate and so want the cheaper engine. Every seed in
// the game was chosen with its engine: changing either changes what is seen or heard.
using SplitMixDice = BasicDice<SplitMix64>;

}  // namespace rt
