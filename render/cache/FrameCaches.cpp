/*
 * Routes the painter's cache requests to the still backdrop, the drawing pictures and the scratch
 * layers. When constructed disabled, it answers them the uncached way: the background and children
 * are painted directly, and no group picture is given. fitOutput derives the picture budget and
 * memory cap from the output's pixel count, and endFrame ends the frame for both caches before
 * trimming scratch memory.
 */
#include "render/cache/FrameCaches.h"

#include <algorithm>

namespace render {

namespace {

constexpr std::size_t kMB = std::size_t(1) << 20;
// Scratch memory kept between frames is a screen's worth, and never less than this: a small output's
// masks and fades would otherwise get fresh memory, and its page faults, every frame.
constexpr std::size_t kScratchFloor = 2 * kMB;

}  // namespace

void FrameCaches::beginRoot(const rt::DisplayObjectContainer& root, cairo_t* cr, const cairo_matrix_t& base,
                            const PixelRect& clip, const std::function<PixelRect(std::size_t)>& bounds,
                            const std::function<void(cairo_t*)>& paintBackground, const PaintChildren& paint) {
    // Disabled, only the background is painted and still_ learns nothing of the children.
    if (!enabled_) {
        paintBackground(cr);
        return;
    }
    still_.update(root, bounds);
    still_.copyBackdrop(cr, base, clip, paintBackground, paint);
}

void FrameCaches::layStill(cairo_t* cr, std::size_t i, const cairo_matrix_t& base, const PixelRect& clip,
                           const std::function<PixelRect()>& bounds, const PaintChildren& paint) {
    if (enabled_) {
        still_.drawStill(cr, i, base, clip, bounds, paint);
    } else {
        paint(cr, {i});
    }
}

std::optional<FrameCaches::Placed> FrameCaches::groupPicture(const rt::DisplayObject& o,
                                                             const cairo_matrix_t& toDevice,
                                                             const rt::Stage& stage, bool snap,
                                                             const std::function<PixelRect()>& bounds,
                                                             const DrawingPictures::Paint& paint) {
    if (!enabled_) return std::nullopt;
    return pictures_.find(o, toDevice, stage, snap, bounds, paint);
}

void FrameCaches::fitOutput(int width, int height) {
    // Four bytes a pixel, negative sizes counted as zero. A 1280×720 output is 3,686,400 bytes:
    // its budget is raised to 4 MB, and its memory cap is three times that, about 10.5 MB, within
    // kSpareBytes. A 1920×1080 output (8,294,400 bytes) keeps that as its budget.
    const std::size_t bytes = std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0)) * 4;
    if (bytes == outputBytes_) return;
    outputBytes_ = bytes;
    pictures_.setBudget(std::clamp(bytes, 4 * kMB, DrawingPictures::kDefaultBudget));
    // The kept pictures and the ones being made in their place.
    memory_.setCap(std::clamp(3 * bytes, 8 * kMB, PictureMemory::kSpareBytes));
}

void FrameCaches::reserve(std::size_t bytes) {
    if (enabled_) memory_.reserve(bytes);
}

void FrameCaches::endFrame() {
    pictures_.endFrame();
    still_.endFrame();
    if (enabled_) {
        // Before fitOutput has run, outputBytes_ is 0 and the 2 MB floor applies.
        scratch_.trim(std::max(outputBytes_, kScratchFloor));
    } else {
        scratch_.releaseSpare();
    }
}

// Pictures and stills are cleared before memory_.clear, which frees only chunks with nothing cut
// from them, so memory their surfaces gave back can be freed in the same call.
void FrameCaches::clear() {
    pictures_.clear();
    still_.clear();
    memory_.clear();
    scratch_.releaseSpare();
}

}  // namespace render
