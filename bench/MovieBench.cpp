// The real movie's costs: drawing its costliest frames at output scales 1, 2 and 3, the play screen
// between kicks brought up to date as the window does it, a frame uploaded and presented through SDL,
// one tick of the play screen's logic, a whole match without drawing, and the way from a loaded
// executable to the first drawn frame.
//
// Counters: `minflt/frame` is the minor page faults per iteration (0 once running means no memory is
// being mapped in per frame); `maxrssMB` is the process's peak resident memory so far.
//
//   ./build/release/shootout_bench --benchmark_filter=Movie
//   xvfb-run -a ./build/release/shootout_bench --benchmark_filter=Present   (needs a display)

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <sys/resource.h>

#include <memory>
#include <string>

#include "app/Game.h"
#include "bench/BenchSupport.h"
#include "content/MovieLoader.h"
#include "render/Renderer.h"

namespace {

std::shared_ptr<const rt::MovieDef> loadedOnce() {
    static const std::shared_ptr<const rt::MovieDef> movie = content::loadEmbeddedMovie();
    return movie;
}

const rt::MovieDef& sharedMovie() { return *loadedOnce(); }

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The game as the executable assembles it. Loading the movie would cost more than a game, and a game
// only reads its movie, so every game here plays the one shared movie.
class BenchGame {
public:
    BenchGame() {
        game_.player().setErrorReporter([](const std::string&) {});
        game_.start();
    }

    rt::Player& player() { return game_.player(); }
    rt::MovieClip& root() { return *player().root(); }

    void press(const char* name) { bench_support::press(player(), name); }

    void toPlayScreen() {
        player().advanceFrames(301);
        press("jugar");
    }

private:
    rt::SilentSoundOutput silence_;  // before the game, which keeps a reference to it
    app::Game game_{loadedOnce(), 5, silence_};
};

struct Canvas {
    explicit Canvas(double scale)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(320 * scale), int(480 * scale))) {}
    ~Canvas() { cairo_surface_destroy(surface); }
    cairo_surface_t* surface;
};

void reportCounters(benchmark::State& state, long faultsBefore) {
    state.counters["minflt/frame"] =
        benchmark::Counter(double(minorFaults() - faultsBefore) / double(state.iterations()));
    state.counters["maxrssMB"] = bench_support::peakResidentMegabytes();
}

