// Drawing only what changed, checked on the shipped movie: one picture is kept up to date the way
// the window keeps it (each frame, only the rectangles the renderer finds changed are drawn again over
// the last picture), another is drawn whole each frame by a renderer of its own, and the two must be
// the same to the last bit, frame after frame over a whole scripted run. A change the renderer
// misses (a moved drawing, a new text, a button state, a fade) leaves stale pixels in the kept
// picture.
//
// It also checks that the saving is real: between kicks, where only the caption's strip, the power
// bar and the aim arrow move, far less than the whole picture is drawn again.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/Renderer.h"
#include "tests/RealMovieRun.h"

namespace {

render::PixelBuffer bufferOf(cairo_surface_t* s) {
    cairo_surface_flush(s);
    return {cairo_image_surface_get_data(s), cairo_image_surface_get_width(s), cairo_image_surface_get_height(s),
            cairo_image_surface_get_stride(s)};
}

long long area(const std::vector<render::PixelRect>& rects) {
    long long sum = 0;
    for (const render::PixelRect& r : rects) sum += (long long)r.width * r.height;
    return sum;
}

class Repaint : public ::testing::TestWithParam<double> {};

TEST_P(Repaint, PatchingOnlyWhatChangedGivesTheWholeRedrawEveryFrame) {
    const double scale = GetParam();
    gameplay::Session s;
    pictures::SurfacePtr patched = pictures::canvas(scale), whole = pictures::canvas(scale);
    render::Renderer patcher, redrawer;
    const long long pictureArea = (long long)(320 * scale) * (long long)(480 * scale);
    int frame = 0, failed = 0;
    long long betweenKicks = 0, betweenKicksFrames = 0;
    bool first = true;
    gameplay::playScriptedRun(s, [&](const std::string& what) {
        ++frame;
        const auto changed =
            patcher.update(s.player().stage(), s.player().movie(), bufferOf(patched.get()), scale,
                           first ? render::Renderer::Repaint::Whole : render::Renderer::Repaint::Changes);
        cairo_surface_mark_dirty(patched.get());
        first = false;
        redrawer.update(s.player().stage(), s.player().movie(), bufferOf(whole.get()), scale,
                        render::Renderer::Repaint::Whole);
        cairo_surface_mark_dirty(whole.get());
        for (const render::PixelRect& r : changed) {
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= 320 * scale && r.y + r.height <= 480 * scale)
                << what << ", frame " << frame << ": a changed rectangle outside the picture";
        }
        if (what == "the play screen" || what == "the match started over") {
            betweenKicks += area(changed);
            ++betweenKicksFrames;
        }
        if (failed >= 5) return;  // the rest would only repeat it
        const pictures::Difference d = pictures::compare(patched.get(), whole.get(), 0);
        if (d.pixels > 0) ++failed;
        EXPECT_EQ(d.pixels, 0) << what << ", frame " << frame << " at scale " << scale << ": " << d.pixels
                               << " pixels off by up to " << d.worst << ", first at " << d.firstX << ", "
                               << d.firstY;
    });
    ASSERT_GT(betweenKicksFrames, 30);
    EXPECT_LT(betweenKicks / betweenKicksFrames, pictureArea / 5)
        << "between kicks, on average " << betweenKicks / betweenKicksFrames << " of " << pictureArea
        << " pixels were drawn again each frame";
}

INSTANTIATE_TEST_SUITE_P(RealMovie, Repaint, ::testing::Values(1.0, 2.0),
                         [](const auto& info) { return "scale" + std::to_string(int(info.param)); });

}  // namespace
