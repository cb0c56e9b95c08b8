#pragma once

// Which device pixels of the stage's picture may look different from the last picture drawn, so that
// only those are sent to the screen. Between kicks only the caption's strip, the power
// bar and the aim arrow move: a fraction of the picture.
//
// The display list is cut into pieces, each drawn on its own: a drawing, a text, a button, a group
// with filters, a tint, a blend or kept as a bitmap, a mask with what it masks. A plain clip is not
// a piece: its children are. A piece is known by a hash of what it shows and where (its subtree's
// signature, the matrices and depths above it); a piece that appears, goes or changes marks the
// pixels it covered and covers. Drawing is local to a piece's pixels (groups are composited pixel by
// pixel, blurs stay within the reach their bounds include), so the rest looks the same.
//
// The main timeline's children are also watched whole, for the frames after one changed: a child that
// holds still for a frame or two is laid over from a kept picture of it (render/cache), which may
// round its edges a level differently from drawing it; that must show, as it does when drawing whole.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "render/CairoUtil.h"
#include "runtime/DisplayObject.h"
#include "runtime/Stage.h"

namespace render {

class ChangedArea {
public:
    // The device pixels an object covers when drawn through `toDevice` (its own matrix included).
    using Bounds = std::function<PixelRect(const rt::DisplayObject&, const cairo_matrix_t&)>;

    // Returns the rectangles of `clip` to draw again for `stage` drawn through `toDevice` over the
    // stage colour `background`: all of `clip` the first time and after forget().
    const std::vector<PixelRect>& update(const rt::Stage& stage, const cairo_matrix_t& toDevice,
                                         const PixelRect& clip, std::uint32_t background, const Bounds& bounds);

    // The next update covers everything (the picture it would patch is gone).
    void forget() { known_ = false; }

private:
    struct Piece {
        std::uint64_t key = 0;
        PixelRect rect;
        int age = 0;  // frames it has been there unchanged
    };
    void collect(const rt::DisplayObject& o, const cairo_matrix_t& parent, std::uint64_t context);
    void compare(std::vector<Piece>& now, const std::vector<Piece>& before, const PixelRect& clip, int settle);
    void mark(const PixelRect& r);

    const Bounds* bounds_ = nullptr;
    std::vector<Piece> pieces_, lastPieces_;      // by key
    std::vector<Piece> children_, lastChildren_;  // the main timeline's children, by key
    std::vector<PixelRect> changed_;
    bool known_ = false;
};

}  // namespace render
