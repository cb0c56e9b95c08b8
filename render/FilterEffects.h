#pragma once

// Pixel work on premultiplied ARGB32 pictures: colour transforms, the colour-matrix filter and the
// box blur.

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/Geometry.h"

namespace render {

// A block of ARGB32 pixels; `stride` counts pixels.
struct PixelView {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    std::uint32_t* row(int y) const { return pixels + std::size_t(y) * stride; }
};

// channel' = channel · mul + add on straight colour; fully transparent pixels stay so.
void applyColorTransform(const PixelView& view, const rt::ColorTransform& ct);

// The 4×5 matrix (offsets in 0..255) on straight colour.
void applyColorMatrix(const PixelView& view, const std::array<double, 20>& matrix);

// How far one box pass of `width` device pixels reaches to either side.
inline int boxRadius(double width) { return width >= 2 ? int(width / 2) : 0; }

// `passes` rounds of a box blur `radiusX`/`radiusY` pixels to either side; pixels beyond the view
// count as transparent. `scratch` is reused between calls.
void boxBlur(const PixelView& view, int radiusX, int radiusY, int passes,
             std::vector<std::uint32_t>& scratch);

}  // namespace render
