// The seeded generator behind the game's draws, the pictures and the sounds: its engines must stay
// the ones every seed was chosen with, and its arithmetic must keep its ranges.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "runtime/Dice.h"
#include "runtime/Random.h"

namespace {

// An engine whose every output is its seed, so a test chooses the raw bits the arithmetic sees.
struct ConstantBits {
    using result_type = std::uint64_t;
    explicit ConstantBits(std::uint64_t bits) : bits(bits) {}
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }
    result_type operator()() { return bits; }
    std::uint64_t bits;
};
using FixedDice = rt::BasicDice<ConstantBits>;

constexpr std::uint64_t kAllBits = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kHalf = std::uint64_t(1) << 63;  // unit() of exactly 0.5

TEST(Dice, EnginesGiveTheirPublishedSequences) {
    // The standard fixes mt19937_64's 10000th output from its default seed.
    rt::Dice mersenne(5489);
    for (int i = 1; i < 10000; ++i) mersenne.bits();
    EXPECT_EQ(mersenne.bits(), 9981545732273789042ull);

    // SplitMix64's reference outputs from seed 0.
    rt::SplitMixDice splitMix(0);
    EXPECT_EQ(splitMix.bits(), 0xE220A8397B1DCDAFull);
    EXPECT_EQ(splitMix.bits(), 0x6E789E6AA1B965F4ull);
    EXPECT_EQ(splitMix.bits(), 0x06C45D188009454Full);
}

TEST(Dice, ArithmeticOnTheRawBits) {
    struct Case {
        std::uint64_t bits;
        double unit;
        double between;  // between(-2, 6)
        int below;       // below(10)
        bool chance;     // chance(0.5)
    };
    const double largestBelowOne = 1.0 - 0x1.0p-53;
    const std::vector<Case> cases = {
        {0, 0.0, -2.0, 0, true},
        {kHalf, 0.5, 2.0, 5, false},
        {kAllBits, largestBelowOne, -2.0 + 8.0 * largestBelowOne, 9, false},
        {0x7FF, 0.0, -2.0, 0, true},  // the low 11 bits do not count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        EXPECT_EQ(FixedDice(c.bits).unit(), c.unit);
        EXPECT_EQ(FixedDice(c.bits).between(-2, 6), c.between);
        EXPECT_EQ(FixedDice(c.bits).below(10), c.below);
        EXPECT_EQ(FixedDice(c.bits).chance(0.5), c.chance);
    }
    EXPECT_LT(FixedDice(kAllBits).unit(), 1.0) << "a draw is never 1";
}

TEST(Dice, GameDrawsAreTheDiceDrawsOfTheSameSeed) {
    rt::SeededRandom random(7);
    rt::Dice dice(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(random.next(), dice.unit()) << "draw " << i;
    random.queue({0.25});
    EXPECT_EQ(random.next(), 0.25) << "a queued value comes first";
    EXPECT_EQ(random.next(), dice.unit()) << "then the sequence resumes where it was";
}

}  // namespace
