// Render probes: tiny movies built in code, drawn at several scales, checked pixel by pixel at stage
// points whose colour is known.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/Renderer.h"
#include "render/TextLayout.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Player.h"
#include "runtime/Random.h"
#include "runtime/SoundOutput.h"
#include "runtime/TextField.h"
#include "tests/DefinitionBuilders.h"

namespace {

using Op = rt::PathCommand::Op;
using testing_support::at;
using testing_support::rectPath;
using testing_support::solid;
using testing_support::with;

// cairo and fontconfig keep font caches for the whole process, which the leak checker would report.
class ReleaseFontCaches : public ::testing::Environment {
public:
    void TearDown() override { render::releaseProcessCaches(); }
};
[[maybe_unused]] const ::testing::Environment* const kReleaseFontCaches =
    ::testing::AddGlobalTestEnvironment(new ReleaseFontCaches);

constexpr rt::Argb kBackground = 0xff336699;
constexpr rt::Argb kRed = 0xffff0000;
constexpr rt::Argb kGreen = 0xff00ff00;
constexpr rt::Argb kBlue = 0xff0000ff;
constexpr rt::Argb kBlack = 0xff000000;
constexpr rt::Argb kWhite = 0xffffffff;
constexpr rt::Argb kYellow = 0xffffff00;
constexpr double kScales[] = {1, 2, 3};

std::string hex(rt::Argb c) {
    char text[16];
    std::snprintf(text, sizeof text, "#%08x", unsigned(c));
    return text;
}

int channel(rt::Argb c, int shift) { return int((c >> shift) & 0xff); }

::testing::AssertionResult closeTo(rt::Argb actual, rt::Argb expected, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(channel(actual, shift) - channel(expected, shift)) > tolerance)
            return ::testing::AssertionFailure()
                   << hex(actual) << " is not " << hex(expected) << " (±" << tolerance << ")";
    return ::testing::AssertionSuccess();
}

rt::Fill linear(rt::Point from, rt::Point to, rt::Argb a, rt::Argb b,
                rt::SpreadMode spread = rt::SpreadMode::Pad) {
    rt::Fill f;
    f.kind = rt::Fill::Kind::Linear;
    f.from = from;
    f.to = to;
    f.stops = {{0, a}, {1, b}};
    f.spread = spread;
    return f;
}

// A movie of one root frame (unless a test adds more) on a #336699 stage, and a player over it.
class Scene {
public:
    Scene() {
        movie_->background = kBackground;
        movie_->root.frames.resize(1);
    }

    template <typename Def>
    Def& add(int id) {
        auto def = std::make_unique<Def>(id);
        Def& ref = *def;
        movie_->dictionary[id] = std::move(def);
        return ref;
    }

    // A shape of one rectangle with one fill.
    rt::ShapeDef& rect(int id, rt::Rect r, rt::Fill fill) {
        rt::ShapeDef& s = add<rt::ShapeDef>(id);
        s.graphics.bounds = r;
        s.graphics.fills.push_back(std::move(fill));
        s.graphics.paths.push_back(rectPath(r.xMin, r.yMin, r.width(), r.height()));
        return s;
    }

    rt::TimelineDef& sprite(int id) {
        auto& s = add<rt::SpriteDef>(id);
        s.timeline.frames.resize(1);
        return s.timeline;
    }

    rt::TimelineDef& root() { return movie_->root; }

    static void place(rt::TimelineDef& t, int depth, int character, rt::PlaceProps props = {},
                      const std::string& name = {}) {
        t.frames[0].tags.push_back({rt::FrameTag::Op::Place, depth, character, name, props});
    }
    void place(int depth, int character, rt::PlaceProps props = {}, const std::string& name = {}) {
        place(movie_->root, depth, character, props, name);
    }

    std::unique_ptr<rt::MovieDef> build() { return std::move(movie_); }

private:
    std::unique_ptr<rt::MovieDef> movie_ = std::make_unique<rt::MovieDef>();
};

// Plays a scene and reads back what the renderer drew.
class Probe {
public:
    explicit Probe(Scene& scene) : movie_(scene.build()), player_(*movie_, classes_, random_, sound_) {
        player_.setErrorReporter([](const std::string& message) { ADD_FAILURE() << message; });
        player_.start();
    }

