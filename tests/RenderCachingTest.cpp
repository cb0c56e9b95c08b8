// Pictures the renderer keeps between frames (instances cached as bitmaps, still children) show
// every later change, and a kept renderer draws what a fresh one draws.

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "render/cache/DrawingPictures.h"
#include "render/cache/PictureMemory.h"
#include "runtime/TextField.h"
#include "tests/RenderProbe.h"

namespace {

using namespace render_probe;

// --- pictures cached as bitmaps -------------------------------------------------------------------

TEST(RenderTest, ACachedInstanceFollowsMovesAndChangesOfItsContent) {
    // The square is the only child of sprite 10, and cacheAsBitmap is set on the sprite's instance
    // rather than on the square, so any change to either must reach the kept bitmap.
    Scene s;
    s.rect(1, {0, 0, 20, 20}, solid(kRed));
    rt::TimelineDef& inner = s.sprite(10);
    Scene::place(inner, 1, 1, {}, "square");
    // The 20-point square placed at (20, 20) spans 20 to 40 on the stage, so (30, 30) lies in its
    // middle.
    s.place(1, 10, with(at(20, 20), [](rt::PlaceProps& p) { p.cacheAsBitmap = true; }), "cached");
    Probe probe(s);
    rt::DisplayObject* cached = probe.root().getChildByName("cached");
    ASSERT_NE(cached, nullptr);
    auto* square = static_cast<rt::MovieClip*>(cached)->getChildByName("square");
    ASSERT_NE(square, nullptr);

    // expectColours draws at scales 1, 2 and 3 with the same renderer, so each later check also
    // runs after pictures were kept at another scale.
    expectColours(probe, {{"first drawing", {30, 30}, kRed}});
    // Moving the instance changes only where the kept bitmap is laid. The square now spans 100 to
    // 120, and its old spot at 30 must go back to the background.
    cached->setX(100);
    expectColours(probe, {{"moved", {110, 30}, kRed}, {"where it was", {30, 30}, kBackground}});
    rt::ColorTransform green;
    green.redMul = 0;
    green.greenAdd = 255;
    // The change is inside the cached instance. redMul 0 clears red and greenAdd 255 fills green,
    // so #ff0000 becomes #00ff00, where a stale bitmap would still show red.
    square->setColorTransform(green);
    expectColours(probe, {{"content changed", {110, 30}, kGreen}});
    rt::ColorTransform half;
    half.alphaMul = 0.5;
    // Half alpha on the instance blends green with #336699: red (0 + 51) / 2 ≈ 0x1a, green (255 +
    // 102) / 2 ≈ 0xb3 and blue (0 + 153) / 2 ≈ 0x4d, which gives 0xff1ab34d within 3.
    cached->setColorTransform(half);
    expectColours(probe, {{"faded", {110, 30}, 0xff1ab34d, 3}});
}

// A cached instance that changes every frame is drawn afresh every frame.
TEST(RenderTest, ACachedInstanceThatKeepsChangingShowsEveryChange) {
    Scene s;
    s.rect(1, {0, 0, 20, 20}, solid(kRed));
    rt::TimelineDef& inner = s.sprite(10);
    Scene::place(inner, 1, 1, {}, "square");
    s.place(1, 10, with(at(20, 20), [](rt::PlaceProps& p) { p.cacheAsBitmap = true; }), "cached");
    Probe probe(s);
    auto* cached = static_cast<rt::MovieClip*>(probe.root().getChildByName("cached"));
    rt::DisplayObject* square = cached->getChildByName("square");
    for (int frame = 0; frame < 6; ++frame) {
        // A default ColorTransform leaves the square red on even frames; odd frames turn it green,
        // as in the test above.
        rt::ColorTransform tint;
        const bool green = frame % 2 == 1;
        if (green) {
            tint.redMul = 0;
            tint.greenAdd = 255;
        }
        square->setColorTransform(tint);
        // The instance also moves one point a frame, so both its content and its place change
        // every frame. The square spans 20 + frame to 40 + frame, and 30 + frame is 10 points into
        // it.
        cached->setX(20 + frame);
        // Each frame is checked right after it is drawn, so a single skipped redraw would show the
        // previous frame's colour.
        probe.render(2);
        EXPECT_TRUE(closeTo(probe.at(30 + frame, 30), green ? kGreen : kRed, 3)) << "frame " << frame;
    }
}

// Children that hold still are kept as pictures; whatever changes later must still show, and what
// moves must leave nothing behind.
TEST(RenderTest, ChildrenKeptAsPicturesShowLaterChanges) {
    // Bottom covers 10 to 110, the mover 150 to 160 and top 200 to 220 across, so the mover runs
    // between the two still pieces without overlapping either.
    Scene s;
    s.rect(1, {0, 0, 100, 100}, solid(kRed));
    s.rect(2, {0, 0, 10, 10}, solid(kWhite));
    s.rect(3, {0, 0, 20, 20}, solid(kGreen));
    s.place(1, 1, at(10, 10), "bottom");
    s.place(2, 2, at(150, 10), "mover");
    s.place(3, 3, at(200, 10), "top");
    Probe probe(s);
    rt::DisplayObject& bottom = *probe.root().getChildByName("bottom");
    rt::DisplayObject& mover = *probe.root().getChildByName("mover");
    rt::DisplayObject& top = *probe.root().getChildByName("top");
    rt::ColorTransform blue;
    blue.redMul = 0;
    blue.blueAdd = 255;

    // Both passes share one renderer, so the pass at scale 2 starts with whatever was kept while
    // drawing at scale 1.
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        // Four frames with nothing changing give bottom and top time to be kept as pictures before
        // anything is checked.
        for (int i = 0; i < 4; ++i) probe.render(scale);
        EXPECT_TRUE(closeTo(probe.at(50, 50), kRed, 3));
        EXPECT_TRUE(closeTo(probe.at(210, 20), kGreen, 3));

        // The mover walks right a point a frame, between the still bottom and top.
        for (int step = 1; step <= 4; ++step) {
            // Step 1 puts the mover at 160 to 170. Then 165 must be white, and 155, which it
            // covered a frame earlier, must be background again.
            mover.setX(150 + 10 * step);
            probe.render(scale);
            EXPECT_TRUE(closeTo(probe.at(155 + 10 * step, 15), kWhite, 3)) << "step " << step;
            EXPECT_TRUE(closeTo(probe.at(155 + 10 * (step - 1), 15), kBackground, 3)) << "step " << step;
            EXPECT_TRUE(closeTo(probe.at(210, 20), kGreen, 3)) << "step " << step;
        }
        // Blue has redMul 0 and blueAdd 255, so bottom's #ff0000 becomes #0000ff and top's #00ff00
        // becomes #00ffff, the 0xff00ffff checked below.
        bottom.setColorTransform(blue);
        top.setColorTransform(blue);
        // The check runs over four frames, so the new colours must hold once the pieces are still
        // again and can be kept anew.
        for (int i = 0; i < 4; ++i) {
            probe.render(scale);
            EXPECT_TRUE(closeTo(probe.at(50, 50), kBlue, 3)) << "frame " << i;
            EXPECT_TRUE(closeTo(probe.at(210, 20), 0xff00ffff, 3)) << "frame " << i;
        }
        // Everything returns to its starting state so that the pass at scale 2 begins from the
        // same scene.
        bottom.setColorTransform({});
        top.setColorTransform({});
        mover.setX(150);
        probe.render(scale);
        EXPECT_TRUE(closeTo(probe.at(50, 50), kRed, 3));
    }
}

