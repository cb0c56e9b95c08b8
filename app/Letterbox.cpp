/*
 * Places a stage inside a window at the largest scale that keeps its aspect, centred between bars,
 * and maps window points back to stage points through the window-to-pixel ratios. drawnPicture
 * caps the long side of the picture actually drawn, and initialWindowSize picks the opening window
 * size.
 */
#include "app/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace app {

Letterbox::Letterbox(double stageWidth, double stageHeight, int windowWidth, int windowHeight, int pixelWidth,
                     int pixelHeight)
    : pixelWidth_(std::max(0, pixelWidth)), pixelHeight_(std::max(0, pixelHeight)) {
    // Leaves scale_ at 0 and the picture empty, which toStage and callers read as nothing shown.
    if (stageWidth <= 0 || stageHeight <= 0 || pixelWidth_ == 0 || pixelHeight_ == 0) return;
    // The tighter side wins: a 480×640 stage in 1000×1000 pixels gets min(2.083, 1.5625) = 1.5625,
    // giving a 750×1000 picture at x = 125, y = 0.
    scale_ = std::min(pixelWidth_ / stageWidth, pixelHeight_ / stageHeight);
    // The side that fills the window gets exactly the window's size; rounding the other one may
    // leave a bar of a pixel, never a picture wider than the window.
    picture_.width = std::clamp(static_cast<int>(std::lround(stageWidth * scale_)), 1, pixelWidth_);
    picture_.height = std::clamp(static_cast<int>(std::lround(stageHeight * scale_)), 1, pixelHeight_);
    picture_.x = (pixelWidth_ - picture_.width) / 2;
    picture_.y = (pixelHeight_ - picture_.height) / 2;
    // A window side of 0 keeps the ratio at 1. On a 500-point window drawn in 1000 pixels the
    // ratio is 2.
    if (windowWidth > 0) pixelsPerWindowX_ = static_cast<double>(pixelWidth_) / windowWidth;
    if (windowHeight > 0) pixelsPerWindowY_ = static_cast<double>(pixelHeight_) / windowHeight;
}

rt::Point Letterbox::toStage(rt::Point window) const {
    if (scale_ <= 0) {
        // Nothing is shown, so nothing can be under the pointer.
        constexpr double kFar = -1e6;
        return {kFar, kFar};
    }
    // With the example above, window point (400, 300) becomes pixel (800, 600), then stage ((800 −
    // 125) / 1.5625, 600 / 1.5625) = (432, 384).
    return {(window.x * pixelsPerWindowX_ - picture_.x) / scale_,
            (window.y * pixelsPerWindowY_ - picture_.y) / scale_};
}

DrawnPicture drawnPicture(const Letterbox& box, double stageWidth, double stageHeight, int longest) {
    const PixelRect& picture = box.picture();
    DrawnPicture drawn{picture.width, picture.height, box.scale()};
    const int side = std::max(picture.width, picture.height);
    // The picture is kept as it is when there is no cap, the picture already fits, or the stage
    // has no area.
    if (longest <= 0 || side <= longest || stageWidth <= 0 || stageHeight <= 0) return drawn;
    // A 750×1000 picture capped at 800 gets scale 1.5625 × 800 / 1000 = 1.25, so 600×800, never
    // larger than the picture.
    drawn.scale = box.scale() * double(longest) / side;
    drawn.width = std::clamp(static_cast<int>(std::lround(stageWidth * drawn.scale)), 1, picture.width);
    drawn.height = std::clamp(static_cast<int>(std::lround(stageHeight * drawn.scale)), 1, picture.height);
    return drawn;
}

WindowSize initialWindowSize(double stageWidth, double stageHeight, std::optional<double> scale,
                             int screenWidth, int screenHeight, double fraction) {
    // Nothing sensible can be drawn in less.
    constexpr int kSmallest = 16;
    double factor = 1;
    const bool screenKnown = screenWidth > 0 && screenHeight > 0 && stageWidth > 0 && stageHeight > 0;
    if (scale && *scale > 0) {
        factor = *scale;
        // The given scale is shrunk only when the whole stage would not fit on the screen.
        if (screenKnown) factor = std::min({factor, screenHeight / stageHeight, screenWidth / stageWidth});
    } else if (screenKnown) {
        // A 480×640 stage on a 1920×1080 screen: min(864 / 640, 1536 / 480) = 1.35, giving
        // 648×864.
        factor = std::min(screenHeight * fraction / stageHeight, screenWidth * fraction / stageWidth);
    }
    return {std::max(kSmallest, static_cast<int>(std::lround(stageWidth * factor))),
            std::max(kSmallest, static_cast<int>(std::lround(stageHeight * factor)))};
}

}  // namespace app
