#pragma once

// The one door to the pictures the painter keeps between frames (render/cache): pictures of groups,
// the main timeline's still children, and the memory of pictures and scratch groups. The painter asks
// here; it does not know which cache answers.
//
// Switched off, nothing drawn is kept: every frame comes from the display list alone (scratch groups
// get fresh memory, and nothing is found or laid over from an earlier frame), which is the reference
// the kept pictures must match, and the way to tell a drawing fault from a caching one.

#include <cairo.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "render/CairoUtil.h"
#include "render/cache/DrawingPictures.h"
#include "render/cache/PictureMemory.h"
#include "render/cache/ScratchLayers.h"
#include "render/cache/StillBackdrop.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Stage.h"

namespace render {

class FrameCaches {
public:
    explicit FrameCaches(bool enabled = true) : enabled_(enabled) {}
    bool enabled() const { return enabled_; }

    // --- the main timeline's children
    using PaintChildren = StillBackdrop::Paint;
    // Puts the stage colour, and the children that held still and lie under everything else, over
    // `clip` of `cr`'s device; `bounds` gives the device pixels a child covers. Call once a frame,
    // before asking about single children.
    void beginRoot(const rt::DisplayObjectContainer& root, cairo_t* cr, const cairo_matrix_t& base,
                   const PixelRect& clip, const std::function<PixelRect(std::size_t)>& bounds,
                   const std::function<void(cairo_t*)>& paintBackground, const PaintChildren& paint);
    // Whether child `i` is on the screen already (in the backdrop copied by beginRoot).
    bool drawnInBackdrop(std::size_t i) const { return enabled_ && still_.inBackdrop(i); }
    // Whether child `i` held still, so that laying a picture of it over may be had (see layStill).
    bool heldStill(std::size_t i) const { return enabled_ && still_.isStill(i); }
    void layStill(cairo_t* cr, std::size_t i, const cairo_matrix_t& base, const PixelRect& clip,
                  const std::function<PixelRect()>& bounds, const PaintChildren& paint);

    // --- groups
    using Placed = DrawingPictures::Placed;
    // A kept picture of group `o` drawn through `toDevice` (see DrawingPictures::find); none when
    // switched off, or when it is better drawn directly.
    std::optional<Placed> groupPicture(const rt::DisplayObject& o, const cairo_matrix_t& toDevice,
                                       const rt::Stage& stage, bool snap,
                                       const std::function<PixelRect()>& bounds,
                                       const DrawingPictures::Paint& paint);
    // A cleared picture for a group drawn this frame only.
    Layer scratch(const PixelRect& rect) { return scratch_.acquire(rect); }

    // --- bookkeeping
    // Sizes what is kept to an output of `width` × `height` pixels: a screen's worth of drawings (the
    // goalkeeper's, ball's and shadow's of a kick), one of scratch memory, and beside them the backdrop.
    void fitOutput(int width, int height);
    // Maps picture memory now rather than while playing (see PictureMemory::reserve).
    void reserve(std::size_t bytes);
    // Lets go of what the frame did not show.
    void endFrame();
    // Forgets every picture; the next frame draws afresh.
    void clear();

private:
    bool enabled_;
    std::size_t outputBytes_ = 0;
    ScratchLayers scratch_;
    PictureMemory memory_;
    DrawingPictures pictures_{memory_};
    StillBackdrop still_{memory_};
};

}  // namespace render
