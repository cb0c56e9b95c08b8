/*
 * Turns small JSON values into runtime types: "#rrggbb" strings into 24-bit colours, a colour
 * member with an optional alpha beside it into ARGB, and fixed-length number arrays into points,
 * boxes and matrices. Malformed input is reported through the node's fail. readMatrix reuses
 * readMatrixNumbers and then rounds the translation to twips.
 */
#include "content/ValueReaders.h"

#include <cctype>
#include <cmath>
#include <vector>

namespace content {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

}  // namespace

std::uint32_t readRgb(const JsonNode& node) {
    const std::string& text = node.string();
    // The string must be exactly a hash and six hex digits, and the loop stops at the first bad
    // digit. Each digit adds four bits, so "#ff8000" builds up to 0xff8000.
    bool valid = text.size() == 7 && text[0] == '#';
    std::uint32_t rgb = 0;
    for (std::size_t i = 1; valid && i < text.size(); ++i) {
        int digit = hexDigit(text[i]);
        valid = digit >= 0;
        rgb = rgb << 4 | static_cast<std::uint32_t>(digit);
    }
    if (!valid) node.fail("expected a colour \"#rrggbb\", not \"" + text + "\"");
    return rgb;
}

rt::Argb withAlpha(std::uint32_t rgb, double alpha) {
    // An alpha of 0.5 gives lround(127.5) = 128, so 0.5 over 0x102030 becomes 0x80102030.
    return static_cast<rt::Argb>(std::lround(alpha * 255)) << 24 | rgb;
}

rt::Argb readArgb(const JsonObject& object, rt::Argb fallback) {
    std::optional<JsonNode> color = object.find("color");
    std::uint32_t rgb = color ? readRgb(*color) : fallback & 0xffffff;
    // An absent alpha keeps the fallback's own. A top byte of 0x80 becomes 128/255, which
    // withAlpha turns back into exactly 128.
    double fallbackAlpha = (fallback >> 24) / 255.0;
    return withAlpha(rgb, object.number("alpha", fallbackAlpha, 0, 1));
}

rt::Point readPoint(const JsonNode& node) {
    std::vector<double> xy = node.numbers(2);
    return {xy[0], xy[1]};
}

rt::Rect readBounds(const JsonNode& node) {
    std::vector<double> v = node.numbers(4);
    // Equal edges pass, so a box of zero width or height is accepted.
    if (v[0] > v[2] || v[1] > v[3]) node.fail("expected [xMin, yMin, xMax, yMax] with the minimums first");
    return {v[0], v[1], v[2], v[3]};
}

std::array<double, 6> readMatrixNumbers(const JsonNode& node) {
    std::vector<double> v = node.numbers(6);
    return {v[0], v[1], v[2], v[3], v[4], v[5]};
}

rt::Matrix readMatrix(const JsonNode& node) {
    std::array<double, 6> v = readMatrixNumbers(node);
    return {v[0], v[1], v[2], v[3], rt::pointsToTwipsRounded(v[4]), rt::pointsToTwipsRounded(v[5])};
}

}  // namespace content