// A child that has held still for long is drawn ahead of changing children below it that do not overlap
// it; once one moves under it, the order of the display list holds again.
TEST(RenderTest, AStillChildStaysAboveAChildMovingUnderIt) {
    // The white mover is at depth 1, below the green top at depth 2. Both are 20 points square,
    // and top spans 200 to 220 across.
    Scene s;
    s.rect(1, {0, 0, 20, 20}, solid(kWhite));
    s.rect(2, {0, 0, 20, 20}, solid(kGreen));
    s.place(1, 1, at(10, 10), "mover");
    s.place(2, 2, at(200, 10), "top");
    Probe probe(s);
    rt::DisplayObject& mover = *probe.root().getChildByName("mover");
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        // The mover jiggles between x 10 and 11 for 40 frames, so it changes on every frame while
        // top holds still the whole time.
        for (int frame = 0; frame < 40; ++frame) {
            mover.setX(10 + frame % 2);
            probe.render(scale);
        }
        EXPECT_TRUE(closeTo(probe.at(205, 15), kGreen, 3));
        // At 190 and 195 the mover overlaps top's left part, so 205 stays green while 192 and 197
        // show white. At 200 it lies wholly under top, so 202 is green. At 120 it is clear of top,
        // and 122 is white.
        for (double x : {190.0, 195.0, 200.0, 120.0}) {
            mover.setX(x);
            probe.render(scale);
            EXPECT_TRUE(closeTo(probe.at(205, 15), kGreen, 3)) << "mover at " << x;
            EXPECT_TRUE(closeTo(probe.at(x + 2, 15), x < 200 ? kWhite : kGreen, 3)) << "mover at " << x;
        }
        // With the mover at 120, the stretch it covered at 190 to 200 in the steps before must be
        // background again.
        EXPECT_TRUE(closeTo(probe.at(192, 15), kBackground, 3));
        // The mover goes back to its first place for the next scale.
        mover.setX(10);
    }
}

