#pragma once

// The movie's bitmaps as cairo surfaces: decoded once and resampled once per output size, or, for a
// picture recipe (render/pictures), drawn straight at the size shown (at its own size only where it is
// drawn turned or through a fill). A missing file or unknown recipe shows a placeholder.

#include <cairo.h>

#include <cstdint>
#include <future>
#include <map>
#include <optional>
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

    // Makes the copy of `bitmap` at `scale` device pixels to its pixel ahead of time, as pattern() would
    // when it is first shown unscaled, if its picture is at hand (recipes still drawing on a worker are
    // left to their first frame). Copies not shown within the next few seconds are let go again.
    void prescale(const rt::BitmapDef& bitmap, double scale);

    // The whole device pixels pattern() covers when it puts `bitmap` down one to one (placed axis
    // aligned: a copy at the shown size, its origin rounded to a pixel); none when it is drawn through a
    // filter. Filling this rectangle rather than the bitmap's own, which may start part way into a pixel,
    // keeps cairo on its quick path for pixel-aligned boxes and leaves no half-covered edge.
    static std::optional<PixelRect> wholePixels(const rt::BitmapDef& bitmap,
                                                const cairo_matrix_t& pixelToDevice);

    // Counts a drawn frame and lets go of resampled copies that have not been drawn for a while.
    void endFrame();
    void clear();

    // The decoded or drawn picture at its own size (exposed for tests and the placeholder's look).
    cairo_surface_t* source(const rt::BitmapDef& bitmap);

    // Starts drawing a recipe's picture on a worker thread, so that the first frame to show it does not
    // wait for all of it; source() takes it from there (waiting for the rest if need be). Files are
    // decoded at once. Pictures are drawn from their own copy of the recipe's name and size, so the
    // definition need not outlive the work.
    void prepare(const rt::BitmapDef& bitmap);

private:
    struct Scaled {
        SurfacePtr surface;
        std::uint64_t lastUsed = 0;
    };
    using ScaledKey = std::tuple<const rt::BitmapDef*, int, int, bool>;

    // The copy of `bitmap` at width × height: a recipe drawn at that size, or `source` (the picture at
    // its own size, found when null) resampled.
    cairo_surface_t* scaled(const rt::BitmapDef& bitmap, cairo_surface_t* source, int width, int height,
                            bool smooth);

    std::map<const rt::BitmapDef*, SurfacePtr> sources_;
    std::map<const rt::BitmapDef*, std::future<SurfacePtr>> drawing_;  // by prepare(), not yet taken
    std::map<ScaledKey, Scaled> scaled_;
    std::uint64_t frame_ = 0;
};

}  // namespace render
