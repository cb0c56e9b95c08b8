/*
 * Renders the shipped movie's screens and samples the colours of its pixels. The fixture assembles
 * the game as the executable does and starts it, then drives the player by frames and pointer
 * presses. It draws the stage into a Cairo ARGB32 surface at two pixels per stage point, and at
 * and inked read that surface back by stage coordinates.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/Game.h"
#include "game/MainTimeline.h"
#include "render/Renderer.h"
#include "runtime/Graphics.h"
#include "runtime/SimpleButton.h"
#include "tests/EmbeddedMovie.h"

// A few pixels of the shipped movie's screens as the renderer draws them.

namespace {

// The game as the executable assembles it, on a virtual clock, drawn by the renderer.
class MovieRender : public ::testing::Test {
protected:
    void SetUp() override {
        // The reporter is set before start, so any error the player reports from then on fails the
        // test.
        player().setErrorReporter([](const std::string& m) { ADD_FAILURE() << m; });
        game_.start();
    }

    rt::Player& player() { return game_.player(); }
    // The root is cast to game::MainTimeline so that jugar and iconopotencia can be read as
    // members.
    game::MainTimeline& root() { return static_cast<game::MainTimeline&>(*player().root()); }

    void toPlayScreen() {
        player().advanceFrames(301);
        ASSERT_EQ(root().currentFrame(), 301);
        rt::SimpleButton* jugar = root().jugar.get();
        ASSERT_NE(jugar, nullptr);
        // The button's origin in stage points. A press and release there must move the root to
        // frame 302.
        rt::Point at = jugar->concatenatedMatrix().apply(rt::Point{0, 0});
        player().pointerDown(at);
        player().pointerUp(at);
        ASSERT_EQ(root().currentFrame(), 302);
    }

    void draw() {
        // A fresh 640 × 960 surface for each draw; reset destroys the previous one through
        // SurfaceDeleter.
        surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 320 * kScale, 480 * kScale));
        renderer_.draw(player().stage(), game_.movie(), surface_.get(), kScale);
        cairo_surface_flush(surface_.get());
    }

    using Rgb = rt::Channels;
    // The colour under a stage point.
    Rgb at(double x, double y) const {
        // The pixel is taken at row y × 2 and column x × 2, both truncated, and read as one native
        // 32-bit ARGB word. Points must lie inside the stage, since nothing here clamps them.
        cairo_surface_t* s = surface_.get();
        const unsigned char* row =
            cairo_image_surface_get_data(s) + std::size_t(y * kScale) * cairo_image_surface_get_stride(s);
        return rt::channelsOf(reinterpret_cast<const std::uint32_t*>(row)[int(x * kScale)]);
    }
    // How many pixels inside a box of stage points are not white.
    int inked(rt::Rect box) const {
        int count = 0;
        // Steps of half a point visit each pixel of the box once, so a 64 × 64 box gives 128 × 128
        // = 16384 samples.
        for (double y = box.yMin; y < box.yMax; y += 1.0 / kScale)
            for (double x = box.xMin; x < box.xMax; x += 1.0 / kScale) {
                Rgb c = at(x, y);
                // A pixel counts as ink when any channel is below 245, so faint near-white edge
                // pixels are not counted.
                if (c.r < 245 || c.g < 245 || c.b < 245) ++count;
            }
        return count;
    }

    static constexpr int kScale = 2;
    rt::SilentSoundOutput sounds_;  // before the game, which keeps a reference to it
    app::Game game_{testing_support::embeddedMovie(), 1, sounds_};
    render::Renderer renderer_;
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
};

TEST_F(MovieRender, TheLoadingScreenIsWhiteWithTheCogNearTheBottomRight) {
    ASSERT_EQ(root().currentFrame(), 1);
    draw();
    const rt::Rect cog{250.95, 408.95, 314.95, 472.95};
    // More than a quarter of the cog box's 16384 pixels must be inked.
    EXPECT_GT(inked(cog), int(0.25 * 64 * 64 * kScale * kScale)) << "the cog";
    EXPECT_EQ(inked({0, 0, 320, 400}), 0) << "white above the cog";
    EXPECT_EQ(inked({0, 400, 245, 480}), 0) << "white left of the cog";
}

TEST_F(MovieRender, TheStartScreenIsLimeWithABlackRunner) {
    player().advanceFrames(301);
    ASSERT_EQ(root().currentFrame(), 301);
    draw();
    for (rt::Point p : {rt::Point{12, 100}, rt::Point{300, 200}, rt::Point{300, 380}, rt::Point{20, 470}}) {
        Rgb c = at(p.x, p.y);
        EXPECT_NEAR(c.r, 0x9b, 2) << p.x << ", " << p.y;
        EXPECT_NEAR(c.g, 0xc4, 2) << p.x << ", " << p.y;
        EXPECT_NEAR(c.b, 0x45, 2) << p.x << ", " << p.y;
    }
    Rgb body = at(148, 206);
    EXPECT_LT(body.r + body.g + body.b, 10) << "the runner's body";
}

TEST_F(MovieRender, ThePlayScreenShowsTheRedBoardAndTheGreenPitch) {
    toPlayScreen();
    draw();
    for (rt::Point p : {rt::Point{30, 122}, rt::Point{300, 122}}) {
        Rgb c = at(p.x, p.y);
        EXPECT_GT(c.r, 120) << "board at " << p.x << ", " << p.y;
        EXPECT_GT(c.r, 2 * c.g) << "board at " << p.x << ", " << p.y;
        EXPECT_GT(c.r, 2 * c.b) << "board at " << p.x << ", " << p.y;
    }
    for (rt::Point p : {rt::Point{20, 300}, rt::Point{300, 250}, rt::Point{290, 340}}) {
        Rgb c = at(p.x, p.y);
        EXPECT_GT(c.g, 80) << "pitch at " << p.x << ", " << p.y;
        EXPECT_GT(c.g, c.r + 20) << "pitch at " << p.x << ", " << p.y;
        EXPECT_GT(c.g, c.b + 20) << "pitch at " << p.x << ", " << p.y;
    }
}

TEST_F(MovieRender, ThePowerBarIsBlueThenYellowThenRed) {
    toPlayScreen();
    ASSERT_TRUE(root().iconopotencia);
    struct Row {
        int frame;
        Rgb colour;
    };
    for (const Row& row : std::vector<Row>{{1, rt::channelsOf(0xff0000ffu)},
                                           {45, rt::channelsOf(0xffffff00u)},
                                           {100, rt::channelsOf(0xffff0000u)}}) {
        // gotoAndStop sets the bar's frame directly. Each frame is drawn and sampled at the same
        // point, within 8 per channel.
        root().iconopotencia->gotoAndStop(row.frame);
        draw();
        Rgb c = at(23.3, 447.85);
        EXPECT_NEAR(c.r, row.colour.r, 8) << "frame " << row.frame;
        EXPECT_NEAR(c.g, row.colour.g, 8) << "frame " << row.frame;
        EXPECT_NEAR(c.b, row.colour.b, 8) << "frame " << row.frame;
    }
}

}  // namespace
