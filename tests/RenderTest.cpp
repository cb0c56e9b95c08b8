// What the renderer draws of shapes, transforms, masks, bitmaps, morphs, buttons, filters and blends,
// and its screenshots. Text is in RenderTextTest.cpp, kept pictures in RenderCachingTest.cpp.

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/RenderProbe.h"

namespace {

using namespace render_probe;

// --- paints ---------------------------------------------------------------------------------------

TEST(RenderTest, FillsAndStrokesPaintTheirColoursWherePlaced) {
    Scene s;
    // Rects are given as xMin, yMin, xMax, yMax, so this one spans 10 to 50; 30 is inside and 55
    // just past it.
    s.rect(1, {10, 10, 50, 50}, solid(kRed));
    // The gradient runs from x 60 (black) to x 160 (white), matching the shape's own width, so x
    // 110 is half way, about 0x80.
    s.rect(2, {60, 10, 160, 50}, linear({60, 0}, {160, 0}, kBlack, kWhite));
    // The reflect and repeat gradients run 10 to 60 in shapes 150 wide. At x 72.5, 12.5 past the
    // end, reflect has gone back a quarter, giving 0.75 × 255 ≈ 0xbf, and repeat has started over
    // a quarter in, giving 0.25 × 255 ≈ 0x40.
    s.rect(3, {10, 60, 160, 80}, linear({10, 0}, {60, 0}, kBlack, kWhite, rt::SpreadMode::Reflect));
    s.rect(4, {10, 90, 160, 110}, linear({10, 0}, {60, 0}, kBlack, kWhite, rt::SpreadMode::Repeat));
    // The centre and focal point coincide at (60, 145), with radius 25. The point (32, 122) is
    // about 36 points away, past the circle, where the last stop, blue, holds.
    rt::Fill radial;
    radial.kind = rt::Fill::Kind::Radial;
    radial.center = radial.focal = {60, 145};
    radial.radius = 25;
    radial.stops = {{0, kRed}, {1, kBlue}};
    s.rect(5, {30, 120, 90, 170}, radial);

    // Two lines 10 wide, butt and square capped.
    rt::ShapeDef& lines = s.add<rt::ShapeDef>(6);
    lines.graphics.bounds = {100, 120, 200, 170};
    // Each pass adds a green stroke 10 wide on a path from x 110 to 190, butt capped at y 130 and
    // square capped at y 160. A butt cap ends at 190, so 193 is background, while a square cap
    // reaches 5 further, to 195. Half the width, 5, puts y 140 off the stroke.
    for (rt::LineCap cap : {rt::LineCap::Butt, rt::LineCap::Square}) {
        rt::Stroke stroke;
        stroke.width = 10;
        stroke.color = kGreen;
        stroke.cap = cap;
        lines.graphics.strokes.push_back(stroke);
        double y = cap == rt::LineCap::Butt ? 130 : 160;
        rt::Path p;
        // The path uses the stroke just pushed: index 0 for butt and 1 for square.
        p.stroke = int(lines.graphics.strokes.size()) - 1;
        p.commands = {{Op::Move, {110, y}}, {Op::Line, {190, y}}};
        lines.graphics.paths.push_back(p);
    }

    // A square with a square inside, drawn the same way round: even-odd leaves a hole, non-zero does not.
    for (bool evenOdd : {true, false}) {
        // The outer square spans x to x + 50, and the inner one x + 15 to x + 35 and y 135 to 155.
        // With x at 200, 205 is in the ring and 225 in the hole; with x at 260, 285 is the centre.
        double x = evenOdd ? 200 : 260;
        rt::ShapeDef& frame = s.add<rt::ShapeDef>(evenOdd ? 7 : 8);
        frame.graphics.bounds = {x, 120, x + 50, 170};
        frame.graphics.fills.push_back(solid(kYellow));
        rt::Path p = rectPath(x, 120, 50, 50);
        rt::Path inner = rectPath(x + 15, 135, 20, 20);
        // The inner square is appended to the outer one's commands, so both are subpaths of one
        // path and a single fill rule decides between them.
        p.commands.insert(p.commands.end(), inner.commands.begin(), inner.commands.end());
        p.evenOdd = evenOdd;
        frame.graphics.paths.push_back(p);
    }
    // Each shape goes at the depth of its id with default props, so the shapes' own coordinates
    // are stage points.
    for (int id = 1; id <= 8; ++id) s.place(id, id);

    // Every expectation is checked at scales 1, 2 and 3. Gradient points allow 8 per channel, and
    // the radial centre allows 16.
    Probe probe(s);
    expectColours(probe, {
                             {"background", {300, 400}, kBackground},
                             {"solid fill", {30, 30}, kRed},
                             {"beside the solid fill", {55, 30}, kBackground},
                             {"linear gradient start", {60.5, 30}, kBlack, 8},
                             {"linear gradient end", {159.5, 30}, kWhite, 8},
                             {"linear gradient middle", {110, 30}, 0xff808080, 8},
                             {"reflected gradient, a quarter back", {72.5, 70}, 0xffbfbfbf, 8},
                             {"repeated gradient, a quarter in", {72.5, 100}, 0xff404040, 8},
                             {"radial gradient centre", {60, 145}, kRed, 16},
                             {"radial gradient past its circle", {32, 122}, kBlue},
                             {"stroke", {150, 130}, kGreen},
                             {"beside the stroke", {150, 140}, kBackground},
                             {"past a butt cap", {193, 130}, kBackground},
                             {"past a square cap", {193, 160}, kGreen},
                             {"even-odd ring", {205, 145}, kYellow},
                             {"even-odd hole", {225, 145}, kBackground},
                             {"non-zero centre", {285, 145}, kYellow},
                         });
}

TEST(RenderTest, NothingIsDrawnOutsideTheStage) {
    Scene s;
    // The red shape reaches 50 points past every edge of the stage, so only clipping to the stage
    // keeps it out of the letterbox.
    s.rect(1, {-50, -50, 400, 600}, solid(kRed));
    s.place(1, 1);
    Probe probe(s);
    rt::Player& player = probe.player();
    // The shell letterboxes: a wider surface, the stage moved right by 20 pixels.
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 360, 480), cairo_surface_destroy);
    // draw receives the context with the translation already set and scale 1, so the stage it
    // clips to is the moved one, not the whole surface.
    cairo_t* cr = cairo_create(surface.get());
    cairo_translate(cr, 20, 0);
    render::Renderer renderer;
    renderer.draw(player.stage(), player.movie(), cr, 1);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    auto alphaAt = [&](int x, int y) {
        const unsigned char* row = cairo_image_surface_get_data(surface.get()) +
                                   std::size_t(y) * cairo_image_surface_get_stride(surface.get());
        // In cairo's ARGB32 format the top byte is alpha, and a new image surface starts all zero,
        // so a 0 means an untouched pixel.
        return reinterpret_cast<const std::uint32_t*>(row)[x] >> 24;
    };
    // x 10 lies in the 20-pixel band left of the stage, and x 350 lies past its right edge at 20 +
    // 320 = 340; x 30 is inside the stage.
    EXPECT_EQ(alphaAt(10, 100), 0u);
    EXPECT_EQ(alphaAt(350, 100), 0u);
    EXPECT_EQ(alphaAt(30, 100), 0xffu);
}

