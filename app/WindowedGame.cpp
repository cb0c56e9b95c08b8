#include "app/WindowedGame.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "app/DrawSchedule.h"
#include "app/FrameClock.h"
#include "app/Game.h"
#include "app/Letterbox.h"
#include "app/LostWindowWatch.h"
#include "app/PointerRouter.h"
#include "app/ProcessMemory.h"
#include "app/SdlSoundOutput.h"
#include "app/SdlWindow.h"
#include "app/WindowActivity.h"
#include "render/Renderer.h"

namespace app {

namespace {

constexpr const char* kTitle = "Penalty shoot-out";

// One windowed game from its first frame until the window closes: feeds the player wall-clock time,
// window events and pointer input, draws what changed once per frame tick and sleeps in between.
class Shell {
public:
    Shell(SdlWindow& window, LostWindowWatch& watch, Game& game, SdlSoundOutput& sound, render::Caching caching)
        : window_(window), watch_(watch), game_(game), sound_(sound), renderer_(caching), clock_(SDL_GetTicks64()) {
        relayout();
    }

    // Returns the exit code once the window is closed (0) or gone (1).
    int run();

private:
    rt::Player& player() { return game_.player(); }
    std::int64_t now() const { return static_cast<std::int64_t>(SDL_GetTicks64()); }

    void handle(const SDL_Event& event);
    void handleWindow(const SDL_WindowEvent& event);
    void changeActivity(WindowActivity::Change change);
    void pointer(std::optional<PointerRouter::Action> action);
    void apply(std::optional<PointerRouter::Action> action);
    rt::Point fingerPoint(const SDL_TouchFingerEvent& finger) const;
    void relayout();
    DrawnPicture drawn() const;
    void drawIfNeeded();

    SdlWindow& window_;
    LostWindowWatch& watch_;
    Game& game_;
    SdlSoundOutput& sound_;
    render::Renderer renderer_;
    FrameClock clock_;
    WindowActivity activity_;
    PointerRouter pointer_;
    Letterbox letterbox_;
    DrawSchedule schedule_;

