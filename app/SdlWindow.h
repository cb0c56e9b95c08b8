#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Letterbox.h"
#include "render/PixelBuffer.h"

namespace app {

// The game's window. The stage's picture is kept in pixel memory of the window's own and brought up
// to date in place, then shown 1:1 in the middle of the window with black bars around it.
//
// Under X11 that memory is the window's framebuffer (shared with the X server): the picture is drawn
// straight into it and only the rectangles that changed are sent. Elsewhere, or when a renderer is
// asked for in SDL_RENDER_DRIVER, it is a streaming texture of an SDL renderer, shown whole each time.
class SdlWindow {
public:
    // Opens a resizable, high-DPI aware window for a stage of `stageWidth` × `stageHeight`, centred:
    // `scale` window coordinates to the stage point, or by default as large as fits comfortably on
    // the screen (see initialWindowSize). Returns null and the reason (SDL's own words) in `error`
    // when there is no display.
    static std::unique_ptr<SdlWindow> open(const std::string& title, double stageWidth, double stageHeight,
                                           std::optional<double> scale, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Where a stage of this size sits in the window as it is now.
    Letterbox layout(double stageWidth, double stageHeight) const;

    // The long side, in pixels, of the screen the window is on; 0 when unknown.
    int screenLongSide() const;

    // Brings up to date a picture of `drawn` size shown at `placed` in the window (scaled when the
    // sizes differ). `paint` gets the picture's memory, and whether it must be painted whole (the
    // memory is new, or does not hold the last picture); it returns the rectangles of the picture it
    // changed. Returns false when there is no memory to paint in (then the next call tries again).
    using Paint = std::function<std::vector<PixelRect>(const render::PixelBuffer& picture, bool whole)>;
    bool paint(const PixelRect& drawn, const PixelRect& placed, const Paint& paint);

    // Shows what was painted since the last time at `placed`, or, with `whole`, the whole window again
    // (it was exposed).
    void present(const PixelRect& placed, bool whole);

    // The next paint paints the picture whole (after a resize, or a graphics device reset that lost
    // the renderer's textures).
    void repaintWhole();

    SDL_Window* window() const { return window_; }

private:
    SdlWindow() = default;
    bool paintFramebuffer(const PixelRect& drawn, const PixelRect& placed, const Paint& paint);
    bool paintTexture(const PixelRect& drawn, const Paint& paint);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;  // none when the window's framebuffer is drawn in

    // The framebuffer, as last painted.
    SDL_Surface* framebuffer_ = nullptr;
    PixelRect framebufferPicture_;
    std::vector<std::uint32_t> unscaled_;  // a picture drawn smaller than it is shown
    std::vector<SDL_Rect> pending_;        // window pixels painted and not sent yet
    bool pendingWhole_ = true;

    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
};

}  // namespace app