    rt::Player& player() { return player_; }
    rt::MovieClip& root() { return *player_.root(); }

    void render(double scale) {
        scale_ = scale;
        int w = int(std::ceil(movie_->width * scale));
        int h = int(std::ceil(movie_->height * scale));
        surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
        renderer_.draw(player_.stage(), *movie_, surface_.get(), scale);
        cairo_surface_flush(surface_.get());
    }

    // The straight colour of the device pixel under a stage point.
    rt::Argb at(double x, double y) const {
        return pixel(int(std::floor(x * scale_)), int(std::floor(y * scale_)));
    }

    // How many device pixels inside a box of stage points differ from the background.
    int ink(rt::Rect box) const {
        int count = 0;
        for (int y = int(box.yMin * scale_); y < int(box.yMax * scale_); ++y)
            for (int x = int(box.xMin * scale_); x < int(box.xMax * scale_); ++x)
                if (!closeTo(pixel(x, y), kBackground, 40)) ++count;
        return count;
    }

    // The stage row (in points) of the lowest inked pixel inside a box, or -1.
    double lowestInk(rt::Rect box) const {
        for (int y = int(box.yMax * scale_) - 1; y >= int(box.yMin * scale_); --y)
            for (int x = int(box.xMin * scale_); x < int(box.xMax * scale_); ++x)
                if (!closeTo(pixel(x, y), kBackground, 100)) return (y + 1) / scale_;
        return -1;
    }

    // The centre of the ink inside a box of stage points, in device pixels, each pixel weighed by how
    // far its colour is from the background's.
    rt::Point inkCentre(rt::Rect box) const {
        double sum = 0, sx = 0, sy = 0;
        for (int y = int(box.yMin * scale_); y < int(box.yMax * scale_); ++y)
            for (int x = int(box.xMin * scale_); x < int(box.xMax * scale_); ++x) {
                rt::Argb p = pixel(x, y);
                double weight = 0;
                for (int shift = 0; shift < 24; shift += 8)
                    weight += std::abs(channel(p, shift) - channel(kBackground, shift));
                sum += weight;
                sx += weight * (x + 0.5);
                sy += weight * (y + 0.5);
            }
        return sum > 0 ? rt::Point{sx / sum, sy / sum} : rt::Point{-1, -1};
    }

    // The premultiplied device pixel as drawn.
    rt::Argb raw(int x, int y) const {
        cairo_surface_t* s = surface_.get();
        const auto* row =
            cairo_image_surface_get_data(s) + std::size_t(y) * cairo_image_surface_get_stride(s);
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    }

private:
    rt::Argb pixel(int x, int y) const {
        cairo_surface_t* s = surface_.get();
        if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(s) || y >= cairo_image_surface_get_height(s))
            return 0;
        const auto* row =
            cairo_image_surface_get_data(s) + std::size_t(y) * cairo_image_surface_get_stride(s);
        std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
        unsigned a = p >> 24;
        if (a == 0) return 0;
        auto unmul = [&](int shift) { return std::uint32_t(std::lround(((p >> shift) & 0xff) * 255.0 / a)); };
        return (a << 24) | (unmul(16) << 16) | (unmul(8) << 8) | unmul(0);
    }

    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };

    std::unique_ptr<rt::MovieDef> movie_;
    rt::ClassRegistry classes_;
    rt::SeededRandom random_{1};
    rt::SilentSoundOutput sound_;
    rt::Player player_;
    render::Renderer renderer_;
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
    double scale_ = 1;
};

struct Expect {
    const char* what;
    rt::Point point;
    rt::Argb colour;
    int tolerance = 3;
};

void expectColours(Probe& probe, const std::vector<Expect>& table) {
    for (double scale : kScales) {
        probe.render(scale);
        for (const Expect& e : table)
            EXPECT_TRUE(closeTo(probe.at(e.point.x, e.point.y), e.colour, e.tolerance))
                << e.what << " at (" << e.point.x << ", " << e.point.y << "), scale " << scale;
    }
}

// --- paints ---------------------------------------------------------------------------------------

