// Drawing a busy synthetic frame at output scales 1, 2 and 3 (until the real movie's play frames are
// measured): a photo-sized bitmap behind gradients and outlines, a masked scrolling banner, a figure
// cached as a bitmap that walks, a blurred hard-light shadow, a morph, and a panel of texts.
//
//   renderAnimatedFrame: what play looks like, some parts moving every frame and the rest holding still.
//   renderEverythingMoving: every part changes every frame, so nothing can be kept from the last one.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <string>

#include "render/Renderer.h"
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

// Builds a closed eight-lobed outline around (cx, cy): each quadratic segment ends on the circle
// of radius r at a multiple of 45 degrees. Its control point lies halfway between, at 1.2 r for
// odd k and at r for even k. After k = 8 the end point is back at angle 2π, so Close adds no
// visible edge.
rt::Path blobPath(double cx, double cy, double r, int fill, int stroke = -1) {
    rt::Path p;
    p.fill = fill;
    p.stroke = stroke;
    p.commands.push_back({Op::Move, {cx + r, cy}});
    for (int k = 1; k <= 8; ++k) {
        double a0 = (k - 0.5) * M_PI / 4, a1 = k * M_PI / 4;
        double rr = k % 2 ? r * 1.2 : r;
        p.commands.push_back(
            {Op::Quad,
             {cx + rr * std::cos(a0), cy + rr * std::sin(a0), cx + r * std::cos(a1), cy + r * std::sin(a1)}});
    }
    p.commands.push_back({Op::Close, {}});
    return p;
}

// The gradient runs straight down from y0 to y1 because x stays 0 at both ends, with colour a at
// stop 0 and b at stop 1.
rt::Fill linear(double y0, double y1, rt::Argb a, rt::Argb b) {
    rt::Fill f;
    f.kind = rt::Fill::Kind::Linear;
    f.from = {0, y0};
    f.to = {0, y1};
    f.stops = {{0, a}, {1, b}};
    return f;
}

// Appends a Place tag to frames[0], so the timeline must already have at least one frame;
// busyMovie resizes both timelines to 1 before placing.
void place(rt::TimelineDef& t, int depth, int character, rt::PlaceProps props = {},
           const std::string& name = {}) {
    t.frames[0].tags.push_back({rt::FrameTag::Op::Place, depth, character, name, props});
}

// The definition is owned by the dictionary under its id. The returned reference points at the
// heap object, so moving the unique_ptr into the dictionary does not invalidate it.
template <typename Def>
Def& add(rt::MovieDef& m, int id) {
    auto def = std::make_unique<Def>(id);
    Def& ref = *def;
    m.dictionary[id] = std::move(def);
    return ref;
}

