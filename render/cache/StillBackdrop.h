#pragma once

// Keeps: pictures of the main timeline's children that held still: one backdrop (the stage colour and
// every still child nothing drawn apart from it overlaps) and a picture of each other still child.
// Keyed by: the children shown and their display signatures, the output matrix and clip. Lets go: a
// picture the frame did not show, at the end of that frame.
//
// The backdrop is copied in each frame (when nothing overlaps, the order of drawing does not matter);
// the other pictures are laid over what is drawn below them. Only what changed lately is drawn afresh.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "render/CairoUtil.h"
#include "render/cache/PictureMemory.h"
#include "runtime/DisplayObjectContainer.h"

namespace render {

class StillBackdrop {
public:
    explicit StillBackdrop(PictureMemory& spares) : spares_(spares) {}

    // Draws the given children of the root, in that order, into a context whose device is the output's.
    using Paint = std::function<void(cairo_t* cr, const std::vector<std::size_t>& children)>;

    // Finds which of `root`'s children have looked the same for a while, and which of those go into the
    // backdrop; `bounds` gives the device pixels a child covers. A child blended with what lies under
    // it, and a mask with the children it masks, never count as still. Call once a frame.
    void update(const rt::DisplayObjectContainer& root, const std::function<PixelRect(std::size_t)>& bounds);
    bool isStill(std::size_t child) const { return child < still_.size() && still_[child]; }
    bool inBackdrop(std::size_t child) const { return child < backdropped_.size() && backdropped_[child]; }

    // Puts the stage colour and the backdrop's children, as one picture, over `clip` of `cr`'s device.
    // `paintBackground` paints the stage colour (clipped to the stage) into a picture.
    void copyBackdrop(cairo_t* cr, const cairo_matrix_t& base, const PixelRect& clip,
                      const std::function<void(cairo_t*)>& paintBackground, const Paint& paint);
    // Lays the picture of still child `index` over `cr` within `clip`; `bounds` gives the device pixels
    // the child covers, asked only when the picture is made.
    void drawStill(cairo_t* cr, std::size_t index, const cairo_matrix_t& base, const PixelRect& clip,
                   const std::function<PixelRect()>& bounds, const Paint& paint);

    // Lets go of pictures not shown this frame.
    void endFrame();
    void clear();

private:
    using Layers = std::vector<std::pair<const rt::DisplayObject*, std::uint64_t>>;
    struct Picture {
        Layers layers;                   // what it shows, with signatures
        std::weak_ptr<const void> life;  // of a single child's picture
        double matrix[6] = {};
        PixelRect clip;
        PixelRect rect;  // device pixels the picture covers
        SurfacePtr surface;
        bool used = false;
    };
    struct Seen {
        std::uint64_t signature = 0;
        int stillFrames = 0;  // frames in a row it looked the same
        int fitFrames = 0;    // frames in a row it was fit for the backdrop
        bool inBackdrop = false;
    };

    // Marks `p` used; true when it must be painted again to show `children` through `base` in `clip`.
    bool refresh(Picture& p, const std::vector<std::size_t>& children, const cairo_matrix_t& base,
                 const PixelRect& clip);
    static void copy(cairo_t* cr, const Picture& p);
    void render(Picture& p, const std::function<void(cairo_t*)>& under, const Paint& paint,
                const std::vector<std::size_t>& children);

    PictureMemory& spares_;
    std::unordered_map<const rt::DisplayObject*, Seen> seen_;
    Layers current_;  // this frame's children and signatures, in order
    std::vector<std::weak_ptr<const void>> lives_;
    std::vector<bool> still_;
    std::vector<bool> backdropped_;
    std::vector<std::size_t> backdropChildren_;
    Picture backdrop_;  // the stage colour and the backdrop's children
    std::unordered_map<const rt::DisplayObject*, Picture> pictures_;
};

}  // namespace render