// The window has the renderer draw each frame into its own pixels and sends on only the rectangles the
// renderer reports: all of it the first time, then only where something changed.
TEST(RenderTest, UpdatingAPictureReportsOnlyWhereSomethingChanged) {
    Scene s;
    s.rect(1, {0, 0, 10, 10}, solid(kRed));
    s.rect(2, {0, 0, 10, 10}, solid(kBlue));
    s.place(1, 1, at(20, 20), "moving");
    // The moving square starts at 20 to 30. The still one covers 200 to 210 and 300 to 310, far
    // below anything the move touches.
    s.place(2, 2, at(200, 300), "still");
    Probe probe(s);
    rt::Player& player = probe.player();
    // A scale that leaves a sliver of the last column and row uncovered by the stage.
    const double scale = 1.53;
    // At 1.53 the stage is 489.6 by 734.4 pixels, which rounds up to 490 by 735, so the last
    // column and row are only partly stage.
    const int w = int(std::ceil(player.movie().width * scale)), h = int(std::ceil(player.movie().height * scale));
    ASSERT_GT(w, int(std::floor(player.movie().width * scale)));
    // Every pixel starts as 0x12345678, which none of the drawing here produces, so any pixel the
    // renderer leaves unwritten fails the checks.
    std::vector<std::uint32_t> pixels(std::size_t(w) * std::size_t(h), 0x12345678u);
    // The stride is w × 4 bytes: one 32-bit pixel per column, with no padding.
    const render::PixelBuffer picture{reinterpret_cast<unsigned char*>(pixels.data()), w, h, w * 4};
    auto px = [&](double x, double y) {
        // Stage points map to buffer pixels by truncating x × scale and y × scale.
        return pixels[std::size_t(y * scale) * std::size_t(w) + std::size_t(x * scale)];
    };
    render::Renderer renderer;
    using Repaint = render::Renderer::Repaint;
    auto update = [&](Repaint repaint) {
        return renderer.update(player.stage(), player.movie(), picture, scale, repaint);
    };

    // A whole repaint reports a single rectangle covering all w × h pixels.
    const auto whole = update(Repaint::Whole);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].width, w);
    EXPECT_EQ(whole[0].height, h);
    EXPECT_EQ(px(25, 25), kRed);
    // The partly covered last column must be painted with the background as well, not left at the
    // starting value.
    EXPECT_EQ(pixels[std::size_t(100) * std::size_t(w) + std::size_t(w - 1)], kBackground)
        << "the sliver the stage leaves uncovered";
    EXPECT_EQ(pixels.back(), kBackground);

    // What was just drawn is reported again over the next two frames (a child that holds still is laid
    // over from a kept picture from its second still frame on), then nothing.
    EXPECT_FALSE(update(Repaint::Changes).empty());
    EXPECT_FALSE(update(Repaint::Changes).empty());
    EXPECT_TRUE(update(Repaint::Changes).empty()) << "nothing changed";

    rt::DisplayObject* moving = probe.root().getChildByName("moving");
    ASSERT_NE(moving, nullptr);
    // The square jumps from 20 to 100, well clear of its old place, so the change covers two
    // separate areas.
    moving->setX(100);
    const auto changed = update(Repaint::Changes);
    EXPECT_EQ(px(25, 25), kBackground);
    EXPECT_EQ(px(105, 25), kRed);
    EXPECT_EQ(px(205, 305), kBlue);
    // The old and the new place, with a little slack, and nothing near the piece that stayed.
    long long area = 0;
    for (const render::PixelRect& r : changed) {
        area += (long long)r.width * r.height;
        // 300 × 1.53 = 459, so every reported rectangle must end above the still square's first
        // row.
        EXPECT_TRUE(r.bottom() < 300 * scale) << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
    // Each square is 15.3 pixels a side. Rounded up to 16 with 10 pixels of slack, the two places
    // give at most 2 × 26 × 26 = 1352 pixels; truncated to 15, they give at least 2 × 15 × 15 =
    // 450.
    EXPECT_LE(area, 2 * (long long)(std::ceil(10 * scale) + 10) * (long long)(std::ceil(10 * scale) + 10));
    EXPECT_GE(area, 2 * (long long)(10 * scale) * (long long)(10 * scale));
}