// Whatever the renderer keeps from earlier frames, a frame looks as it does drawn from scratch.
TEST(RenderTest, AKeptRendererDrawsWhatAFreshOneDraws) {
    Scene s;
    s.add<rt::FontDef>(1).name = "Sans";
    s.rect(2, {0, 0, 320, 200}, linear({0, 0}, {0, 200}, kBlack, kWhite));
    s.rect(3, {0, 0, 40, 40}, solid(kRed));
    s.rect(4, {0, 0, 60, 60}, solid(kGreen));
    rt::TextFieldDef& field = s.add<rt::TextFieldDef>(5);
    field.bounds = {0, 0, 100, 30};
    field.format.font = 1;
    field.format.size = 18;
    field.text = "0";
    rt::TimelineDef& figure = s.sprite(10);
    Scene::place(figure, 1, 3);
    Scene::place(figure, 2, 4, at(20, 20), "part");
    s.place(1, 2);
    // The red square scaled 4 is a mask with clipDepth 3 over the green square at depth 3.
    s.place(2, 3, with(at(90, 90, 4), [](rt::PlaceProps& p) { p.clipDepth = 3; }), "mask");
    s.place(3, 4, at(100, 100, 2), "masked");
    // The figure sprite is cached as a bitmap, and its child "part" is moved at frame 45, which is
    // a change inside the kept bitmap.
    s.place(4, 10, with(at(10, 220), [](rt::PlaceProps& p) { p.cacheAsBitmap = true; }), "figure");
    // Depth 5 shows the red square blurred by 8 and blended with hard light over the gradient
    // backdrop.
    s.place(5, 3,
            with(at(150, 250),
                 [](rt::PlaceProps& p) {
                     rt::Filter blur;
                     blur.blurX = blur.blurY = 8;
                     p.filters = {blur};
                     p.blend = rt::BlendMode::HardLight;
                 }),
            "shadow");
    s.place(6, 5, at(200, 400), "score");
    s.place(7, 4, at(250, 300), "still");
    Probe kept(s);
    rt::MovieClip& root = kept.root();

    // Changes fall on different frames (every 3rd, 7th, 11th and 13th, plus 30 and 45), so most
    // frames change one piece while the rest hold still and can be kept.
    for (int frame = 0; frame < 60; ++frame) {
        SCOPED_TRACE(frame);
        if (frame % 3 == 0) root.getChildByName("figure")->setX(10 + frame);
        if (frame % 7 == 0) root.getChildByName("masked")->setY(100 + frame % 5);
        if (frame % 11 == 0) root.getChildByName("shadow")->setX(150 + frame % 4);
        if (frame % 13 == 0)
            static_cast<rt::TextField*>(root.getChildByName("score"))->setText(std::to_string(frame));
        if (frame == 30) {
            rt::ColorTransform half;
            half.alphaMul = 0.5;
            root.getChildByName("still")->setColorTransform(half);
        }
        if (frame == 45) {
            auto* part = static_cast<rt::MovieClip*>(root.getChildByName("figure"))->getChildByName("part");
            part->setX(25);
        }
        // Frames 0 to 39 draw at scale 1 and the rest at scale 2, so pictures kept at one scale
        // must not show at the other.
        const double scale = frame < 40 ? 1 : 2;
        kept.render(scale);
        // A new renderer each frame has nothing kept from earlier frames, so its drawing is the
        // reference.
        render::Renderer fresh;
        // The reference picture covers the 320 × 480 points that the loop below reads, at this
        // frame's scale.
        std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> picture(
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(320 * scale), int(480 * scale)),
            cairo_surface_destroy);
        fresh.draw(kept.player().stage(), kept.player().movie(), picture.get(), scale);
        cairo_surface_flush(picture.get());
        // Both pictures are compared as drawn, premultiplied, and only the worst channel
        // difference over the whole picture is kept.
        int worst = 0;
        for (int y = 0; y < 480 * scale; ++y)
            for (int x = 0; x < 320 * scale; ++x) {
                const unsigned char* row = cairo_image_surface_get_data(picture.get()) +
                                           std::size_t(y) * cairo_image_surface_get_stride(picture.get());
                const rt::Argb expected = reinterpret_cast<const std::uint32_t*>(row)[x];
                const rt::Argb actual = kept.raw(x, y);
                worst = std::max(worst, worstChannel(actual, expected));
            }
        EXPECT_LE(worst, 2);
    }
}

