#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Graphics.h"

namespace content {

// Malformed path data; offset is the character of `d` where reading stopped.
class PathDataError : public std::runtime_error {
public:
    PathDataError(std::size_t offset, const std::string& message);
    std::size_t offset() const { return offset_; }

private:
    std::size_t offset_;
};

// Reads SVG path data (M L H V C S Q T A Z in absolute and relative form) into moves, lines,
// quadratic and cubic curves. Arcs become cubic curves of at most a quarter turn each, ending exactly
// on the arc's endpoint. A drawing command right after a close starts a new outline with a move.
std::vector<rt::PathCommand> parsePathData(std::string_view data);

}  // namespace content
