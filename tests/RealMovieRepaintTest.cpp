// Sending only what changed, checked on the shipped movie. The window draws each frame into its
// framebuffer and sends the screen only the rectangles the renderer reports as changed; here a
// "screen" picture gets only those rectangles copied from each frame, and another renderer draws
// every frame whole. The two must be the same to the last bit, frame after frame over a whole
// scripted run: a change the renderer misses (a moved drawing, a new text, a button state, a fade, a
// child that held still now laid over from a kept picture of it, a level of rounding apart) leaves
// stale pixels on the screen.
//
// It also checks that the saving is real: between kicks, where only the caption's strip, the power
// bar and the aim arrow move, far less than the whole picture is sent.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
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

void copyRect(cairo_surface_t* from, cairo_surface_t* to, const render::PixelRect& r) {
    cairo_surface_flush(from);
    cairo_surface_flush(to);
    const int stride = cairo_image_surface_get_stride(from);
    for (int y = r.y; y < r.y + r.height; ++y)
        std::memcpy(cairo_image_surface_get_data(to) + std::ptrdiff_t(y) * stride + std::ptrdiff_t(r.x) * 4,
                    cairo_image_surface_get_data(from) + std::ptrdiff_t(y) * stride + std::ptrdiff_t(r.x) * 4,
                    std::size_t(r.width) * 4);
    cairo_surface_mark_dirty(to);
}

long long area(const std::vector<render::PixelRect>& rects) {
    long long sum = 0;
    for (const render::PixelRect& r : rects) sum += (long long)r.width * r.height;
    return sum;
}

class Repaint : public ::testing::TestWithParam<double> {};

TEST_P(Repaint, TheScreenPatchedWithWhatChangedShowsTheWholeDrawingEveryFrame) {
    const double scale = GetParam();
    gameplay::Session s;
    pictures::SurfacePtr drawn = pictures::canvas(scale), screen = pictures::canvas(scale),
                         whole = pictures::canvas(scale);
    render::Renderer window, redrawer;
    const long long pictureArea = (long long)(320 * scale) * (long long)(480 * scale);
    int frame = 0, failed = 0;
    std::vector<long long> betweenKicks;
    bool first = true;
    gameplay::playScriptedRun(s, [&](const std::string& what) {
        ++frame;
        const auto changed =
            window.update(s.player().stage(), s.player().movie(), bufferOf(drawn.get()), scale,
                          first ? render::Renderer::Repaint::Whole : render::Renderer::Repaint::Changes);
        cairo_surface_mark_dirty(drawn.get());
        first = false;
        redrawer.draw(s.player().stage(), s.player().movie(), whole.get(), scale);
        for (const render::PixelRect& r : changed) {
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= 320 * scale && r.y + r.height <= 480 * scale)
                << what << ", frame " << frame << ": a changed rectangle outside the picture";
            copyRect(drawn.get(), screen.get(), r);
        }
        if (what == "the match started over") betweenKicks.push_back(area(changed));
        if (failed >= 5) return;  // the rest would only repeat it
        const pictures::Difference d = pictures::compare(screen.get(), whole.get(), 0);
        if (d.pixels > 0) ++failed;
        EXPECT_EQ(d.pixels, 0) << what << ", frame " << frame << " at scale " << scale << ": " << d.pixels
                               << " pixels off by up to " << d.worst << ", first at " << d.firstX << ", "
                               << d.firstY;
    });
    ASSERT_FALSE(betweenKicks.empty());
    std::nth_element(betweenKicks.begin(), betweenKicks.begin() + std::ptrdiff_t(betweenKicks.size() / 2),
                     betweenKicks.end());
    const long long median = betweenKicks[betweenKicks.size() / 2];
    EXPECT_LT(median, pictureArea / 5) << "between kicks, " << median << " of " << pictureArea
                                       << " pixels were sent in a middling frame";
}

INSTANTIATE_TEST_SUITE_P(RealMovie, Repaint, ::testing::Values(1.0, 2.0),
                         [](const auto& info) { return "scale" + std::to_string(int(info.param)); });

}  // namespace