// Builds a single-frame root with definitions 1 to 15 placed on depths 1 to 12. The frame is drawn
// and then changed by BusyFrame.
std::unique_ptr<rt::MovieDef> busyMovie() {
    auto m = std::make_unique<rt::MovieDef>();
    m->background = 0xffd8d8d8;
    m->root.frames.resize(1);

    // A stadium photo shrunk onto the stage, with pitch stripes and a goal net of outlines.
    rt::BitmapDef& photo = add<rt::BitmapDef>(*m, 1);
    photo.width = 916;
    photo.height = 1371;
    photo.source = "procedural:stadium";
    rt::ShapeDef& ground = add<rt::ShapeDef>(*m, 2);
    ground.graphics.bounds = {-37, -101, 357, 489};
    rt::Fill picture;
    picture.kind = rt::Fill::Kind::Bitmap;
    picture.bitmap = 1;
    // The scale 0.4303 shrinks the 916 x 1371 photo to about 394 x 590, the size of the rectangle
    // at (-37, -101) below. -37 + 394 = 357 and -101 + 590 = 489 give the right and bottom of the
    // bounds.
    picture.bitmapMatrix = at(-37, -101, 0.4303).matrix;
    ground.graphics.fills = {picture, solid(0xff3f8f2f), solid(0xff4a9c38),
                             linear(0, 140, 0xff7a7a7a, 0xffc8c8c8)};
    ground.graphics.paths.push_back(rectPath(-37, -101, 394, 590));
    ground.graphics.paths.push_back(rectPath(0, 0, 320, 140, 3));
    // 1 + i % 2 alternates 1, 2, 1, 2…, so neighbouring 40-unit stripes switch between the two
    // greens from y = 140 down to y = 460.
    for (int i = 0; i < 8; ++i)
        ground.graphics.paths.push_back(rectPath(0, 140 + 40 * i, 320, 40, 1 + i % 2));
    rt::Stroke net;
    net.width = 1;
    net.color = 0xffffffff;
    ground.graphics.strokes = {net};
    for (double i = 0; i <= 12; ++i) {
        rt::Path line;
        line.stroke = 0;
        line.commands = {{Op::Move, {70 + 15 * i, 30}}, {Op::Line, {70 + 15 * i, 170}}};
        ground.graphics.paths.push_back(line);
        rt::Path row;
        row.stroke = 0;
        row.commands = {{Op::Move, {70, 30 + 12 * i}}, {Op::Line, {250, 30 + 12 * i}}};
        ground.graphics.paths.push_back(row);
    }
    place(m->root, 1, 2);

    // A banner of text scrolling behind a mask.
    rt::FontDef& font = add<rt::FontDef>(*m, 3);
    font.name = "Sans";
    rt::TextFieldDef& banner = add<rt::TextFieldDef>(*m, 4);
    banner.bounds = {0, 0, 460, 30};
    banner.format.font = 3;
    banner.format.size = 20;
    banner.format.color = 0xff202020;
    banner.text = "Con el apoyo de la Asociacion de Futbol del Barrio";
    rt::ShapeDef& window = add<rt::ShapeDef>(*m, 5);
    window.graphics.bounds = {0, 0, 320, 30};
    window.graphics.fills = {solid(0xffffffff)};
    window.graphics.paths = {rectPath(0, 0, 320, 30)};
    // Depth 2 gets clipDepth 3, so the 320-wide window masks the banner on depth 3, which is 460
    // wide and is moved left by animate.
    place(m->root, 2, 5, with(at(0, 4), [](rt::PlaceProps& p) { p.clipDepth = 3; }));
    place(m->root, 3, 4, at(0, 4), "banner");

    // The figure: a sprite of blobs with strokes, cached as a bitmap, with a blurred hard-light shadow.
    rt::ShapeDef& body = add<rt::ShapeDef>(*m, 6);
    body.graphics.bounds = {-40, -90, 40, 90};
    rt::Stroke outline;
    outline.width = 2;
    body.graphics.fills = {solid(0xffd4261e), solid(0xff101010), linear(-90, 90, 0xfff0c090, 0xff905030)};
    body.graphics.strokes = {outline};
    body.graphics.paths = {blobPath(0, -60, 20, 2, 0), rectPath(-25, -40, 50, 60, 0, 0),
                           rectPath(-22, 20, 44, 20, 1), rectPath(-20, 40, 12, 50, 2, 0),
                           rectPath(8, 40, 12, 50, 2, 0)};
    rt::SpriteDef& figure = add<rt::SpriteDef>(*m, 7);
    figure.timeline.frames.resize(1);
    place(figure.timeline, 1, 6);
    // Only the figure is cached as a bitmap; its body shape sits inside the sprite at depth 1.
    place(m->root, 4, 7, with(at(90, 250), [](rt::PlaceProps& p) { p.cacheAsBitmap = true; }), "figure");
    rt::ShapeDef& shade = add<rt::ShapeDef>(*m, 8);
    shade.graphics.bounds = {-40, -40, 40, 40};
    shade.graphics.fills = {solid(0xff000000)};
    shade.graphics.paths = {blobPath(0, 0, 30, 0)};
    place(m->root, 5, 8,
          with(at(140, 345),
               [](rt::PlaceProps& p) {
                   rt::Filter grey;
                   grey.kind = rt::Filter::Kind::ColorMatrix;
                   grey.matrix = {0, 0, 0, 0, 63.5, 0, 0, 0, 0, 63.5, 0, 0, 0, 0, 63.5, 0, 0, 0, 1, 0};
                   rt::Filter blur;
                   blur.blurX = blur.blurY = 10;
                   p.filters = {grey, blur};
                   p.blend = rt::BlendMode::HardLight;
               }),
          "shadow");

    // The ball, a morph between two blobs.
    rt::MorphShapeDef& ball = add<rt::MorphShapeDef>(*m, 9);
    ball.start.bounds = ball.end.bounds = {-20, -20, 20, 20};
    ball.start.fills = {solid(0xffffffff)};
    ball.end.fills = {solid(0xffeeeeee)};
    ball.start.strokes = ball.end.strokes = {outline};
    ball.start.paths = {blobPath(0, 0, 14, 0, 0)};
    ball.end.paths = {blobPath(0, 0, 16, 0, 0)};
    place(m->root, 6, 9, at(200, 310), "ball");

    // The bottom panel: gradients and five texts.
    rt::ShapeDef& panel = add<rt::ShapeDef>(*m, 10);
    panel.graphics.bounds = {0, 0, 320, 100};
    panel.graphics.fills = {linear(0, 100, 0xff666666, 0xffd8d8d8), linear(15, 85, 0xff666666, 0xff333333)};
    panel.graphics.paths = {rectPath(0, 0, 320, 100, 0), rectPath(15, 15, 290, 70, 1)};
    place(m->root, 7, 10, at(0, 380));
    const char* labels[] = {"Potencia", "0", "Puntos", "1", "Tiros de 10"};
    for (int i = 0; i < 5; ++i) {
        rt::TextFieldDef& f = add<rt::TextFieldDef>(*m, 11 + i);
        f.bounds = {0, 0, 110, 32};
        f.format.font = 3;
        f.format.size = 22;
        f.format.color = 0xffffffff;
        f.format.align = rt::TextAlign::Center;
        f.text = labels[i];
        // The five texts are laid out as columns at x 20, 120 and 220 and rows at y 395 and 430.
        // For example, i = 4 gives (120, 430). They are named text0 to text4; text1 starts as "0"
        // and is the score animate rewrites.
        place(m->root, 8 + i, 11 + i, at(20 + 100 * (i % 3), 395 + 35 * (i / 3)), "text" + std::to_string(i));
    }
    return m;
}