TEST(RenderTest, FillsAndStrokesPaintTheirColoursWherePlaced) {
    Scene s;
    s.rect(1, {10, 10, 50, 50}, solid(kRed));
    s.rect(2, {60, 10, 160, 50}, linear({60, 0}, {160, 0}, kBlack, kWhite));
    s.rect(3, {10, 60, 160, 80}, linear({10, 0}, {60, 0}, kBlack, kWhite, rt::SpreadMode::Reflect));
    s.rect(4, {10, 90, 160, 110}, linear({10, 0}, {60, 0}, kBlack, kWhite, rt::SpreadMode::Repeat));
    rt::Fill radial;
    radial.kind = rt::Fill::Kind::Radial;
    radial.center = radial.focal = {60, 145};
    radial.radius = 25;
    radial.stops = {{0, kRed}, {1, kBlue}};
    s.rect(5, {30, 120, 90, 170}, radial);

    // Two lines 10 wide, butt and square capped.
    rt::ShapeDef& lines = s.add<rt::ShapeDef>(6);
    lines.graphics.bounds = {100, 120, 200, 170};
    for (rt::LineCap cap : {rt::LineCap::Butt, rt::LineCap::Square}) {
        rt::Stroke stroke;
        stroke.width = 10;
        stroke.color = kGreen;
        stroke.cap = cap;
        lines.graphics.strokes.push_back(stroke);
        double y = cap == rt::LineCap::Butt ? 130 : 160;
        rt::Path p;
        p.stroke = int(lines.graphics.strokes.size()) - 1;
        p.commands = {{Op::Move, {110, y}}, {Op::Line, {190, y}}};
        lines.graphics.paths.push_back(p);
    }

    // A square with a square inside, drawn the same way round: even-odd leaves a hole, non-zero does not.
    for (bool evenOdd : {true, false}) {
        double x = evenOdd ? 200 : 260;
        rt::ShapeDef& frame = s.add<rt::ShapeDef>(evenOdd ? 7 : 8);
        frame.graphics.bounds = {x, 120, x + 50, 170};
        frame.graphics.fills.push_back(solid(kYellow));
        rt::Path p = rectPath(x, 120, 50, 50);
        rt::Path inner = rectPath(x + 15, 135, 20, 20);
        p.commands.insert(p.commands.end(), inner.commands.begin(), inner.commands.end());
        p.evenOdd = evenOdd;
        frame.graphics.paths.push_back(p);
    }
    for (int id = 1; id <= 8; ++id) s.place(id, id);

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
    s.rect(1, {-50, -50, 400, 600}, solid(kRed));
    s.place(1, 1);
    Probe probe(s);
    rt::Player& player = probe.player();
    // The shell letterboxes: a wider surface, the stage moved right by 20 pixels.
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 360, 480), cairo_surface_destroy);
    cairo_t* cr = cairo_create(surface.get());
    cairo_translate(cr, 20, 0);
    render::Renderer renderer;
    renderer.draw(player.stage(), player.movie(), cr, 1);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    auto alphaAt = [&](int x, int y) {
        const unsigned char* row = cairo_image_surface_get_data(surface.get()) +
                                   std::size_t(y) * cairo_image_surface_get_stride(surface.get());
        return reinterpret_cast<const std::uint32_t*>(row)[x] >> 24;
    };
    EXPECT_EQ(alphaAt(10, 100), 0u);
    EXPECT_EQ(alphaAt(350, 100), 0u);
    EXPECT_EQ(alphaAt(30, 100), 0xffu);
}

