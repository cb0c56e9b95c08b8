#pragma once

#include <functional>
#include <string_view>

#include "content/JsonReader.h"
#include "runtime/Graphics.h"

namespace content {

// The members of a shape's outlines, also the two ends of a morph.
inline constexpr std::string_view kShapeBodyMembers[] = {"bounds", "fills", "strokes", "paths"};

// Told of every bitmap a fill names. The bitmap may be defined in a later document, so the loader
// checks it once every document is in.
using BitmapUse = std::function<void(const JsonNode& node, int bitmap)>;

// Fills, strokes and paths (SVG path data or a rectangle). Without `bounds`, the box of the
// outlines widened by half the widest stroke. Throws MovieError on anything malformed.
rt::ShapeGraphics readShapeBody(const JsonObject& object, const BitmapUse& useBitmap);

// A morph blends its ends point by point, so they must line up one to one; complains at the end's
// place (`endNode`) otherwise.
void checkMorphEnds(const rt::ShapeGraphics& start, const rt::ShapeGraphics& end, const JsonNode& endNode);

}  // namespace content