// Members are initialised in declaration order, so movie, classes, random and sound must stay
// above player, which takes references to all four when it is built.
struct BusyFrame {
    std::unique_ptr<rt::MovieDef> movie = busyMovie();
    rt::ClassRegistry classes;
    rt::SeededRandom random{1};
    rt::SilentSoundOutput sound;
    rt::Player player{*movie, classes, random, sound};
    render::Renderer renderer;
    cairo_surface_t* surface = nullptr;

    // Starts the player and makes a surface of 320 x 480 times the scale, rounded up, e.g. 960 x
    // 1440 at scale 3. warmUp runs here, before the timed loop, so its work is not counted.
    explicit BusyFrame(double scale) {
        player.start();
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(std::ceil(320 * scale)),
                                             int(std::ceil(480 * scale)));
        renderer.warmUp(*movie, scale);
    }
    ~BusyFrame() { cairo_surface_destroy(surface); }

    // Dereferences the lookup directly, so every name passed in must be one that busyMovie gave to
    // place.
    rt::DisplayObject& child(const char* name) { return *player.root()->getChildByName(name); }

    // What moves in play: the banner scrolls, the figure walks, the ball turns and swells, the
    // shadow follows, and now and then a score changes.
    void animate(int frame) {
        // The banner slides left 2 units per frame from x = 0 to just above -140, then jumps back.
        // For example, frame 75 gives fmod(150, 140) = 10, so x = -10.
        child("banner").setX(-std::fmod(frame * 2.0, 140));
        // The figure and the shadow share the same offset, which wraps every 40 frames (60 / 1.5).
        // That keeps the shadow 50 units to the right of the figure.
        child("figure").setX(90 + std::fmod(frame * 1.5, 60));
        rt::DisplayObject& ball = child("ball");
        rt::PlaceProps p = ball.props();
        // The ratio swings between 0 and 1. The matrix is a pure rotation by frame × 0.2 radians,
        // because a = d = cos and c = -b = -sin.
        p.ratio = 0.5 + 0.5 * std::sin(frame * 0.3);
        p.matrix.a = p.matrix.d = std::cos(frame * 0.2);
        p.matrix.b = std::sin(frame * 0.2);
        p.matrix.c = -p.matrix.b;
        ball.setProps(p);
        child("shadow").setX(140 + std::fmod(frame * 1.5, 60));
        // The score changes once every 24 frames to (frame / 24) % 10: frame 48 shows "2" and
        // frame 240 shows "0".
        if (frame % 24 == 0)
            static_cast<rt::TextField&>(child("text1")).setText(std::to_string(frame / 24 % 10));
    }

    // Everything else changes too: nothing can be kept from the frame before.
    void unsettle(int frame) {
        // Each root child's x becomes its timeline tx plus 0 or 1, alternating by frame, so every
        // matrix differs from the previous frame's. renderEverythingMoving calls animate after
        // this, so the banner, figure and shadow still get their moving x.
        for (const auto& c : player.root()->children()) {
            rt::Matrix m = c->matrix();
            m.tx = c->timelineProps().matrix.tx + (frame % 2);
            c->setMatrix(m);
        }
    }
};

// range(0) is the output scale. BusyFrame is built outside the loop so that setup is not timed,
// and frames are numbered from 1.
void renderAnimatedFrame(benchmark::State& state) {
    const double scale = double(state.range(0));
    BusyFrame f(scale);
    int frame = 0;
    for (auto _ : state) {
        f.animate(++frame);
        f.renderer.draw(f.player.stage(), *f.movie, f.surface, scale);
    }
}

void renderEverythingMoving(benchmark::State& state) {
    const double scale = double(state.range(0));
    BusyFrame f(scale);
    int frame = 0;
    for (auto _ : state) {
        f.unsettle(++frame);
        f.animate(frame);
        f.renderer.draw(f.player.stage(), *f.movie, f.surface, scale);
    }
}

}  // namespace

// DenseRange(1, 3) runs each benchmark at scales 1, 2 and 3.
BENCHMARK(renderAnimatedFrame)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(renderEverythingMoving)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);
