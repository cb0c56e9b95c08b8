/*
 * Checks how rt::Value compares, adds and prints. Undefined and NaN make every comparison false,
 * numbers compare and add as doubles whether built from int or double, and rt::toText turns each
 * value into the exact text listed in the case table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/Value.h"

namespace {

using rt::Value;

TEST(Value, UndefinedAndNaNMakeEveryComparisonFalse) {
    const Value nan = std::numeric_limits<double>::quiet_NaN();
    // Each odd value is also paired with itself, so undefined == undefined and NaN == NaN must be
    // false too.
    for (Value odd : {Value(), nan}) {
        for (Value other : {Value(0), Value(1), Value(), nan}) {
            EXPECT_FALSE(odd == other);
            EXPECT_FALSE(odd < other);
            EXPECT_FALSE(odd <= other);
            EXPECT_FALSE(odd > other);
            EXPECT_FALSE(odd >= other);
            // Only equality is checked with the operands swapped.
            EXPECT_FALSE(other == odd);
        }
    }
}

TEST(Value, NumbersCompareAndAddAsNumbers) {
    EXPECT_TRUE(Value(2) == Value(2.0));
    EXPECT_TRUE(Value(1) < Value(2));
    EXPECT_TRUE(Value(-1) <= Value(-1));
    EXPECT_EQ((Value(2) + Value(3)).toNumber(), 5);
    EXPECT_EQ((Value(2) - Value(3)).toNumber(), -1);
    EXPECT_TRUE(std::isnan((Value() + Value(1)).toNumber()));
    EXPECT_FALSE((Value() + Value(1)).isUndefined()) << "arithmetic on undefined gives NaN, not undefined";
}

TEST(Value, TextOfNumbers) {
    struct Case {
        Value value;
        const char* text;
    };
    // Negative zero prints as "0" with no sign. 1e21 prints in exponent form while 123456789 stays
    // plain digits.
    const Case cases[] = {
        {0, "0"},           {-0.0, "0"},          {100, "100"},      {-7, "-7"},
        {-27.05, "-27.05"}, {0.1, "0.1"},         {1.0 / 3, "0.3333333333333333"},
        {1e21, "1e+21"},    {Value(), "undefined"}, {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {INFINITY, "Infinity"}, {-INFINITY, "-Infinity"}, {123456789, "123456789"},
    };
    for (const Case& c : cases) EXPECT_EQ(rt::toText(c.value), c.text);
}

}  // namespace