// The window keeps its picture and has the renderer bring it up to date: whole the first time, then
// only where something changed, and it sends only those rectangles on.
TEST(RenderTest, UpdatingAKeptPictureRedrawsOnlyWhereSomethingChanged) {
    Scene s;
    s.rect(1, {0, 0, 10, 10}, solid(kRed));
    s.rect(2, {0, 0, 10, 10}, solid(kBlue));
    s.place(1, 1, at(20, 20), "moving");
    s.place(2, 2, at(200, 300), "still");
    Probe probe(s);
    rt::Player& player = probe.player();
    // A scale that leaves a sliver of the last column and row uncovered by the stage.
    const double scale = 1.53;
    const int w = int(std::ceil(player.movie().width * scale)), h = int(std::ceil(player.movie().height * scale));
    ASSERT_GT(w, int(std::floor(player.movie().width * scale)));
    std::vector<std::uint32_t> pixels(std::size_t(w) * std::size_t(h), 0x12345678u);
    const render::PixelBuffer picture{reinterpret_cast<unsigned char*>(pixels.data()), w, h, w * 4};
    auto px = [&](double x, double y) {
        return pixels[std::size_t(y * scale) * std::size_t(w) + std::size_t(x * scale)];
    };
    render::Renderer renderer;
    using Repaint = render::Renderer::Repaint;
    auto update = [&](Repaint repaint) {
        return renderer.update(player.stage(), player.movie(), picture, scale, repaint);
    };

    const auto whole = update(Repaint::Whole);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].width, w);
    EXPECT_EQ(whole[0].height, h);
    EXPECT_EQ(px(25, 25), kRed);
    EXPECT_EQ(pixels[std::size_t(100) * std::size_t(w) + std::size_t(w - 1)], kBackground)
        << "the sliver the stage leaves uncovered";
    EXPECT_EQ(pixels.back(), kBackground);

    // What was just drawn is drawn again over the next two frames (a child that holds still is laid
    // over from a kept picture from its second still frame on), then nothing.
    EXPECT_FALSE(update(Repaint::Changes).empty());
    EXPECT_FALSE(update(Repaint::Changes).empty());
    EXPECT_TRUE(update(Repaint::Changes).empty()) << "nothing changed";

    rt::DisplayObject* moving = probe.root().getChildByName("moving");
    ASSERT_NE(moving, nullptr);
    moving->setX(100);
    const auto changed = update(Repaint::Changes);
    EXPECT_EQ(px(25, 25), kBackground);
    EXPECT_EQ(px(105, 25), kRed);
    EXPECT_EQ(px(205, 305), kBlue);
    // The old and the new place, with a little slack, and nothing near the piece that stayed.
    long long area = 0;
    for (const render::PixelRect& r : changed) {
        area += (long long)r.width * r.height;
        EXPECT_TRUE(r.bottom() < 300 * scale) << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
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
    s.place(1, 10, at(20, 20, 3));
    // A quarter turn clockwise: (x, y) → (-y, x).
    s.place(2, 2, with(at(100, 20), [](rt::PlaceProps& p) {
                p.matrix.a = p.matrix.d = 0;
                p.matrix.b = 1;
                p.matrix.c = -1;
            }));
    s.place(3, 3, with(at(150, 20, 2), [](rt::PlaceProps& p) { p.colorTransform.alphaMul = 0.5; }));
    // Two overlapping white squares faded together: the overlap is no brighter than the rest.
    rt::TimelineDef& pair = s.sprite(11);
    Scene::place(pair, 1, 4);
    Scene::place(pair, 2, 4, at(5, 0));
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
    s.place(6, 12, with(at(80, 80, 2), [](rt::PlaceProps& p) {
                p.colorTransform.redMul = 0;
                p.colorTransform.greenMul = 0;
            }));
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

    s.place(1, 1, with(at(20, 20, 4), [](rt::PlaceProps& p) { p.clipDepth = 3; }));
    s.place(2, 2);
    s.place(4, 3);  // above the clip depth: not masked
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
        f.bitmapMatrix = at(100, y, 0.5).matrix;
        s.rect(repeat ? 2 : 3, {100, y, 240, y + 64}, f);
        s.place(repeat ? 2 : 3, repeat ? 2 : 3);
    }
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
    button.records = {{rt::ButtonRecord::Up | rt::ButtonRecord::Hit, 1, 1, {}},
                      {rt::ButtonRecord::Over, 2, 2, {}},
                      {rt::ButtonRecord::Down, 3, 3, {}}};
    s.place(1, 4, at(100, 100, 4));
    Probe probe(s);
    const rt::Point centre{120, 120};
    expectColours(probe, {{"up", centre, kRed}});
    probe.player().pointerDown(centre);
    expectColours(probe, {{"down", centre, kBlue}});
    probe.player().pointerUp(centre);
    expectColours(probe, {{"over", centre, kGreen}});
}

// --- text -----------------------------------------------------------------------------------------

struct FieldCase {
    const char* what;
    const char* text;
    rt::TextAlign align = rt::TextAlign::Left;
    bool wordWrap = false;
    rt::GridFit gridFit = rt::GridFit::Subpixel;
    double nudge = 0;  // points right and down from the field's usual place
};

