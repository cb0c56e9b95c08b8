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

#include <gtest/gtest.h>

#include <string>

#include "render/Renderer.h"
#include "tests/RealMovieRun.h"

namespace {

using pictures::canvas;
using pictures::SurfacePtr;

constexpr int kChannelTolerance = 2;

// Plays the session frame by frame, drawing each frame kept and every third one fresh as well.
class Comparison {
public:
    Comparison(gameplay::Session& s, double scale)
        : s_(s), scale_(scale), keptPicture_(canvas(scale)), freshPicture_(canvas(scale)) {}

    void frame(const std::string& what) {
        kept_.draw(s_.player().stage(), s_.player().movie(), keptPicture_.get(), scale_);
        // After a few failing frames the rest would only repeat them.
        if (++frame_ % 3 != 0 || failedFrames_ >= 5) return;
        fresh_.draw(s_.player().stage(), s_.player().movie(), freshPicture_.get(), scale_);
        const pictures::Difference d = pictures::compare(keptPicture_.get(), freshPicture_.get(), kChannelTolerance);
        if (d.pixels > 0) ++failedFrames_;
        EXPECT_EQ(d.pixels, 0) << what << ", frame " << frame_ << " at scale " << scale_ << ": off by up to "
                               << d.worst << ", first at pixel " << d.firstX << ", " << d.firstY;
        ++compared_;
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

class RealMovieCaching : public ::testing::TestWithParam<double> {};

TEST_P(RealMovieCaching, KeptPicturesShowWhatDrawingAfreshShowsThroughAWholeRun) {
    gameplay::Session s;
    Comparison c(s, GetParam());
    gameplay::playScriptedRun(s, [&](const std::string& what) { c.frame(what); });
    EXPECT_GT(c.compared(), 250);
}

INSTANTIATE_TEST_SUITE_P(Scales, RealMovieCaching, ::testing::Values(1.0, 2.0),
                         [](const auto& info) { return "scale" + std::to_string(int(info.param)); });

}  // namespace
