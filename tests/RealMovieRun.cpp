/*
 * Plays the shipped movie through a fixed session (loading, start screen, a kick broken off
 * mid-flight, ten scripted kicks, the final screen and a second match), calling the caller's
 * callback after every single frame with a label for that stretch. The picture helpers make
 * stage-sized ARGB canvases, 320 × 480 times the scale, and compare two of them pixel by pixel.
 */
#include "tests/RealMovieRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/RenderProbe.h"

namespace gameplay {

namespace {

// aim and power are passed to Session::shoot as they stand, and outcome labels the frames that
// follow.
struct Kick {
    int aim, power;
    const char* outcome;
};

// Goals, saves and misses to the left, in the centre and to the right.
constexpr Kick kKicks[10] = {
    {3, 50, "a goal to the left"},  {9, 60, "saved in the centre"},    {7, 93, "a goal in the centre"},
    {1, 40, "wide to the left"},    {13, 70, "a goal to the right"},   {12, 90, "a high goal to the right"},
    {15, 30, "saved to the right"}, {4, 80, "a high goal to the left"}, {6, 100, "over the bar"},
    {11, 87, "a goal right of centre"},
};

}  // namespace

void playScriptedRun(Session& s, const std::function<void(const std::string& what)>& frame) {
    auto frames = [&](int count, const std::string& what) {
        for (int i = 0; i < count; ++i) {
            s.frames(1);
            frame(what);
        }
    };
    frames(301, "the loading screen and the intro");
    // An ASSERT here returns from playScriptedRun, so the rest of the run is skipped.
    ASSERT_EQ(s.root().currentFrame(), 301);
    frames(12, "the start screen");
    s.startMatchWithDraw(0.35);
    frames(12, "the play screen");

    // A kick broken off in mid-flight.
    s.shoot(5, 79);
    frames(20, "a kick in flight");
    s.tap("reiniciar");
    frames(30, "the match started over");

    for (const Kick& kick : kKicks) {
        s.shoot(kick.aim, kick.power);
        // The extra 15 frames run past the outcome before the ready button is tapped.
        frames(Session::kTicksToOutcome + 15, kick.outcome);
        s.tap("prepararse");
        frames(6, std::string("ready after ") + kick.outcome);
    }
    ASSERT_TRUE(s.present("nuevo")) << "the final screen never came";
    frames(30, "the final screen");
    s.tap("nuevo");
    frames(12, "the start screen again");
    s.startMatchWithDraw(0.05);
    frames(12, "a second match");
    s.shoot(6, 60);
    frames(Session::kTicksToOutcome, "the second match's first kick");
    // gtest evaluates the streamed message only on failure, so front() is read only when errors is
    // not empty.
    EXPECT_TRUE(s.errors().empty()) << s.errors().front();
}

}  // namespace gameplay

namespace pictures {

namespace {

// Steps down y rows by the surface stride, then reads pixel x as one 32-bit word.
std::uint32_t pixelAt(cairo_surface_t* s, int x, int y) {
    const unsigned char* row =
        cairo_image_surface_get_data(s) + std::size_t(y) * std::size_t(cairo_image_surface_get_stride(s));
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

}  // namespace

SurfacePtr canvas(double scale) {
    return SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(320 * scale), int(480 * scale)),
                      cairo_surface_destroy);
}

// b is read at a's width and height, so both must be the same size. worst covers every pixel, even
// those within tolerance.
Difference compare(cairo_surface_t* a, cairo_surface_t* b, int channelTolerance) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    Difference d;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int off = render_probe::worstChannel(pixelAt(a, x, y), pixelAt(b, x, y));
            d.worst = std::max(d.worst, off);
            if (off <= channelTolerance) continue;
            // Only the first pixel over tolerance, in row order, sets firstX and firstY.
            if (d.pixels++ == 0) {
                d.firstX = x;
                d.firstY = y;
            }
        }
    return d;
}

}  // namespace pictures
