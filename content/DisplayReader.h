#pragma once

#include <string_view>

#include "content/JsonReader.h"
#include "content/TimelineBuilder.h"

namespace content {

// The display members a placement, a key or a button record may have beside its own: a transform
// (as decomposed members, or one matrix instead of them), and alpha, colour, mask, blend, caching,
// visibility and filters.
inline constexpr std::string_view kTransformMembers[] = {"x",        "y",     "scaleX", "scaleY",
                                                         "rotation", "skewX", "skewY"};
inline constexpr std::string_view kMatrixMember[] = {"matrix"};
inline constexpr std::string_view kDisplayMembers[] = {"alpha",         "color", "clipDepth", "blend",
                                                       "cacheAsBitmap", "ratio", "visible",   "filters"};

// What the object sets of an instance's display on `depth`; a mask's clipDepth must lie above it.
// Throws MovieError on anything malformed.
DisplayChange readDisplayChange(const JsonObject& object, int depth);

}  // namespace content