    bool quit_ = false;
    bool mustPresent_ = true;  // what was painted is not on the screen yet
    bool presentWhole_ = true; // the window needs all of its pixels again (exposed, shown, resized)
};

int Shell::run() {
    bool soundOpened = false;
    while (!quit_) {
        if (watch_.lost()) {
            std::cerr << "shootout: the game's window was destroyed by another program; the game ends\n";
            return 1;
        }
        clock_.advanceTo(now(), player());
        drawIfNeeded();
        // The audio device is asked for once the first frame is up, since opening it can take a
        // while; the loading screen plays no sound.
        if (!soundOpened) {
            sound_.open(game_.movie());
            soundOpened = true;
            // Loading, and the first frame's drawing, freed far more than they kept.
            releaseFreedMemory();
        }
        // Sleeps until the next tick or a window event; while paused, or at rest with the picture
        // shown, until an event only.
        const bool shown = schedule_.shows(player().stage().changeCount());
        const std::optional<std::int64_t> sleep = clock_.sleepAt(now(), player(), shown);
        SDL_Event event;
        const bool woken =
            sleep ? SDL_WaitEventTimeout(&event, static_cast<int>(std::min<std::int64_t>(*sleep, 1000)))
                  : SDL_WaitEvent(&event);
        if (!woken) continue;
        // Ticks due before the event run before it, as they would have had it come a moment later.
        clock_.advanceTo(now(), player());
        handle(event);
        // The wait has just read the window system's queue: the rest is taken without asking it again,
        // which on X11 is a round of socket reads each time.
        while (!quit_ && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            handle(event);
    }
    return 0;
}

void Shell::handle(const SDL_Event& event) {
    // Should SDL still make up mouse events for touches, they are left out: the finger events are
    // the ones used.
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            handleWindow(event.window);
            break;
        case SDL_SYSWMEVENT:
            watch_.notice(event);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                pointer(pointer_.mouseDown({double(event.button.x), double(event.button.y)}));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                pointer(pointer_.mouseUp({double(event.button.x), double(event.button.y)}));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                pointer(pointer_.mouseMove({double(event.motion.x), double(event.motion.y)}));
            break;
        case SDL_FINGERDOWN:
            pointer(pointer_.fingerDown(event.tfinger.fingerId, fingerPoint(event.tfinger)));
            break;
        case SDL_FINGERMOTION:
            pointer(pointer_.fingerMove(event.tfinger.fingerId, fingerPoint(event.tfinger)));
            break;
        case SDL_FINGERUP:
            pointer(pointer_.fingerUp(event.tfinger.fingerId, fingerPoint(event.tfinger)));
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            window_.repaintWhole();
            schedule_.forget();
            break;
        default:
            break;
    }
}

void Shell::handleWindow(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            changeActivity(WindowActivity::Change::FocusLost);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            changeActivity(WindowActivity::Change::FocusGained);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            changeActivity(WindowActivity::Change::Minimised);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            changeActivity(WindowActivity::Change::Restored);
            schedule_.drawAtOnce();
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            changeActivity(WindowActivity::Change::Hidden);
            break;
        case SDL_WINDOWEVENT_SHOWN:
            changeActivity(WindowActivity::Change::Shown);
            schedule_.drawAtOnce();
            mustPresent_ = true;
            presentWhole_ = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            relayout();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            schedule_.drawAtOnce();
            mustPresent_ = true;
            presentWhole_ = true;
            break;
        case SDL_WINDOWEVENT_LEAVE:
            pointer(pointer_.mouseLeft());
            break;
        default:
            break;
    }
}

void Shell::changeActivity(WindowActivity::Change change) {
    const bool wasActive = activity_.active();
    const bool active = activity_.apply(change);
    if (active == wasActive) return;
    if (active) {
        clock_.resume(now(), player());
        sound_.resumeAll();
    } else {
        // A press going on when the focus goes may never see its release: it ends here, off the
        // stage, so no button stays held down and nothing is clicked.
        apply(pointer_.cancel());
        clock_.pause(now(), player());
        sound_.pauseAll();
    }
}

void Shell::pointer(std::optional<PointerRouter::Action> action) {
    if (!action) return;
    // A press in the window is the player back at it, whatever the window system said: with no
    // window manager, nobody hands the focus back to a window that was hidden and shown again.
    // The game resumes first, so the press lands in a running game.
    if (action->kind == PointerRouter::Kind::Down) changeActivity(WindowActivity::Change::Pressed);
    // Anything else reaches a running game only: a paused game shows no button lit or pressed.
    if (!activity_.active()) return;
    const std::uint64_t before = player().stage().changeCount();
    apply(action);
    // A button lighting up or going down is felt by the player: shown at once, not at the tick.
    if (player().stage().changeCount() != before) schedule_.drawAtOnce();
}

void Shell::apply(std::optional<PointerRouter::Action> action) {
    if (!action) return;
    const rt::Point at = letterbox_.toStage(action->at);
    switch (action->kind) {
        case PointerRouter::Kind::Down:
            player().pointerDown(at);
            break;
        case PointerRouter::Kind::Move:
            player().pointerMove(at);
            break;
        case PointerRouter::Kind::Up:
            player().pointerUp(at);
            break;
    }
}

rt::Point Shell::fingerPoint(const SDL_TouchFingerEvent& finger) const {
    // Finger positions come as fractions of the window.
    int width = 0, height = 0;
    SDL_GetWindowSize(window_.window(), &width, &height);
    return {double(finger.x) * width, double(finger.y) * height};
}

void Shell::relayout() {
    const rt::MovieDef& movie = game_.movie();
    Letterbox fresh = window_.layout(movie.width, movie.height);
    mustPresent_ = true;  // the bars change with the window even when the picture stays
    presentWhole_ = true;
    schedule_.drawAtOnce();
    if (fresh == letterbox_) return;
    const DrawnPicture before = drawn();
    letterbox_ = fresh;
    schedule_.forget();
    window_.repaintWhole();
    // Pictures kept for a larger window are of no more use: their memory goes back now.
    const DrawnPicture after = drawn();
    if (std::int64_t(after.width) * after.height < std::int64_t(before.width) * before.height) {
        renderer_.clearCaches();
        releaseFreedMemory();
    }
}

DrawnPicture Shell::drawn() const {
    // No larger than the screen, nor than a long side of 4096 pixels, whatever the window's size.
    constexpr int kLongestPicture = 4096;
    const int screen = window_.screenLongSide();
    const int longest = screen > 0 ? std::min(screen, kLongestPicture) : kLongestPicture;
    return drawnPicture(letterbox_, game_.movie().width, game_.movie().height, longest);
}

void Shell::drawIfNeeded() {
    const std::uint64_t change = player().stage().changeCount();
    const std::uint64_t tick = player().ticks();
    if (schedule_.shouldDraw(tick, change)) {
        const DrawnPicture size = drawn();
        const double scale = size.scale;
        const bool painted = window_.paint(
            PixelRect{0, 0, size.width, size.height}, letterbox_.picture(),
            [&](const render::PixelBuffer& picture, bool whole) {
                return renderer_.update(player().stage(), game_.movie(), picture, scale,
                                        whole ? render::Renderer::Repaint::Whole : render::Renderer::Repaint::Changes);
            });
        // Minimised windows have no picture; the next frame with a change, or the restore, draws again.
        if (painted) {
            schedule_.drawn(tick, change);
            mustPresent_ = true;
        }
    }
    if (mustPresent_) {
        window_.present(letterbox_.picture(), presentWhole_);
        mustPresent_ = false;
        presentWhole_ = false;
    }
}

}  // namespace

int runWindowed(const CommandLine& options) {
    std::unique_ptr<rt::MovieDef> movie = loadGameMovie(std::cerr);
    if (!movie) return 1;

    // Touches are read as finger events; SDL's made-up mouse events for them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The click that brings the window back to the front also plays, as on a phone.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // A game of buttons has no long passive watching for which to keep the screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");

    // Made before the window opens, so that SDL's own X error handler passes it what SDL does not want.
    LostWindowWatch watch;
    // Without --scale the window fits the screen.
    std::string error;
    std::unique_ptr<SdlWindow> window =
        SdlWindow::open(kTitle, movie->width, movie->height, options.scale, error);
    if (!window) {
        std::cerr
            << "shootout: cannot open a window (" << error
            << "); run under a virtual display, e.g. xvfb-run ./build/release/shootout, or use --headless\n";
        SDL_Quit();
        return 1;
    }

    watch.watch(window->window());

    int exitCode = 0;
    {
        SdlSoundOutput sound(std::cerr);
        std::random_device entropy;
        const std::uint64_t seed = (std::uint64_t(entropy()) << 32) ^ entropy() ^ SDL_GetPerformanceCounter();
        Game game(std::move(movie), seed, sound);
        game.start();
        Shell shell(*window, watch, game, sound, options.noCache ? render::Caching::Off : render::Caching::On);
        exitCode = shell.run();
    }
    window.reset();
    SDL_Quit();
    return exitCode;
}

}  // namespace app

// In debug builds the address sanitizer checks for leaks at exit. libdbus, which SDL loads to talk to
// the desktop, keeps an allocation of its own for the life of the process (it would free it only in
// dbus_shutdown, which SDL does not call); it is not the game's and must not turn a clean exit into
// a failure.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