// --- transforms and colour ------------------------------------------------------------------------

TEST(RenderTest, MatricesAndColourTransformsApplyThroughTheTree) {
    Scene s;
    s.rect(1, {0, 0, 10, 10}, solid(kRed));
    s.rect(2, {0, 0, 20, 10}, solid(kGreen));
    s.rect(3, {0, 0, 10, 10}, solid(kBlack));
    s.rect(4, {0, 0, 10, 10}, solid(kWhite));
    // A sprite of one red square, itself shown three times larger.
    rt::TimelineDef& one = s.sprite(10);
    Scene::place(one, 1, 1);
    // The third argument of at scales by 3 here, so the red 10-point square of sprite 10 spans 20
    // to 50; 48 is inside and 53 past it.
    s.place(1, 10, at(20, 20, 3));
    // A quarter turn clockwise: (x, y) → (-y, x).
    s.place(2, 2, with(at(100, 20), [](rt::PlaceProps& p) {
                p.matrix.a = p.matrix.d = 0;
                p.matrix.b = 1;
                p.matrix.c = -1;
            }));
    // Black at half alpha over #336699 halves each background channel: 0x33 → 0x1a, 0x66 → 0x33
    // and 0x99 → 0x4d, which is halfBlack below.
    s.place(3, 3, with(at(150, 20, 2), [](rt::PlaceProps& p) { p.colorTransform.alphaMul = 0.5; }));
    // Two overlapping white squares faded together: the overlap is no brighter than the rest.
    rt::TimelineDef& pair = s.sprite(11);
    Scene::place(pair, 1, 4);
    Scene::place(pair, 2, 4, at(5, 0));
    // Scaled 2, the pair covers 200 to 220 and 210 to 230. Half of white over the background gives
    // (255 + 51) / 2 = 0x99, (255 + 102) / 2 ≈ 0xb3 and (255 + 153) / 2 = 0xcc, in the overlap as
    // well.
    s.place(4, 11, with(at(200, 20, 2), [](rt::PlaceProps& p) { p.colorTransform.alphaMul = 0.5; }));
    // Red turned green by multipliers and offsets.
    s.place(5, 1, with(at(20, 80, 2), [](rt::PlaceProps& p) {
                p.colorTransform.redMul = 0;
                p.colorTransform.greenAdd = 255;
            }));
    // A tint on a sprite of two squares: only blue stays.
    rt::TimelineDef& duo = s.sprite(12);
    Scene::place(duo, 1, 4);
    Scene::place(duo, 2, 3, at(10, 0));
    // Zeroing the red and green multipliers tints both squares: the white one at 80 to 100 becomes
    // pure blue, and the black one at 100 to 120 stays black.
    s.place(6, 12, with(at(80, 80, 2), [](rt::PlaceProps& p) {
                p.colorTransform.redMul = 0;
                p.colorTransform.greenMul = 0;
            }));
    // The invisible and zero-alpha copies of the red square, at 150 and 200, must leave the
    // background untouched.
    s.place(7, 1, with(at(150, 80, 2), [](rt::PlaceProps& p) { p.visible = false; }));
    s.place(8, 1, with(at(200, 80, 2), [](rt::PlaceProps& p) { p.colorTransform.alphaMul = 0; }));

    const rt::Argb halfBlack = 0xff1a334d;  // half of #336699
    const rt::Argb halfWhite = 0xff99b3cc;
    Probe probe(s);
    expectColours(probe, {
                             {"scaled sprite, far corner", {48, 48}, kRed},
                             {"past the scaled sprite", {53, 30}, kBackground},
                             {"turned shape", {95, 35}, kGreen},
                             {"where the unturned shape would be", {110, 25}, kBackground},
                             {"half alpha", {160, 30}, halfBlack, 2},
                             {"group alpha, one square", {204, 30}, halfWhite, 2},
                             {"group alpha, the overlap", {215, 30}, halfWhite, 2},
                             {"multiplied and offset", {30, 90}, kGreen},
                             {"tinted group, white part", {90, 90}, kBlue},
                             {"tinted group, black part", {110, 90}, kBlack},
                             {"invisible", {160, 90}, kBackground},
                             {"alpha zero", {210, 90}, kBackground},
                         });
}

