#include "app/SdlWindow.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "app/QuietStandardError.h"

namespace app {

namespace {

// Under X11 the picture goes out through SDL's software renderer, which writes the window's pixels
// through shared memory: cairo has drawn the frame on the CPU already, so all that is left is one
// copy, and no OpenGL driver is loaded (tens of megabytes and a few hundred milliseconds at start
// with Mesa's llvmpipe on a virtual display, where presenting was also three times slower). The
// framebuffer hint keeps SDL from routing that software framebuffer through an accelerated
// renderer of its own, which made presenting several times slower; it must be set before the
// renderer creates the window's framebuffer. Elsewhere (Wayland, macOS, Windows) an accelerated
// renderer is what draws at the screen's full pixel density, so it comes first. A renderer named
// in SDL_RENDER_DRIVER is always honoured.
SDL_Renderer* createRenderer(SDL_Window* window) {
    const char* video = SDL_GetCurrentVideoDriver();
    const bool x11 = video && std::strcmp(video, "x11") == 0;
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool software = asked && *asked ? strcasecmp(asked, "software") == 0 : x11;
    if (!software) {
        if (SDL_Renderer* renderer =
                SDL_CreateRenderer(window, -1, asked && *asked ? 0 : SDL_RENDERER_ACCELERATED))
            return renderer;
    }
    if (x11) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
    if (self->window_) self->renderer_ = createRenderer(self->window_);
    if (!self->renderer_) {
        error = SDL_GetError();
        return nullptr;  // the destructor closes what was opened
    }
    // Black bars; the picture itself is opaque and copied over them without blending.
    SDL_SetRenderDrawColor(self->renderer_, 0, 0, 0, 255);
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
    if (SDL_GetRendererOutputSize(renderer_, &pixelWidth, &pixelHeight) != 0) {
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

bool SdlWindow::paint(const PixelRect& picture, const std::function<void(cairo_surface_t*)>& paint) {
    if (picture.empty()) return false;
    if (texture_ && (textureWidth_ != picture.width || textureHeight_ != picture.height)) dropTexture();
    if (!texture_) {
        // ARGB8888 is laid out in memory exactly as cairo's native-endian ARGB32.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     picture.width, picture.height);
        if (!texture_) return false;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        textureWidth_ = picture.width;
        textureHeight_ = picture.height;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return false;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, picture.width, picture.height, pitch);
    const bool usable = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    if (usable) {
        paint(surface);
        cairo_surface_flush(surface);
    }
    cairo_surface_destroy(surface);
    SDL_UnlockTexture(texture_);
    return usable;
}

void SdlWindow::present(const PixelRect& picture) {
    SDL_RenderClear(renderer_);
    if (texture_ && !picture.empty()) {
        const SDL_Rect target{picture.x, picture.y, picture.width, picture.height};
        SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    }
    SDL_RenderPresent(renderer_);
}

void SdlWindow::dropTexture() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    textureWidth_ = textureHeight_ = 0;
}

}  // namespace app
