#pragma once

#include <optional>

#include "runtime/Geometry.h"

namespace app {

// The window and the renderer measure pixels with the one box.
using rt::PixelRect;

// Where the stage sits in a window: as large as fits with its aspect kept, centred, the rest left to
// bars. SDL reports pointer positions in window coordinates, which on a high-DPI screen are points
// while the picture is drawn in pixels, so both sizes are given.
class Letterbox {
public:
    Letterbox() = default;
    // `stageWidth` × `stageHeight` in stage points; the window in window coordinates; the drawable in
    // output pixels.
    Letterbox(double stageWidth, double stageHeight, int windowWidth, int windowHeight, int pixelWidth,
              int pixelHeight);

    // Output pixels per stage point; 0 while the window has no area (minimised).
    double scale() const { return scale_; }
    // The stage's picture, in output pixels: drawn at this size and shown 1:1 (up to the cap of
    // drawnPicture).
    const PixelRect& picture() const { return picture_; }

    // The stage point under a window point. Points over the bars land outside the stage, so that a
    // press dragged off the picture still releases where the player can tell it missed.
    rt::Point toStage(rt::Point window) const;

    friend bool operator==(const Letterbox&, const Letterbox&) = default;

private:
    double scale_ = 0;
    PixelRect picture_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    double pixelsPerWindowX_ = 1;
    double pixelsPerWindowY_ = 1;
};

// What is drawn for a letterbox: the stage at `scale` pixels to the point into a picture of `width` ×
// `height`. That is the letterbox's picture itself, unless its long side would pass `longest` pixels:
// then a smaller one with the same aspect, which the window scales up the rest of the way, so that a
// huge window costs no more memory than a screen-sized one.
struct DrawnPicture {
    int width = 0;
    int height = 0;
    double scale = 0;
    friend bool operator==(const DrawnPicture&, const DrawnPicture&) = default;
};
DrawnPicture drawnPicture(const Letterbox& box, double stageWidth, double stageHeight, int longest);

struct WindowSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// How large to open the window, in window coordinates, for a stage of `stageWidth` × `stageHeight`:
// `scale` window coordinates to the stage point when given, but no larger than the screen's usable
// area (`screenWidth` × `screenHeight`, when known); else with the stage's aspect, as tall as
// `fraction` of the screen's usable height and no wider than that fraction of its width.
WindowSize initialWindowSize(double stageWidth, double stageHeight, std::optional<double> scale,
                             int screenWidth, int screenHeight, double fraction = 0.8);

}  // namespace app