// --- masks ----------------------------------------------------------------------------------------

TEST(RenderTest, AClipDepthMasksTheDepthsAboveItUpToThatDepth) {
    Scene s;
    s.rect(1, {0, 0, 10, 10}, solid(kWhite));
    s.rect(2, {0, 0, 100, 100}, solid(kGreen));
    s.rect(3, {70, 70, 90, 90}, solid(kYellow));
    // A mask of two separate squares: what shows is their union.
    rt::ShapeDef& twin = s.add<rt::ShapeDef>(4);
    twin.graphics.bounds = {20, 150, 80, 170};
    twin.graphics.fills.push_back(solid(kWhite));
    twin.graphics.paths = {rectPath(20, 150, 20, 20), rectPath(60, 150, 20, 20)};
    s.rect(5, {0, 140, 100, 180}, solid(kRed));

    // The white mask scaled 4 covers 20 to 60 and masks depths 2 and 3, so the green square shows
    // only there. The mask itself is never drawn, so (30, 30) is green, not white.
    s.place(1, 1, with(at(20, 20, 4), [](rt::PlaceProps& p) { p.clipDepth = 3; }));
    s.place(2, 2);
    s.place(4, 3);  // above the clip depth: not masked
    // The second mask is a single shape of two squares, 20 to 40 and 60 to 80 across at y 150 to
    // 170. It masks depth 11, the red band at 140 to 180, which shows through either square and
    // nowhere between.
    s.place(10, 4, with(rt::PlaceProps{}, [](rt::PlaceProps& p) { p.clipDepth = 11; }));
    s.place(11, 5);

    Probe probe(s);
    expectColours(probe, {
                             {"inside the mask", {40, 40}, kGreen},
                             {"outside the mask", {65, 40}, kBackground},
                             {"above the clip depth", {80, 80}, kYellow},
                             {"the mask itself is not drawn", {30, 30}, kGreen},
                             {"first square of a union mask", {30, 160}, kRed},
                             {"between the squares", {50, 160}, kBackground},
                             {"second square of a union mask", {70, 160}, kRed},
                         });
}

