#pragma once

#include <SDL.h>
#include <cairo.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Letterbox.h"

namespace app {

// The game's window: an SDL window with a renderer and one streaming texture that holds the stage's
// picture at the window's pixel size. The picture is drawn straight into the texture's memory with
// cairo, then shown 1:1 in the middle of the window with black bars around it.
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

    // Lets `paint` draw the picture into an ARGB32 surface of the picture's size, kept in the
    // texture until the next paint. Returns false when the texture cannot be had (then nothing is
    // painted; the next call tries again).
    bool paint(const PixelRect& picture, const std::function<void(cairo_surface_t*)>& paint);

    // Shows the last painted picture at `picture` (scaled to fit it), with the rest of the window black.
    void present(const PixelRect& picture);

    // After the renderer lost its textures (a graphics device reset), the next paint builds anew.
    void dropTexture();

    SDL_Window* window() const { return window_; }

private:
    SdlWindow() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
};

}  // namespace app
