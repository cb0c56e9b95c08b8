#pragma once

// Pictures of subtrees kept from frame to frame: instances cached as bitmaps, and those with filters,
// whose pixel work is too dear to repeat while nothing changes.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include "render/CairoUtil.h"
#include "render/SpareSurfaces.h"
#include "runtime/DisplayObject.h"
#include "runtime/Stage.h"

namespace render {

class PictureCache {
public:
    explicit PictureCache(SpareSurfaces& spares) : spares_(spares) {}

    // Where a kept picture goes this frame: its top left pixel on the device, and its size.
    struct Placed {
        cairo_surface_t* surface;
        PixelRect at;
    };
    // Draws `o`'s content (filters included) into `surface`, which stands for `rect` of the device.
    using Paint = std::function<void(cairo_surface_t* surface, const PixelRect& rect)>;

    // The picture of `o` drawn through `toDevice`, painted again when `o`'s subtree changed or its scale
    // or rotation did. A move only shifts it, by whole pixels. None when `o` keeps changing frame after
    // frame (keeping a picture would only add work) or is too large: then draw it directly.
    std::optional<Placed> find(const rt::DisplayObject& o, const cairo_matrix_t& toDevice,
                               const rt::Stage& stage, const std::function<PixelRect()>& bounds,
                               const Paint& paint);

    // Lets go of the pictures of objects that were not drawn this frame.
    void endFrame();
    void clear() { pictures_.clear(); }

private:
    struct Picture {
        SurfacePtr surface;  // may be larger than `rect`: a redraw reuses it when it fits
        PixelRect rect;      // device pixels it covered when drawn
        double tx = 0, ty = 0;
        double xx = 0, yx = 0, xy = 0, yy = 0;
        std::uint64_t signature = 0;
        std::uint64_t changeCount = 0;
        std::weak_ptr<const void> life;
        bool valid = false;
        int changes = 0;  // frames in a row in which the subtree changed
        bool used = false;
    };

    bool redraw(Picture& p, const cairo_matrix_t& toDevice, const std::function<PixelRect()>& bounds,
                const Paint& paint);

    SpareSurfaces& spares_;
    std::unordered_map<const rt::DisplayObject*, Picture> pictures_;
};

}  // namespace render
