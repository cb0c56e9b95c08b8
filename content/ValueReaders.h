#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "content/JsonReader.h"
#include "runtime/Definitions.h"

namespace content {

// The small values every part of the movie is written in: colours, points, boxes, matrices and
// named choices. Each complains at the node's own place.

inline constexpr int kMaxCharacterId = 65535;

// The index of the node's string among the names, or a complaint listing them.
template <std::size_t N>
int readChoice(const JsonNode& node, const std::string_view (&names)[N], std::string_view what) {
    const std::string& text = node.string();
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == text) return static_cast<int>(i);
    std::string choices;
    for (std::string_view name : names) choices += (choices.empty() ? "" : ", ") + std::string(name);
    node.fail("unknown " + std::string(what) + " \"" + text + "\" (one of: " + choices + ")");
}

// A member naming one of the enumerators, whose names are listed in their order.
template <typename Enum, std::size_t N>
Enum readEnum(const JsonObject& object, std::string_view key, Enum fallback,
              const std::string_view (&names)[N], std::string_view what) {
    std::optional<JsonNode> member = object.find(key);
    return member ? static_cast<Enum>(readChoice(*member, names, what)) : fallback;
}

// "#rrggbb" → 0x00rrggbb.
std::uint32_t readRgb(const JsonNode& node);

// `alpha` from 0 to 1 over an 0x00rrggbb colour.
rt::Argb withAlpha(std::uint32_t rgb, double alpha);

// A "color" member with its optional "alpha" beside it.
rt::Argb readArgb(const JsonObject& object, rt::Argb fallback);

// [x, y].
rt::Point readPoint(const JsonNode& node);

// [xMin, yMin, xMax, yMax].
rt::Rect readBounds(const JsonNode& node);

// [a, b, c, d, tx, ty] with the translation in points.
std::array<double, 6> readMatrixNumbers(const JsonNode& node);

// The same, with the translation rounded to twips.
rt::Matrix readMatrix(const JsonNode& node);

}  // namespace content
