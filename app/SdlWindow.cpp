#include "app/SdlWindow.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "app/QuietStandardError.h"

namespace app {

namespace {

// Under X11 the picture is drawn in the window's framebuffer, the shared memory SDL sends to the X
// server: cairo draws the frame on the CPU anyway, so nothing is copied, only the rows that changed go
// out, and no OpenGL driver is loaded (tens of megabytes and a few hundred milliseconds at start with
// Mesa's llvmpipe on a virtual display, where presenting was also three times slower). The
// framebuffer hint keeps SDL from routing that framebuffer through an accelerated renderer of its
// own, which made presenting several times slower; it must be set before the framebuffer is made.
// Elsewhere (Wayland, macOS, Windows) an accelerated renderer is what draws at the screen's full pixel
// density. A renderer named in SDL_RENDER_DRIVER is always honoured.
bool wantsFramebuffer() {
    const char* video = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return video && std::strcmp(video, "x11") == 0 && !(asked && *asked);
}

// cairo's ARGB32 words, whose top byte the window ignores.
bool takesCairoPixels(const SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    return f->BytesPerPixel == 4 && f->Rmask == 0xff0000 && f->Gmask == 0xff00 && f->Bmask == 0xff;
}

SDL_Renderer* createRenderer(SDL_Window* window) {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool software = asked && *asked && strcasecmp(asked, "software") == 0;
    if (!software) {
        if (SDL_Renderer* renderer =
                SDL_CreateRenderer(window, -1, asked && *asked ? 0 : SDL_RENDERER_ACCELERATED))
            return renderer;
    }
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// Finds a display. With none, SDL falls back to drawing off the screen, which is of use only when
// asked for by name in SDL_VIDEODRIVER (tests, benchmarks): otherwise the player would get a
// window nobody can see.
bool initVideo(std::string& error) {
    int status = 0;
    {
        QuietStandardError quiet;  // libwayland's complaint that there is no Wayland display
        status = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    if (status != 0) {
        error = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool offScreen =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (offScreen && !(asked && *asked)) {
        error = "no display found";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, double stageWidth, double stageHeight,
                                           std::optional<double> scale, std::string& error) {
    if (!initVideo(error)) return nullptr;
    std::unique_ptr<SdlWindow> self(new SdlWindow);
    SDL_Rect screen{};
    if (SDL_GetDisplayUsableBounds(0, &screen) != 0) screen = {};
    const WindowSize size = initialWindowSize(stageWidth, stageHeight, scale, screen.w, screen.h);
    self->window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                         size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!self->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    bool framebuffer = false;
    if (wantsFramebuffer()) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        const SDL_Surface* surface = SDL_GetWindowSurface(self->window_);
        framebuffer = surface && takesCairoPixels(surface);
    }
    if (!framebuffer) {
        self->renderer_ = createRenderer(self->window_);
        if (!self->renderer_) {
            error = SDL_GetError();
            return nullptr;  // the destructor closes what was opened
        }
        // Black bars; the picture itself is opaque and copied over them without blending.
        SDL_SetRenderDrawColor(self->renderer_, 0, 0, 0, 255);
    }
    SDL_SetWindowMinimumSize(self->window_, 64, 96);
    // The game takes no typing. SDL starts with text input on, which keeps an input method busy and
    // has every wake-up of the event loop ask it for news.
    SDL_StopTextInput();
    SDL_ShowWindow(self->window_);
    return self;
}

SdlWindow::~SdlWindow() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Letterbox SdlWindow::layout(double stageWidth, double stageHeight) const {
    int windowWidth = 0, windowHeight = 0, pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &pixelWidth, &pixelHeight) != 0) {
        pixelWidth = windowWidth;
        pixelHeight = windowHeight;
    }
    return Letterbox(stageWidth, stageHeight, windowWidth, windowHeight, pixelWidth, pixelHeight);
}

int SdlWindow::screenLongSide() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0) return 0;
    return std::max(mode.w, mode.h);
}

bool SdlWindow::paint(const PixelRect& drawn, const PixelRect& placed, const Paint& paint) {
    if (drawn.empty() || placed.empty()) return false;
    return renderer_ ? paintTexture(drawn, paint) : paintFramebuffer(drawn, placed, paint);
}

bool SdlWindow::paintFramebuffer(const PixelRect& drawn, const PixelRect& placed, const Paint& paint) {
    // SDL makes the framebuffer anew when the window's size changes.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || !takesCairoPixels(surface)) return false;
    const PixelRect inside = {std::max(placed.x, 0), std::max(placed.y, 0),
                              std::min(placed.width, surface->w - std::max(placed.x, 0)),
                              std::min(placed.height, surface->h - std::max(placed.y, 0))};
    if (inside.empty()) return false;
    const bool whole = surface != framebuffer_ || !(placed == framebufferPicture_);
    if (whole) {
        // Black bars around the picture.
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        framebuffer_ = surface;
        framebufferPicture_ = placed;
        pendingWhole_ = true;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    if (drawn.width == inside.width && drawn.height == inside.height && inside == placed) {
        // Drawn straight into the window's pixels.
        render::PixelBuffer picture{static_cast<unsigned char*>(surface->pixels) +
                                        std::ptrdiff_t(placed.y) * surface->pitch + std::ptrdiff_t(placed.x) * 4,
                                    drawn.width, drawn.height, surface->pitch};
        for (const PixelRect& r : paint(picture, whole))
            pending_.push_back({placed.x + r.x, placed.y + r.y, r.width, r.height});
    } else {
        // Larger than the screen: drawn smaller, then scaled up into the window whole.
        const std::size_t size = std::size_t(drawn.width) * std::size_t(drawn.height);
        const bool fresh = unscaled_.size() != size;
        unscaled_.resize(size);
        render::PixelBuffer picture{reinterpret_cast<unsigned char*>(unscaled_.data()), drawn.width, drawn.height,
                                    drawn.width * 4};
        paint(picture, whole || fresh);
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(unscaled_.data(), drawn.width, drawn.height, 32,
                                                                 drawn.width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (source) {
            SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
            SDL_Rect target{placed.x, placed.y, placed.width, placed.height};
            SDL_BlitScaled(source, nullptr, surface, &target);
            SDL_FreeSurface(source);
        }
        pendingWhole_ = true;
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

bool SdlWindow::paintTexture(const PixelRect& drawn, const Paint& paint) {
    if (texture_ && (textureWidth_ != drawn.width || textureHeight_ != drawn.height)) repaintWhole();
    if (!texture_) {
        // ARGB8888 is laid out in memory exactly as cairo's native-endian ARGB32.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     drawn.width, drawn.height);
        if (!texture_) return false;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        textureWidth_ = drawn.width;
        textureHeight_ = drawn.height;
    }
    // A locked texture's memory need not hold the last picture (some renderers hand out fresh memory at
    // each lock), so the picture is drawn whole into it.
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return false;
    paint(render::PixelBuffer{static_cast<unsigned char*>(pixels), drawn.width, drawn.height, pitch}, true);
    SDL_UnlockTexture(texture_);
    return true;
}

void SdlWindow::present(const PixelRect& placed, bool whole) {
    if (!renderer_) {
        if (!framebuffer_) return;
        if (whole || pendingWhole_) {
            SDL_UpdateWindowSurface(window_);
        } else if (!pending_.empty()) {
            SDL_UpdateWindowSurfaceRects(window_, pending_.data(), int(pending_.size()));
        }
        pending_.clear();
        pendingWhole_ = false;
        return;
    }
    SDL_RenderClear(renderer_);
    if (texture_ && !placed.empty()) {
        const SDL_Rect target{placed.x, placed.y, placed.width, placed.height};
        SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    }
    SDL_RenderPresent(renderer_);
}

void SdlWindow::repaintWhole() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    textureWidth_ = textureHeight_ = 0;
    framebuffer_ = nullptr;
}

}  // namespace app