// --- bitmaps --------------------------------------------------------------------------------------

TEST(RenderTest, BitmapsWithoutArtShowAFramedGreyPlaceholder) {
    Scene s;
    rt::BitmapDef& bitmap = s.add<rt::BitmapDef>(1);
    // Scaled 0.5 at (10, 10), the 128-pixel bitmap covers 10 to 74, so 42 is its middle and 76
    // lies past it.
    bitmap.width = bitmap.height = 128;
    bitmap.source = "procedural:test";
    s.place(1, 1, at(10, 10, 0.5));
    // Bitmap fills of half size, tiled and clamped: the second tile's place shows a tile or the edge.
    for (bool repeat : {true, false}) {
        rt::Fill f;
        f.kind = rt::Fill::Kind::Bitmap;
        f.bitmap = 1;
        f.repeat = repeat;
        double y = repeat ? 100 : 200;
        // The fill's matrix puts the bitmap at (100, y) at half size, giving 64-point tiles. The
        // first spans 100 to 164 with its middle at 132, and the second 164 to 228 with its middle
        // at 196.
        f.bitmapMatrix = at(100, y, 0.5).matrix;
        // Without repeat, the fill beyond the first tile takes the picture's edge, so 196 shows
        // the frame colour instead of the light inside.
        s.rect(repeat ? 2 : 3, {100, y, 240, y + 64}, f);
        s.place(repeat ? 2 : 3, repeat ? 2 : 3);
    }
    // The frame sample at 10.2 sits right on the placeholder's left edge and is allowed 24 per
    // channel.
    const rt::Argb light = 0xffd9d9d9;
    const rt::Argb frame = 0xff999999;
    Probe probe(s);
    expectColours(probe, {
                             {"placeholder inside", {42, 42}, light, 2},
                             {"placeholder frame", {10.2, 42}, frame, 24},
                             {"past the placeholder", {76, 42}, kBackground},
                             {"bitmap fill, first tile", {132, 132}, light, 2},
                             {"bitmap fill, second tile", {196, 132}, light, 2},
                             {"clamped bitmap fill beyond the picture", {196, 232}, frame, 24},
                         });
}