// Kept drawings beyond their budget: a kick's poses come round in a loop larger than it, so the ones
// shown least often go, not the ones shown longest ago (which would go just before they come round).
TEST(RenderTest, BeyondTheBudgetTheDrawingShownLeastOftenGoesFirst) {
    Scene s;
    s.rect(1, {0, 0, 10, 10}, solid(kRed));
    s.rect(2, {0, 0, 10, 10}, solid(kGreen));
    s.rect(3, {0, 0, 10, 10}, solid(kWhite));
    s.place(1, 1, at(0, 0), "often");
    s.place(2, 2, at(20, 0), "once");
    s.place(3, 3, at(40, 0), "latest");
    Probe probe(s);
    // DrawingPictures is driven directly here, without a renderer, so each call to find is one
    // showing of a drawing.
    render::PictureMemory memory;
    render::DrawingPictures pictures(memory);
    constexpr int kSide = 10;
    // Room for two pictures of kSide × kSide.
    pictures.setBudget(2 * std::size_t(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, kSide)) * kSide);
    std::map<std::string, int> painted;
    // show asks for one child's drawing at the identity matrix over a 10 × 10 pixel rectangle. The
    // paint callback runs only when no kept picture serves, so painted counts the misses, and
    // endFrame closes one frame per showing.
    auto show = [&](const char* name) {
        const rt::DisplayObject& o = *probe.root().getChildByName(name);
        cairo_matrix_t m;
        cairo_matrix_init_identity(&m);
        auto placed = pictures.find(
            o, m, probe.player().stage(), false, [] { return render::PixelRect{0, 0, kSide, kSide}; },
            [&](cairo_surface_t*, const render::PixelRect&) { ++painted[name]; });
        EXPECT_TRUE(placed) << name;
        pictures.endFrame();
    };
    // often is painted on its first showing and taken from memory on the other three.
    for (int frame = 0; frame < 4; ++frame) show("often");
    show("once");
    show("latest");  // three pictures: one must go
    // A least recently used rule would have dropped often, the one shown longest ago, and painted
    // it a second time here. Dropping the least often shown drops once instead, which is why
    // once's count reaches 2 below.
    show("often");
    show("once");
    EXPECT_EQ(painted["often"], 1);
    EXPECT_EQ(painted["once"], 2);
    EXPECT_EQ(painted["latest"], 1);
}

}  // namespace
