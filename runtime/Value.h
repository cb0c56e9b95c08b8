#pragma once

#include <string>

namespace rt {

// An untyped script value: either undefined or a number. Undefined behaves as NaN in arithmetic
// and comparisons, so every comparison with it (equality included) is false, and it only prints
// differently ("undefined" rather than "NaN").
class Value {
public:
    constexpr Value() = default;
    constexpr Value(double number) : defined_(true), number_(number) {}  // NOLINT: implicit by design
    constexpr Value(int number) : Value(static_cast<double>(number)) {}  // NOLINT

    static constexpr Value undefined() { return {}; }

    constexpr bool isUndefined() const { return !defined_; }
    constexpr double toNumber() const { return defined_ ? number_ : kNaN; }

    friend constexpr bool operator==(Value a, Value b) { return a.toNumber() == b.toNumber(); }
    friend constexpr bool operator<(Value a, Value b) { return a.toNumber() < b.toNumber(); }
    friend constexpr bool operator<=(Value a, Value b) { return a.toNumber() <= b.toNumber(); }
    friend constexpr bool operator>(Value a, Value b) { return a.toNumber() > b.toNumber(); }
    friend constexpr bool operator>=(Value a, Value b) { return a.toNumber() >= b.toNumber(); }
    friend constexpr Value operator+(Value a, Value b) { return a.toNumber() + b.toNumber(); }
    friend constexpr Value operator-(Value a, Value b) { return a.toNumber() - b.toNumber(); }
    friend constexpr Value operator*(Value a, Value b) { return a.toNumber() * b.toNumber(); }
    friend constexpr Value operator/(Value a, Value b) { return a.toNumber() / b.toNumber(); }

private:
    static constexpr double kNaN = __builtin_nan("");
    bool defined_ = false;
    double number_ = 0;
};

// The text a script gets when it turns a number into a string: whole numbers as plain decimal
// digits ("-" before a negative one, "0" for negative zero), others in the shortest form that
// reads back to the same number, and "NaN", "Infinity", "-Infinity", "undefined".
std::string toText(double number);
std::string toText(Value value);

}  // namespace rt