// A 20-point black field in a 160 × 60 box at (40, 100), in the font's fallback face.
Probe& fieldProbe(std::unique_ptr<Probe>& holder, const FieldCase& c,
                  std::optional<rt::FontLayout> layout = std::nullopt) {
    Scene s;
    rt::FontDef& font = s.add<rt::FontDef>(1);
    font.name = "Sans";
    font.layout = layout;
    rt::TextFieldDef& field = s.add<rt::TextFieldDef>(2);
    field.bounds = {0, 0, 160, 60};
    field.format.font = 1;
    field.format.size = 20;
    field.format.color = kBlack;
    field.format.align = c.align;
    field.wordWrap = c.wordWrap;
    field.multiline = true;
    field.text = c.text;
    field.gridFit = c.gridFit;
    s.place(1, 2, at(40 + c.nudge, 100 + c.nudge), "field");
    holder = std::make_unique<Probe>(s);
    return *holder;
}

constexpr rt::Rect kBox{40, 100, 200, 160};

TEST(RenderTest, ATextFieldInksInsideItsBoxOnly) {
    std::unique_ptr<Probe> holder;
    // Far too long for the box: what does not fit is cut at the box's edges.
    Probe& probe = fieldProbe(holder, {"long", "WWWWWWWWWWWWWWWW\nWWWWWWWWWWWWWWWW\nWWWWWWWWWWWWWWWW"});
    for (double scale : kScales) {
        SCOPED_TRACE(scale);
        probe.render(scale);
        EXPECT_GT(probe.ink(kBox), 0);
        EXPECT_EQ(probe.ink({0, 0, 320, kBox.yMin}), 0);
        EXPECT_EQ(probe.ink({0, kBox.yMax, 320, 480}), 0);
        EXPECT_EQ(probe.ink({0, 0, kBox.xMin, 480}), 0);
        EXPECT_EQ(probe.ink({kBox.xMax, 0, 320, 480}), 0);
    }
}

TEST(RenderTest, TextFieldLinesAlignAndWrapInTheBox) {
    struct Case {
        FieldCase field;
        std::vector<rt::Rect> inked;
        std::vector<rt::Rect> blank;
    };
    const double mid = (kBox.xMin + kBox.xMax) / 2;
    const rt::Rect firstLine{kBox.xMin, kBox.yMin, kBox.xMax, kBox.yMin + 26};
    const rt::Rect secondLine{kBox.xMin, kBox.yMin + 28, kBox.xMax, kBox.yMax};
    const Case cases[] = {
        {{"left", "Hi"}, {{kBox.xMin, kBox.yMin, mid, kBox.yMax}}, {{mid, kBox.yMin, kBox.xMax, kBox.yMax}}},
        {{"right", "Hi", rt::TextAlign::Right},
         {{mid, kBox.yMin, kBox.xMax, kBox.yMax}},
         {{kBox.xMin, kBox.yMin, mid, kBox.yMax}}},
        {{"centre", "Hi", rt::TextAlign::Center},
         {{mid - 20, kBox.yMin, mid + 20, kBox.yMax}},
         {{kBox.xMin, kBox.yMin, mid - 20, kBox.yMax}, {mid + 20, kBox.yMin, kBox.xMax, kBox.yMax}}},
        {{"one line", "Hi"}, {firstLine}, {secondLine}},
        {{"new paragraph", "Hi\nHo"}, {firstLine, secondLine}, {}},
        {{"wrapped", "ab cd ef gh ij kl mn op", rt::TextAlign::Left, true}, {firstLine, secondLine}, {}},
        {{"unwrapped", "ab cd ef gh ij kl mn op"}, {firstLine}, {secondLine}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.what);
        std::unique_ptr<Probe> holder;
        Probe& probe = fieldProbe(holder, c.field);
        for (double scale : {1.0, 2.0}) {
            SCOPED_TRACE(scale);
            probe.render(scale);
            for (const rt::Rect& r : c.inked) EXPECT_GT(probe.ink(r), 0);
            for (const rt::Rect& r : c.blank) EXPECT_EQ(probe.ink(r), 0);
        }
    }
}