// --- morphs ---------------------------------------------------------------------------------------

TEST(RenderTest, AMorphIsDrawnBlendedAtItsRatio) {
    Scene s;
    rt::MorphShapeDef& morph = s.add<rt::MorphShapeDef>(1);
    morph.start.bounds = {0, 0, 10, 10};
    morph.start.fills = {solid(kRed)};
    morph.start.paths = {rectPath(0, 0, 10, 10)};
    morph.end.bounds = {20, 0, 30, 10};
    morph.end.fills = {solid(kBlue)};
    morph.end.paths = {rectPath(20, 0, 10, 10)};
    // At ratio 0.5 the square lies half way between 0 to 10 and 20 to 30, at 10 to 20, and red
    // mixed with blue gives #800080. Scaled 2 from (100, 100) that is 120 to 140, while 110 and
    // 150, the end shapes' places, stay background.
    s.place(1, 1, with(at(100, 100, 2), [](rt::PlaceProps& p) { p.ratio = 0.5; }));
    Probe probe(s);
    expectColours(probe, {
                             {"half way", {130, 110}, 0xff800080, 2},
                             {"where it started", {110, 110}, kBackground},
                             {"where it ends", {150, 110}, kBackground},
                         });
}

// --- buttons --------------------------------------------------------------------------------------

TEST(RenderTest, AButtonShowsTheDrawingOfItsState) {
    Scene s;
    s.rect(1, {0, 0, 10, 10}, solid(kRed));
    s.rect(2, {0, 0, 10, 10}, solid(kGreen));
    s.rect(3, {0, 0, 10, 10}, solid(kBlue));
    rt::ButtonDef& button = s.add<rt::ButtonDef>(4);
    // The up drawing is also the hit area, so a press at the centre lands on the button; over and
    // down each have their own colour.
    button.records = {{rt::ButtonRecord::Up | rt::ButtonRecord::Hit, 1, 1, {}},
                      {rt::ButtonRecord::Over, 2, 2, {}},
                      {rt::ButtonRecord::Down, 3, 3, {}}};
    // Scaled 4 from (100, 100), the 10-point squares span 100 to 140, centred on (120, 120).
    s.place(1, 4, at(100, 100, 4));
    Probe probe(s);
    const rt::Point centre{120, 120};
    expectColours(probe, {{"up", centre, kRed}});
    probe.player().pointerDown(centre);
    expectColours(probe, {{"down", centre, kBlue}});
    // Releasing while still over the button leaves it in the over state, which is green.
    probe.player().pointerUp(centre);
    expectColours(probe, {{"over", centre, kGreen}});
}

// --- filters and blends ---------------------------------------------------------------------------

