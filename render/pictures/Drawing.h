#pragma once

// What the picture recipes share: a canvas in the picture's own design units, colours given as
// 0xrrggbb, and a seeded random source.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include "render/CairoUtil.h"
#include "runtime/Dice.h"

namespace render::pictures {

// An ARGB32 surface of width × height pixels, cleared to transparent, with a context whose units are
// the design's: a recipe drawn for designWidth × designHeight fills any size asked for.
struct Canvas {
    SurfacePtr surface;
    ContextPtr cr;
};
Canvas makeCanvas(int width, int height, double designWidth, double designHeight);

inline void setRgb(cairo_t* cr, std::uint32_t rgb, double alpha = 1) {
    const Rgba c = toRgba(rgb);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

inline void addStop(cairo_pattern_t* p, double offset, std::uint32_t rgb, double alpha = 1) {
    const Rgba c = toRgba(rgb);
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

// A small shape's coverage, drawn by cairo once and then laid down wherever it is needed: filling
// the same little path thousands of times through cairo costs far more.
struct Mask {
    SurfacePtr surface;  // A8
    int originX = 0;     // where the shape's own (0, 0) falls in the mask
    int originY = 0;
};
// A mask of width × height pixels; `draw` paints into a context whose origin is (originX, originY).
Mask makeMask(int width, int height, int originX, int originY, const std::function<void(cairo_t*)>& draw);
// Lays `mask` in colour `rgb` over `target` (an ARGB32 image flushed for direct access) with the mask's
// origin on pixel (x, y); whatever falls outside the target is left out.
void layMask(cairo_surface_t* target, const Mask& mask, int x, int y, std::uint32_t rgb);

// Seeded draws that give the same picture everywhere.
using rt::Dice;

// The pictures, by recipe.
SurfacePtr drawCog(int width, int height);
SurfacePtr drawIntroPage(int width, int height);
SurfacePtr drawStadium(int width, int height);
SurfacePtr drawPlayerBack(int width, int height);
SurfacePtr drawPlayerHandsOnHead(int width, int height);
SurfacePtr drawPlayerHandsOnFace(int width, int height);
SurfacePtr drawPlayerArmsUp(int width, int height);

}  // namespace render::pictures