// The first baseline sits the ascent below the top of the text area (the box less its gutter): a
// capital's foot is there. The ascent is the font file's, or the font's own layout where it has one.
TEST(RenderTest, TheFirstBaselineIsTheAscentBelowTheTextAreaTop) {
    cairo_font_face_t* face =
        cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, 20, 20);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_scaled_font_t* font = cairo_scaled_font_create(face, &size, &identity, options);
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(font, &extents);
    cairo_scaled_font_destroy(font);
    cairo_font_options_destroy(options);
    cairo_font_face_destroy(face);

    struct Case {
        const char* what;
        std::optional<rt::FontLayout> layout;
        double ascent;  // points
    };
    const Case cases[] = {
        {"the file's ascent", std::nullopt, extents.ascent},
        {"the font's own layout", rt::FontLayout{1.5, 0.2, 0}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Probe> holder;
        Probe& probe = fieldProbe(holder, {"capital", "H"}, c.layout);
        for (double scale : {1.0, 2.0}) {
            probe.render(scale);
            EXPECT_NEAR(probe.lowestInk(kBox), kBox.yMin + render::kFieldGutter + c.ascent, 1.5)
                << "scale " << scale;
        }
    }
}

// Lines step by the font's ascent + descent + leading plus the field's leading.
TEST(RenderTest, LinesStepByTheFontsLayoutAndTheFieldsLeading) {
    std::unique_ptr<Probe> holder;
    // 20 points × (1 + 0.25 + 0.25) + 2 = 32 points from one baseline to the next.
    Probe& probe = fieldProbe(holder, {"two lines", "H\nH"}, rt::FontLayout{1, 0.25, 0.25});
    for (double scale : {1.0, 2.0}) {
        probe.render(scale);
        const double firstBaseline = kBox.yMin + render::kFieldGutter + 20;
        EXPECT_NEAR(probe.lowestInk({kBox.xMin, kBox.yMin, kBox.xMax, firstBaseline + 5}), firstBaseline, 1.5)
            << "scale " << scale;
        EXPECT_NEAR(probe.lowestInk(kBox), firstBaseline + 32, 1.5) << "scale " << scale;
    }
}

// A grid-fitted field puts its glyphs on whole pixels wherever the field stands, so its ink moves by
// whole pixels only; a sub-pixel field's ink follows the field by fractions of a pixel.
TEST(RenderTest, GridFittedFieldsLandOnWholePixelsAndSubpixelOnesFollowFractions) {
    const rt::Rect around{kBox.xMin - 2, kBox.yMin - 2, kBox.xMax + 2, kBox.yMax + 2};
    for (rt::GridFit fit : {rt::GridFit::Pixel, rt::GridFit::Subpixel}) {
        const bool pixel = fit == rt::GridFit::Pixel;
        SCOPED_TRACE(pixel ? "grid-fitted" : "sub-pixel");
        std::optional<rt::Point> start;
        for (double nudge : {0.0, 0.25, 0.5, 0.75}) {
            SCOPED_TRACE(nudge);
            std::unique_ptr<Probe> holder;
            Probe& probe = fieldProbe(holder, {"one glyph", "H", rt::TextAlign::Left, false, fit, nudge});
            probe.render(1);
            const rt::Point centre = probe.inkCentre(around);
            ASSERT_GT(centre.x, 0);
            if (!start) start = centre;
            const double dx = centre.x - start->x, dy = centre.y - start->y;
            if (pixel) {
                EXPECT_NEAR(dx, std::round(dx), 0.02);
                EXPECT_NEAR(dy, std::round(dy), 0.02);
            } else {
                EXPECT_NEAR(dx, nudge, 0.06);
                EXPECT_NEAR(dy, nudge, 0.06);
            }
        }
    }
}

TEST(RenderTest, ATextFieldShowsTheTextAScriptSets) {
    std::unique_ptr<Probe> holder;
    Probe& probe = fieldProbe(holder, {"empty", ""});
    probe.render(1);
    EXPECT_EQ(probe.ink(kBox), 0);
    auto* field = dynamic_cast<rt::TextField*>(probe.root().getChildByName("field"));
    ASSERT_NE(field, nullptr);
    field->setText("Gol");
    probe.render(1);
    EXPECT_GT(probe.ink(kBox), 0);
}

