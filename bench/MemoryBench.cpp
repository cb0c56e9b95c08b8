// Peak resident memory over a scripted run of the real movie, drawn frame by frame as the window draws
// it (kept pictures on, no warm-up): the intro, the start screen, ten kicks, the final screen, "Nuevo
// juego" and a second "Jugar". Each run is a process of its own (this executable started again with
// --memory-run SCALE), so that nothing another benchmark left behind is counted; the window itself
// adds SDL's and the display's share on top (scripts/window-memory.sh measures that).
//
// Counters: `startMB` is the peak by the start screen, `peakMB` the peak over the whole run. The runs
// with kept pictures off tell what the caches cost.
//
//   ./build/release/shootout_bench --benchmark_filter=MemoryScriptedRun

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/Game.h"
#include "app/ProcessMemory.h"
#include "bench/BenchSupport.h"
#include "content/MovieLoader.h"
#include "render/Renderer.h"

namespace {

class Run {
public:
    Run(double scale, render::Caching caching) : scale_(scale), renderer_(caching) {
        app::settleProcessMemory();
        game_ = std::make_unique<app::Game>(content::loadEmbeddedMovie(), 5, silence_);
        game_->start();
        app::releaseFreedMemory();
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(std::floor(320 * scale)),
                                              int(std::floor(480 * scale)));
    }
    ~Run() { cairo_surface_destroy(surface_); }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            game_->player().advanceFrames(1);
            renderer_.draw(game_->player().stage(), game_->movie(), surface_, scale_);
        }
    }
    void press(const char* name) { bench_support::press(game_->player(), name); }

private:
    double scale_;
    rt::SilentSoundOutput silence_;
    render::Renderer renderer_;
    std::unique_ptr<app::Game> game_;
    cairo_surface_t* surface_ = nullptr;
};

// The child's side: prints "START PEAK" in megabytes.
int memoryRun(double scale, render::Caching caching) {
    Run run(scale, caching);
    run.frames(320);
    const double start = bench_support::peakResidentMegabytes();
    run.press("jugar");
    run.frames(12);
    run.press("tirar");
    run.frames(20);
    run.press("reiniciar");
    run.frames(30);
    for (int kick = 0; kick < 10; ++kick) {
        run.press("tirar");
        run.frames(60);
        run.press("prepararse");
        run.frames(6);
    }
    run.frames(30);
    run.press("nuevo");
    run.frames(12);
    run.press("jugar");
    run.frames(12);
    run.press("tirar");
    run.frames(60);
    std::printf("%f %f\n", start, bench_support::peakResidentMegabytes());
    return 0;
}

// Args: the scale in tenths, and 1 for kept pictures (0 draws every frame afresh: what the caches cost).
void MemoryScriptedRun(benchmark::State& state) {
    const double scale = double(state.range(0)) / 10;
    const char* caching = state.range(1) ? "on" : "off";
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        state.SkipWithError("cannot find this executable");
        return;
    }
    double start = 0, peak = 0;
    for (auto _ : state) {
        const std::string command = "'" + std::string(self) + "' --memory-run " + std::to_string(scale) + " " + caching;
        FILE* child = popen(command.c_str(), "r");
        if (!child || std::fscanf(child, "%lf %lf", &start, &peak) != 2) {
            if (child) pclose(child);
            state.SkipWithError("the scripted run failed");
            return;
        }
        pclose(child);
    }
    state.counters["startMB"] = start;
    state.counters["peakMB"] = peak;
}
BENCHMARK(MemoryScriptedRun)
    ->Args({17, 1})
    ->Args({30, 1})
    ->Args({17, 0})
    ->Args({30, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--memory-run") == 0)
        return memoryRun(std::stod(argv[2]),
                         std::strcmp(argv[3], "off") == 0 ? render::Caching::Off : render::Caching::On);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
