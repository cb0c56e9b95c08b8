#pragma once

// Our own art for the movie's bitmaps whose source names a picture recipe (`procedural:NAME`): drawn
// with cairo at the bitmap's pixel size, the same on every run.

#include <string_view>

#include "render/CairoUtil.h"

namespace render::pictures {

// The picture called `name` (the part after `procedural:`) at width × height pixels, as an ARGB32
// surface; null when we have no such picture.
SurfacePtr draw(std::string_view name, int width, int height);

}  // namespace render::pictures