TEST(RenderTest, StaticTextRunsStartAtTheirBaseline) {
    Scene s;
    s.add<rt::FontDef>(1).name = "Sans";
    rt::StaticTextDef& text = s.add<rt::StaticTextDef>(2);
    text.bounds = {0, 0, 60, 30};
    rt::TextRun run;
    run.format.font = 1;
    run.format.size = 20;
    run.format.color = kWhite;
    run.origin = {0, 25};
    run.text = "Hi";
    text.runs = {run};
    s.place(1, 2, at(50, 50));
    Probe probe(s);
    for (double scale : {1.0, 2.0}) {
        probe.render(scale);
        EXPECT_GT(probe.ink({50, 50, 110, 76}), 0) << "scale " << scale;
        EXPECT_EQ(probe.ink({0, 0, 320, 48}), 0) << "scale " << scale;
        EXPECT_EQ(probe.ink({0, 77, 320, 480}), 0) << "scale " << scale;
    }
}

// --- filters and blends ---------------------------------------------------------------------------

TEST(RenderTest, FiltersAndHardLightChangeTheGroupsPixels) {
    Scene s;
    s.rect(1, {0, 0, 40, 40}, solid(kWhite));
    s.rect(2, {0, 0, 20, 20}, solid(kRed));
    s.rect(3, {0, 0, 20, 20}, solid(0xff404040));
    s.place(1, 1, with(at(20, 20), [](rt::PlaceProps& p) {
                rt::Filter blur;
                blur.blurX = blur.blurY = 10;
                p.filters = {blur};
            }));
    s.place(2, 2, with(at(100, 20), [](rt::PlaceProps& p) {
                rt::Filter swap;  // red into green
                swap.kind = rt::Filter::Kind::ColorMatrix;
                swap.matrix = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
                p.filters = {swap};
            }));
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

// --- pictures cached as bitmaps -------------------------------------------------------------------

TEST(RenderTest, ACachedInstanceFollowsMovesAndChangesOfItsContent) {
    Scene s;
    s.rect(1, {0, 0, 20, 20}, solid(kRed));
    rt::TimelineDef& inner = s.sprite(10);
    Scene::place(inner, 1, 1, {}, "square");
    s.place(1, 10, with(at(20, 20), [](rt::PlaceProps& p) { p.cacheAsBitmap = true; }), "cached");
    Probe probe(s);
    rt::DisplayObject* cached = probe.root().getChildByName("cached");
    ASSERT_NE(cached, nullptr);
    auto* square = static_cast<rt::MovieClip*>(cached)->getChildByName("square");
    ASSERT_NE(square, nullptr);

    expectColours(probe, {{"first drawing", {30, 30}, kRed}});
    cached->setX(100);
    expectColours(probe, {{"moved", {110, 30}, kRed}, {"where it was", {30, 30}, kBackground}});
    rt::ColorTransform green;
    green.redMul = 0;
    green.greenAdd = 255;
    square->setColorTransform(green);
    expectColours(probe, {{"content changed", {110, 30}, kGreen}});
    rt::ColorTransform half;
    half.alphaMul = 0.5;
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
        rt::ColorTransform tint;
        const bool green = frame % 2 == 1;
        if (green) {
            tint.redMul = 0;
            tint.greenAdd = 255;
        }
        square->setColorTransform(tint);
        cached->setX(20 + frame);
        probe.render(2);
        EXPECT_TRUE(closeTo(probe.at(30 + frame, 30), green ? kGreen : kRed, 3)) << "frame " << frame;
    }
}

