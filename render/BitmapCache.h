#pragma once

// The movie's bitmaps as cairo surfaces: decoded (or, for a picture recipe whose art is not drawn
// yet, stood in for by a placeholder) once, and resampled once per output size.

#include <cairo.h>

#include <cstdint>
#include <map>
#include <tuple>

#include "render/CairoUtil.h"
#include "runtime/Definitions.h"

namespace render {

class BitmapCache {
public:
    // A pattern that paints `bitmap` with its pixel (u, v) at device point pixelToDevice·(u, v); set it
    // as the source while the context's matrix is the identity. Null when the bitmap has no pixels.
    PatternPtr pattern(const rt::BitmapDef& bitmap, const cairo_matrix_t& pixelToDevice, bool smooth,
                       bool repeat);

    // Counts a drawn frame and lets go of resampled copies that have not been drawn for a while.
    void endFrame();
    void clear();

    // The decoded picture at its own size (exposed for tests and the placeholder's look).
    cairo_surface_t* source(const rt::BitmapDef& bitmap);

private:
    struct Scaled {
        SurfacePtr surface;
        std::uint64_t lastUsed = 0;
    };
    using ScaledKey = std::tuple<const rt::BitmapDef*, int, int, bool>;

    cairo_surface_t* scaled(const rt::BitmapDef& bitmap, cairo_surface_t* source, int width, int height,
                            bool smooth);

    std::map<const rt::BitmapDef*, SurfacePtr> sources_;
    std::map<ScaledKey, Scaled> scaled_;
    std::uint64_t frame_ = 0;
};

}  // namespace render
