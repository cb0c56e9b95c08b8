// The pictures the renderer keeps between frames, checked on the shipped movie: a whole scripted run
// is drawn with the caches on, frame after frame as the window draws it, and every third frame is
// drawn again with the caches off, from the display list alone. A kept picture that is stale (shows an
// old drawing, pose, text or fade) or misplaced (shifted, or laid in the wrong order) makes the two
// differ.
//
// Every third frame: a pose or a fade step is held for one or two frames, and the caches decide on
// the first or second frame a drawing is shown (a child joins the still pictures after two frames; a
// group's picture is made on its first or second sight), so a stride of three lands on each of those
// phases in turn while drawing half as much as comparing every frame would.
//
// The tolerance: a channel may differ by 2 at most, anywhere (rounding where a kept picture is laid
// over instead of drawing straight onto the frame). Instances cached as bitmaps and filtered ones are
// put down at whole pixels either way, so a moved picture is no excuse; a stale or misplaced one
// differs by far more, over whole outlines.

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "render/Renderer.h"
#include "tests/GameplayHarness.h"
#include "tests/RenderProbe.h"

namespace {

using render_probe::worstChannel;

using SurfacePtr = std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)>;

SurfacePtr canvas(double scale) {
    return SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(320 * scale), int(480 * scale)),
                      cairo_surface_destroy);
}

std::uint32_t pixelAt(cairo_surface_t* s, int x, int y) {
    const unsigned char* row =
        cairo_image_surface_get_data(s) + std::size_t(y) * std::size_t(cairo_image_surface_get_stride(s));
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

constexpr int kChannelTolerance = 2;

struct Difference {
    int pixels = 0;  // pixels with a channel off by more than kChannelTolerance
    int worst = 0;   // the largest difference of a channel
    int firstX = -1, firstY = -1;
};

Difference compare(cairo_surface_t* kept, cairo_surface_t* fresh) {
    cairo_surface_flush(kept);
    cairo_surface_flush(fresh);
    const int w = cairo_image_surface_get_width(kept), h = cairo_image_surface_get_height(kept);
    Difference d;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int off = worstChannel(pixelAt(kept, x, y), pixelAt(fresh, x, y));
            d.worst = std::max(d.worst, off);
            if (off <= kChannelTolerance) continue;
            if (d.pixels++ == 0) {
                d.firstX = x;
                d.firstY = y;
            }
        }
    return d;
}

// Plays the session frame by frame, drawing each frame kept and every third one fresh as well.
class Comparison {
public:
    Comparison(gameplay::Session& s, double scale)
        : s_(s), scale_(scale), keptPicture_(canvas(scale)), freshPicture_(canvas(scale)) {}

    void frames(int count, const std::string& what) {
        for (int i = 0; i < count; ++i) {
            s_.frames(1);
            kept_.draw(s_.player().stage(), s_.player().movie(), keptPicture_.get(), scale_);
            // After a few failing frames the rest would only repeat them.
            if (++frame_ % 3 != 0 || failedFrames_ >= 5) continue;
            fresh_.draw(s_.player().stage(), s_.player().movie(), freshPicture_.get(), scale_);
            const Difference d = compare(keptPicture_.get(), freshPicture_.get());
            if (d.pixels > 0) ++failedFrames_;
            EXPECT_EQ(d.pixels, 0) << what << ", frame " << frame_ << " at scale " << scale_ << ": off by up to "
                                   << d.worst << ", first at pixel " << d.firstX << ", " << d.firstY;
            ++compared_;
        }
    }
    int compared() const { return compared_; }

private:
    gameplay::Session& s_;
    double scale_;
    render::Renderer kept_{render::Caching::On};
    render::Renderer fresh_{render::Caching::Off};
    SurfacePtr keptPicture_;
    SurfacePtr freshPicture_;
    int frame_ = 0;
    int compared_ = 0;
    int failedFrames_ = 0;
};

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

class RealMovieCaching : public ::testing::TestWithParam<double> {};

TEST_P(RealMovieCaching, KeptPicturesShowWhatDrawingAfreshShowsThroughAWholeRun) {
    gameplay::Session s;
    Comparison c(s, GetParam());
    c.frames(301, "the loading screen and the intro");
    ASSERT_EQ(s.root().currentFrame(), 301);
    c.frames(12, "the start screen");
    s.startMatchWithDraw(0.35);
    c.frames(12, "the play screen");

    // A kick broken off in mid-flight.
    s.shoot(5, 79);
    c.frames(20, "a kick in flight");
    s.tap("reiniciar");
    c.frames(30, "the match started over");

    for (const Kick& kick : kKicks) {
        s.shoot(kick.aim, kick.power);
        c.frames(gameplay::Session::kTicksToOutcome + 15, kick.outcome);
        s.tap("prepararse");
        c.frames(6, std::string("ready after ") + kick.outcome);
    }
    ASSERT_TRUE(s.present("nuevo")) << "the final screen never came";
    c.frames(30, "the final screen");
    s.tap("nuevo");
    c.frames(12, "the start screen again");
    s.startMatchWithDraw(0.05);
    c.frames(12, "a second match");
    s.shoot(6, 60);
    c.frames(gameplay::Session::kTicksToOutcome, "the second match's first kick");

    EXPECT_GT(c.compared(), 250);
    EXPECT_TRUE(s.errors().empty()) << s.errors().front();
}

INSTANTIATE_TEST_SUITE_P(Scales, RealMovieCaching, ::testing::Values(1.0, 2.0),
                         [](const auto& info) { return "scale" + std::to_string(int(info.param)); });

}  // namespace
