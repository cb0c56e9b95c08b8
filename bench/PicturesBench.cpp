#include <benchmark/benchmark.h>

#include "render/pictures/Pictures.h"

namespace {

// Each picture is drawn once, the first time the movie shows it: its cost lands on that frame (the
// cog on the first, the intro page on the second, the stadium on the play screen's first).
void drawPicture(benchmark::State& state, const char* name, int width, int height) {
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(render::pictures::draw(name, width, height));
    state.SetItemsProcessed(state.iterations() * width * height);
}

BENCHMARK_CAPTURE(drawPicture, cog, "cog", 64, 64)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawPicture, introPage, "intro-page", 1206, 1718)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawPicture, stadium, "stadium", 916, 1371)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawPicture, playerBack, "player-back", 85, 143)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawPicture, playerHandsOnHead, "player-hands-on-head", 87, 135)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawPicture, playerHandsOnFace, "player-hands-on-face", 74, 153)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawPicture, playerArmsUp, "player-arms-up", 98, 170)->Unit(benchmark::kMillisecond);

}  // namespace