// Children that hold still are kept as pictures; whatever changes later must still show, and what
// moves must leave nothing behind.
TEST(RenderTest, ChildrenKeptAsPicturesShowLaterChanges) {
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

    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        for (int i = 0; i < 4; ++i) probe.render(scale);
        EXPECT_TRUE(closeTo(probe.at(50, 50), kRed, 3));
        EXPECT_TRUE(closeTo(probe.at(210, 20), kGreen, 3));

        // The mover walks right a point a frame, between the still bottom and top.
        for (int step = 1; step <= 4; ++step) {
            mover.setX(150 + 10 * step);
            probe.render(scale);
            EXPECT_TRUE(closeTo(probe.at(155 + 10 * step, 15), kWhite, 3)) << "step " << step;
            EXPECT_TRUE(closeTo(probe.at(155 + 10 * (step - 1), 15), kBackground, 3)) << "step " << step;
            EXPECT_TRUE(closeTo(probe.at(210, 20), kGreen, 3)) << "step " << step;
        }
        bottom.setColorTransform(blue);
        top.setColorTransform(blue);
        for (int i = 0; i < 4; ++i) {
            probe.render(scale);
            EXPECT_TRUE(closeTo(probe.at(50, 50), kBlue, 3)) << "frame " << i;
            EXPECT_TRUE(closeTo(probe.at(210, 20), 0xff00ffff, 3)) << "frame " << i;
        }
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
    Scene s;
    s.rect(1, {0, 0, 20, 20}, solid(kWhite));
    s.rect(2, {0, 0, 20, 20}, solid(kGreen));
    s.place(1, 1, at(10, 10), "mover");
    s.place(2, 2, at(200, 10), "top");
    Probe probe(s);
    rt::DisplayObject& mover = *probe.root().getChildByName("mover");
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        for (int frame = 0; frame < 40; ++frame) {
            mover.setX(10 + frame % 2);
            probe.render(scale);
        }
        EXPECT_TRUE(closeTo(probe.at(205, 15), kGreen, 3));
        for (double x : {190.0, 195.0, 200.0, 120.0}) {
            mover.setX(x);
            probe.render(scale);
            EXPECT_TRUE(closeTo(probe.at(205, 15), kGreen, 3)) << "mover at " << x;
            EXPECT_TRUE(closeTo(probe.at(x + 2, 15), x < 200 ? kWhite : kGreen, 3)) << "mover at " << x;
        }
        EXPECT_TRUE(closeTo(probe.at(192, 15), kBackground, 3));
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
    s.place(2, 3, with(at(90, 90, 4), [](rt::PlaceProps& p) { p.clipDepth = 3; }), "mask");
    s.place(3, 4, at(100, 100, 2), "masked");
    s.place(4, 10, with(at(10, 220), [](rt::PlaceProps& p) { p.cacheAsBitmap = true; }), "figure");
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
        const double scale = frame < 40 ? 1 : 2;
        kept.render(scale);
        render::Renderer fresh;
        std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> picture(
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(320 * scale), int(480 * scale)),
            cairo_surface_destroy);
        fresh.draw(kept.player().stage(), kept.player().movie(), picture.get(), scale);
        cairo_surface_flush(picture.get());
        int worst = 0;
        for (int y = 0; y < 480 * scale; ++y)
            for (int x = 0; x < 320 * scale; ++x) {
                const unsigned char* row = cairo_image_surface_get_data(picture.get()) +
                                           std::size_t(y) * cairo_image_surface_get_stride(picture.get());
                const rt::Argb expected = reinterpret_cast<const std::uint32_t*>(row)[x];
                const rt::Argb actual = kept.raw(x, y);
                for (int shift = 0; shift < 32; shift += 8)
                    worst = std::max(worst, std::abs(channel(actual, shift) - channel(expected, shift)));
            }
        EXPECT_LE(worst, 2);
    }
}

// --- screenshots ----------------------------------------------------------------------------------

TEST(RenderTest, WritePngSavesTheStageAtTheScale) {
    Scene s;
    s.rect(1, {0, 0, 10, 10}, solid(kRed));
    s.place(1, 1);
    Probe probe(s);
    const std::string file = ::testing::TempDir() + "render_test_screenshot.png";
    std::string error;
    ASSERT_TRUE(render::writePng(probe.player().stage(), probe.player().movie(), 2, file, error)) << error;
    cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 640);
    EXPECT_EQ(cairo_image_surface_get_height(png), 960);
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(png));
    EXPECT_EQ(pixels[10 * cairo_image_surface_get_stride(png) / 4 + 10], kRed);
    cairo_surface_destroy(png);
    std::remove(file.c_str());

    EXPECT_FALSE(render::writePng(probe.player().stage(), probe.player().movie(), 1,
                                  ::testing::TempDir() + "no/such/folder/shot.png", error));
    EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;
}

}  // namespace