TEST(RenderTest, FiltersAndHardLightChangeTheGroupsPixels) {
    Scene s;
    s.rect(1, {0, 0, 40, 40}, solid(kWhite));
    s.rect(2, {0, 0, 20, 20}, solid(kRed));
    s.rect(3, {0, 0, 20, 20}, solid(0xff404040));
    // The white 40-point square spans 20 to 60. Blurring by 10 keeps its middle white, brings its
    // edge at x 20 to about half white over the background (0x99b3cc), and leaves x 13, 7 points
    // out, as background.
    s.place(1, 1, with(at(20, 20), [](rt::PlaceProps& p) {
                rt::Filter blur;
                blur.blurX = blur.blurY = 10;
                p.filters = {blur};
            }));
    s.place(2, 2, with(at(100, 20), [](rt::PlaceProps& p) {
                rt::Filter swap;  // red into green
                swap.kind = rt::Filter::Kind::ColorMatrix;
                // Each row of five weights (r, g, b, a, offset) gives one output channel. Red out
                // is 0, green out takes red in, and blue and alpha stay, so #ff0000 becomes
                // #00ff00.
                swap.matrix = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
                p.filters = {swap};
            }));
    // Hard light with a source below half multiplies the backdrop by twice the source. 2 × 0x40 /
    // 255 ≈ 0.5, so #336699 becomes about #1a334d.
    s.place(3, 3, with(at(150, 20), [](rt::PlaceProps& p) { p.blend = rt::BlendMode::HardLight; }));

    Probe probe(s);
    expectColours(probe, {
                             {"blurred, well inside", {40, 40}, kWhite, 2},
                             {"blurred edge, about half way", {20, 40}, 0xff99b3cc, 20},
                             {"beyond the blur's reach", {13, 40}, kBackground},
                             {"colour matrix", {110, 30}, kGreen},
                             // Dark grey hard light halves the backdrop.
                             {"hard light", {160, 30}, 0xff1a334d, 3},
                         });
}

// --- screenshots ----------------------------------------------------------------------------------

TEST(RenderTest, EncodePngHoldsTheStageAtTheScaleAndRefusesImpossibleSizes) {
    Scene s;
    s.rect(1, {0, 0, 10, 10}, solid(kRed));
    s.place(1, 1);
    Probe probe(s);
    std::vector<unsigned char> bytes;
    std::string error;
    // At scale 2 the 320 × 480 stage becomes a 640 × 960 PNG, which is read back through cairo
    // from memory.
    ASSERT_TRUE(render::encodePng(probe.player().stage(), probe.player().movie(), 2, bytes, error)) << error;
    // Reader hands cairo the encoded bytes in order and fails any read that asks for more than
    // remain.
    struct Reader {
        const std::vector<unsigned char>& bytes;
        std::size_t at = 0;
        static cairo_status_t read(void* closure, unsigned char* data, unsigned int length) {
            auto* self = static_cast<Reader*>(closure);
            // Subtracting first keeps the comparison from wrapping around: at only grows after
            // this check passes, so it never exceeds the size.
            if (self->bytes.size() - self->at < length) return CAIRO_STATUS_READ_ERROR;
            std::copy_n(self->bytes.begin() + std::ptrdiff_t(self->at), length, data);
            self->at += length;
            return CAIRO_STATUS_SUCCESS;
        }
    } reader{bytes};
    cairo_surface_t* png = cairo_image_surface_create_from_png_stream(&Reader::read, &reader);
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 640);
    EXPECT_EQ(cairo_image_surface_get_height(png), 960);
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(png));
    // Pixel (10, 10) lies within the red square's 0 to 20 pixels at scale 2. The stride is in
    // bytes, so it is divided by 4 to index 32-bit pixels.
    EXPECT_EQ(pixels[10 * cairo_image_surface_get_stride(png) / 4 + 10], kRed);
    cairo_surface_destroy(png);

    // Scales of zero, below zero, 60 (19 200 by 28 800 pixels) and NaN must each fail with an
    // error that speaks of pixels a side.
    for (double scale : {0.0, -1.0, 60.0, std::nan("")}) {
        error.clear();
        EXPECT_FALSE(render::encodePng(probe.player().stage(), probe.player().movie(), scale, bytes, error)) << scale;
        EXPECT_NE(error.find("pixels a side"), std::string::npos) << error;
    }
}

}  // namespace
