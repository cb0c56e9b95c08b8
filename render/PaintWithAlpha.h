#pragma once

// Laying a picture over the frame, whole or at a constant opacity: kept pictures of groups and still
// children, fades, the intro's cross-fade (two full-screen pictures a frame). pixman does it four
// pixels at a time and spends about 0.7 ns a pixel on it; this does eight at a time where the
// processor can, with the very arithmetic pixman uses, so the pixels are the same.

#include <cairo.h>

#include <cstdint>

namespace render {

// As cairo_paint_with_alpha(cr, alpha) with the OVER operator (alpha 1 or more: cairo_paint). The
// source must have been set while `cr`'s matrix was the identity (its pattern matrix then maps device
// to picture). A picture put down at whole pixels onto an ARGB32 image, within a clip of whole-pixel
// rectangles, is blended here; anything else is left to cairo.
void paintWithAlpha(cairo_t* cr, double alpha);

// The quick part of paintWithAlpha: true when it blended, false (having changed nothing) when the case
// is left to cairo, and always on a processor without wide vectors (see wideBlendAvailable).
bool blendAtWholePixels(cairo_t* cr, double alpha);
bool wideBlendAvailable();

// The 8-bit mask level cairo hands pixman for an opacity of `alpha` (0 to 1).
std::uint8_t maskLevel(double alpha);

// dst = src·mask OVER dst for `count` premultiplied ARGB32 pixels; `opaque` reads the source's alpha as
// full (an RGB24 picture), as pixman does.
void blendRow(const std::uint32_t* src, std::uint32_t* dst, int count, std::uint8_t mask, bool opaque);

}  // namespace render