// The intro's cross-fade: every intro layer fading out over the start screen fading in. The frames
// around 285 are shown in turn, so each drawing differs from the one before as it does in play.
void MovieRenderIntroCrossFade(benchmark::State& state) {
    const double scale = double(state.range(0));
    BenchGame game;
    game.player().advanceFrames(283);
    render::Renderer renderer;
    renderer.warmUp(sharedMovie(), scale);
    Canvas canvas(scale);
    int frame = 283;
    for (int warm = 0; warm < 8; ++warm) renderer.draw(game.player().stage(), sharedMovie(), canvas.surface, scale);
    long faults = minorFaults();
    for (auto _ : state) {
        state.PauseTiming();
        frame = frame == 287 ? 283 : frame + 1;
        game.root().gotoAndStop(frame);
        state.ResumeTiming();
        renderer.draw(game.player().stage(), sharedMovie(), canvas.surface, scale);
    }
    reportCounters(state, faults);
}
BENCHMARK(MovieRenderIntroCrossFade)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The play screen while a kick is in the air: the ball flying and shrinking, the goalkeeper diving,
// the kicker following through, the board caption scrolling. Each iteration is one tick of play.
void MovieRenderKickFlight(benchmark::State& state) {
    const double scale = double(state.range(0));
    BenchGame game;
    game.toPlayScreen();
    render::Renderer renderer;
    renderer.warmUp(sharedMovie(), scale);
    Canvas canvas(scale);
    auto* kicker = dynamic_cast<rt::MovieClip*>(game.root().childByName("jugador"));
    game.press("tirar");
    game.player().advanceFrames(31);
    long faults = minorFaults();
    for (auto _ : state) {
        state.PauseTiming();
        if (kicker->currentFrame() >= 44) kicker->gotoAndPlay(31);  // another flight
        game.player().advanceFrames(1);
        state.ResumeTiming();
        renderer.draw(game.player().stage(), sharedMovie(), canvas.surface, scale);
    }
    reportCounters(state, faults);
}
BENCHMARK(MovieRenderKickFlight)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The play screen between kicks as the window draws it: one tick (the power gauge rising, the aim
// arrow swinging), then the picture kept from the last tick brought up to date where it changed.
void MovieUpdateBetweenKicks(benchmark::State& state) {
    const double scale = double(state.range(0));
    BenchGame game;
    game.toPlayScreen();
    render::Renderer renderer;
    Canvas canvas(scale);
    const render::PixelBuffer picture{
        cairo_image_surface_get_data(canvas.surface), cairo_image_surface_get_width(canvas.surface),
        cairo_image_surface_get_height(canvas.surface), cairo_image_surface_get_stride(canvas.surface)};
    renderer.update(game.player().stage(), sharedMovie(), picture, scale, render::Renderer::Repaint::Whole);
    for (int warm = 0; warm < 8; ++warm) {
        game.player().advanceFrames(1);
        renderer.update(game.player().stage(), sharedMovie(), picture, scale,
                        render::Renderer::Repaint::Changes);
    }
    long faults = minorFaults();
    for (auto _ : state) {
        state.PauseTiming();
        game.player().advanceFrames(1);
        state.ResumeTiming();
        renderer.update(game.player().stage(), sharedMovie(), picture, scale,
                        render::Renderer::Repaint::Changes);
    }
    reportCounters(state, faults);
}
BENCHMARK(MovieUpdateBetweenKicks)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// A drawn frame uploaded to a streaming texture and presented, as the window does it.
void MoviePresentFrame(benchmark::State& state) {
    const double scale = double(state.range(0));
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display; run under xvfb-run");
        return;
    }
    const int w = int(320 * scale), h = int(480 * scale);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    // As the window does under X11: the software renderer (see app/SdlWindow.cpp).
    SDL_Renderer* sdlRenderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* texture =
        sdlRenderer ? SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h)
                    : nullptr;
    if (!texture) {
        state.SkipWithError(SDL_GetError());
    } else {
        BenchGame game;
        game.toPlayScreen();
        render::Renderer renderer;
        Canvas canvas(scale);
        renderer.draw(game.player().stage(), sharedMovie(), canvas.surface, scale);
        cairo_surface_flush(canvas.surface);
        long faults = minorFaults();
        for (auto _ : state) {
            SDL_UpdateTexture(texture, nullptr, cairo_image_surface_get_data(canvas.surface),
                              cairo_image_surface_get_stride(canvas.surface));
            SDL_RenderCopy(sdlRenderer, texture, nullptr, nullptr);
            SDL_RenderPresent(sdlRenderer);
        }
        reportCounters(state, faults);
    }
    if (texture) SDL_DestroyTexture(texture);
    if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(MoviePresentFrame)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// One tick of the play screen's logic with both gauges running (no drawing).
void MovieFrameTickLogic(benchmark::State& state) {
    BenchGame game;
    game.toPlayScreen();
    long faults = minorFaults();
    for (auto _ : state) game.player().advanceFrames(1);
    reportCounters(state, faults);
}
BENCHMARK(MovieFrameTickLogic)->Unit(benchmark::kMicrosecond);

// One tick of the start screen at rest, waiting for "Jugar" (no drawing).
void MovieStartScreenTick(benchmark::State& state) {
    BenchGame game;
    game.player().advanceFrames(301);
    long faults = minorFaults();
    for (auto _ : state) game.player().advanceFrames(1);
    reportCounters(state, faults);
}
BENCHMARK(MovieStartScreenTick)->Unit(benchmark::kMicrosecond);

// A whole match without drawing: loading, intro, start screen, ten kicks and the final screen.
void MovieWholeMatch(benchmark::State& state) {
    for (auto _ : state) {
        BenchGame game;
        game.toPlayScreen();
        for (int kick = 0; kick < 10; ++kick) {
            game.press("tirar");
            game.player().advanceFrames(60);
            game.press("prepararse");
        }
        benchmark::DoNotOptimize(game.root().currentFrame());
    }
}
BENCHMARK(MovieWholeMatch)->Unit(benchmark::kMillisecond);

// From a started executable to the first frame drawn: reading the embedded movie, building the
// classes and the main timeline, and drawing frame 1 at scale 2.
void MovieStartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<rt::MovieDef> movie = content::loadEmbeddedMovie();
        rt::SilentSoundOutput silence;
        app::Game game(std::move(movie), 1, silence);
        game.start();
        render::Renderer renderer;
        Canvas canvas(2);
        renderer.draw(game.player().stage(), game.movie(), canvas.surface, 2);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(canvas.surface));
    }
    state.counters["maxrssMB"] = bench_support::peakResidentMegabytes();
}
BENCHMARK(MovieStartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
