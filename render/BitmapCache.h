#pragma once

// The movie's bitmaps as cairo surfaces: decoded once and resampled once per output size, or, for a
// picture recipe (render/pictures), drawn straight at the size shown (at its own size only where it is
// drawn turned or through a fill). A recipe's copy at the size shown keeps only the part that can show
// (the stadium reaches well beyond the stage), and is drawn again, larger, where a placement shows more
// of it. A missing file or unknown recipe shows a placeholder.

#include <cairo.h>

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_set>

#include "render/CairoUtil.h"
#include "runtime/Definitions.h"

namespace render {

class BitmapCache {
public:
    // A pattern that paints `bitmap` with its pixel (u, v) at device point pixelToDevice·(u, v); set it
    // as the source while the context's matrix is the identity. `visible` is the device pixels the
    // drawing can change (none: anywhere); the pattern is right only within them, and may pad with its
    // edge beyond. Null when the bitmap has no pixels, or none of it falls within `visible`.
    PatternPtr pattern(const rt::BitmapDef& bitmap, const cairo_matrix_t& pixelToDevice, bool smooth,
                       bool repeat, const std::optional<PixelRect>& visible = std::nullopt);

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

    // Counts a drawn frame and lets go of resampled copies that have not been drawn for a while: a
    // second for a bitmap nothing on the stage shows any more (the intro's page, once play begins),
    // ten seconds for one still on it (the stadium, drawn once into a backdrop and then left alone).
    void endFrame(const std::unordered_set<const rt::BitmapDef*>& onStage);
    void clear();

    // The decoded or drawn picture at its own size (exposed for tests and the placeholder's look).
    cairo_surface_t* source(const rt::BitmapDef& bitmap);

private:
    struct Scaled {
        SurfacePtr surface;
        PixelRect part;  // of the copy at its size, in its pixels: what `surface` holds
        std::uint64_t lastUsed = 0;
    };
    using ScaledKey = std::tuple<const rt::BitmapDef*, int, int, bool>;

    // The copy of `bitmap` at width × height holding at least `wanted` of it (a part only for recipes):
    // a recipe drawn at that size, or `source` (the picture at its own size, found when null) resampled.
    const Scaled& scaled(const rt::BitmapDef& bitmap, cairo_surface_t* source, int width, int height,
                         bool smooth, const PixelRect& wanted);

    std::map<const rt::BitmapDef*, SurfacePtr> sources_;
    std::map<ScaledKey, Scaled> scaled_;
    std::uint64_t frame_ = 0;
};

}  // namespace render
