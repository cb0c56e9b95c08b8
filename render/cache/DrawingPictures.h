#pragma once

// Keeps: pictures of groups (instances cached as bitmaps, filtered ones, and other groups whose pixel
// work is too dear to repeat). Keyed by: what the group shows (its drawing signature), its scale and
// rotation, and where it falls within a device pixel. Lets go: pictures not shown for ten seconds
// (240 frames), and beyond a budget that follows the output's size (see FrameCaches), the ones shown
// least often (the oldest first among equals).
//
// Kept by drawing, not by instance: animations hold each drawing for a few frames and come back to the
// same drawings (a goalkeeper's dive, a ball's flight, a shadow's pose), so a picture made once serves
// every later frame that shows the same drawing. Those loops can be larger than the budget: letting the
// oldest picture go would let each one go just before it comes round again, and none would ever serve.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include "render/CairoUtil.h"
#include "render/cache/PictureMemory.h"
#include "runtime/DisplayObject.h"
#include "runtime/Stage.h"

namespace render {

class DrawingPictures {
public:
    explicit DrawingPictures(PictureMemory& spares) : spares_(spares) {}

    // Where a kept picture goes this frame: its top left pixel on the device, and its size.
    struct Placed {
        cairo_surface_t* surface;
        PixelRect at;
    };
    // Draws `o`'s content (filters included) into `surface`, which stands for `rect` of the device.
    using Paint = std::function<void(cairo_surface_t* surface, const PixelRect& rect)>;

    // The picture of `o` drawn through `toDevice`: one kept from an earlier frame that showed the same
    // drawing, or a new one. With `snap` (instances cached as bitmaps, and filtered ones) an instance
    // that only moved has its picture shifted by whole pixels; without, a picture serves only where it
    // gives the very pixels drawing would. None when `o` keeps changing to drawings not seen before (a
    // picture would only add work; one is made when such a drawing comes back) or is too large: then
    // draw it directly.
    std::optional<Placed> find(const rt::DisplayObject& o, const cairo_matrix_t& toDevice,
                               const rt::Stage& stage, bool snap, const std::function<PixelRect()>& bounds,
                               const Paint& paint);

    // Beyond this much picture memory the pictures shown least often go first (checked at endFrame).
    void setBudget(std::size_t bytes) { budget_ = bytes; }
    static constexpr std::size_t kDefaultBudget = std::size_t(16) << 20;

    // Lets go of pictures not shown for a while, and of the oldest ones beyond the memory allowed.
    void endFrame();
    void clear();

private:
    // What decides a picture's pixels.
    struct Key {
        std::uint64_t signature = 0;
        double xx = 0, yx = 0, xy = 0, yy = 0;  // scale and rotation
        double phaseX = 0, phaseY = 0;          // the translation's place within a device pixel
        bool operator==(const Key&) const = default;
        bool sameTurn(const Key& k) const { return xx == k.xx && yx == k.yx && xy == k.xy && yy == k.yy; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Picture {
        SurfacePtr surface;  // exactly `rect`'s size, over memory recycled through PictureMemory
        PixelRect rect;      // device pixels it covered when drawn
        double tx = 0, ty = 0;
        std::uint64_t lastUsed = 0;
        std::uint64_t shown = 0;  // times it was shown
    };
    // What an instance showed last frame.
    struct Shown {
        Key key;
        std::uint64_t changeCount = 0;
        std::weak_ptr<const void> life;
        int misses = 0;  // frames in a row that showed a drawing with no picture yet
        bool used = false;
    };

    static Key keyOf(std::uint64_t signature, const cairo_matrix_t& m);
    Picture* make(const Key& key, const cairo_matrix_t& m, const std::function<PixelRect()>& bounds,
                  const Paint& paint);
    std::size_t bytesOf(const Picture& p) const;

    PictureMemory& spares_;
    std::unordered_map<Key, Picture, KeyHash> pictures_;
    std::unordered_map<Key, std::uint64_t, KeyHash> unpictured_;  // drawings shown once, by last frame
    std::unordered_map<const rt::DisplayObject*, Shown> shown_;
    std::uint64_t frame_ = 0;
    std::size_t budget_ = kDefaultBudget;
};

}  // namespace render
