#include "runtime/Value.h"

#include <charconv>
#include <cmath>

namespace rt {

std::string toText(double number) {
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
    if (number == 0) return "0";  // negative zero prints as 0 too
    char buffer[64];
    // Whole numbers below 2^53 print as integers, never in exponent form.
    if (std::trunc(number) == number && std::fabs(number) < 9007199254740992.0) {
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(number));
        return {buffer, end};
    }
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
    return {buffer, end};
}

std::string toText(Value value) {
    return value.isUndefined() ? "undefined" : toText(value.toNumber());
}

}  // namespace rt
