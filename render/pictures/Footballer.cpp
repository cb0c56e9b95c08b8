// The footballer in the four poses whose pictures the movie greys, blurs and lays on the grass as the
// kicker's shadow: only the outline and a little shading survive that, so each pose is a figure built
// from a few parts (a head, a shirt, shorts, limbs drawn as thick round-ended strokes, boots).

#include <array>
#include <numbers>

#include "render/pictures/Drawing.h"

namespace render::pictures {

namespace {

struct Point {
    double x, y;
};

// A limb from its root (shoulder, hip) through its joint (elbow, knee) to its end (hand, ankle).
struct Limb {
    Point root, joint, end;
    double width;
};

struct Pose {
    double width, height;  // the picture's size, in which everything below is given
    bool fromBehind;       // the back of the head and the shirt's number show
    bool armsInFront;      // the hands are on or over the head, in front of it
    Point head;
    double headRadius;
    std::array<Point, 4> shirt;   // shoulders left and right, waist right and left
    std::array<Point, 7> shorts;  // waist, the right leg's hem, the crotch, the left leg's hem
    std::array<Limb, 2> legs;
    std::array<Limb, 2> arms;
};

constexpr std::uint32_t kShirt = 0xc4262e;
constexpr std::uint32_t kShorts = 0x1b1b1b;
constexpr std::uint32_t kSocks = 0x2f8a3a;
constexpr std::uint32_t kSkin = 0xd9a47a;
constexpr std::uint32_t kHair = 0x2b1c12;
constexpr std::uint32_t kBoots = 0x111111;
constexpr std::uint32_t kNumber = 0xf2f2f2;

constexpr Pose kBack{85,
                     143,
                     true,
                     false,
                     {40, 17},
                     9.5,
                     {{{24, 31}, {57, 32}, {54, 73}, {28, 72}}},
                     {{{28, 70}, {54, 71}, {58, 90}, {44, 91}, {41, 85}, {39, 91}, {25, 90}}},
                     {{{{33, 89}, {32, 113}, {31, 133}, 11}, {{50, 89}, {62, 104}, {60, 121}, 10}}},
                     {{{{26, 35}, {13, 52}, {6, 68}, 8}, {{55, 36}, {70, 46}, {79, 36}, 8}}}};

constexpr Pose kHandsOnHead{87,
                            135,
                            true,
                            true,
                            {43.5, 18},
                            9.5,
                            {{{27, 31}, {60, 31}, {57, 72}, {30, 72}}},
                            {{{30, 70}, {57, 70}, {59, 90}, {45, 90}, {43.5, 84}, {42, 90}, {28, 90}}},
                            {{{{35, 88}, {34, 110}, {33, 126}, 10}, {{52, 88}, {53, 110}, {54, 126}, 10}}},
                            {{{{29, 35}, {11, 23}, {35, 10}, 8}, {{58, 35}, {76, 23}, {52, 10}, 8}}}};

constexpr Pose kHandsOnFace{74,
                            153,
                            false,
                            true,
                            {37, 22},
                            10,
                            {{{21, 36}, {53, 36}, {50, 80}, {24, 80}}},
                            {{{24, 78}, {50, 78}, {52, 100}, {38, 100}, {37, 94}, {36, 100}, {22, 100}}},
                            {{{{30, 98}, {30, 123}, {30, 143}, 10}, {{44, 98}, {44, 123}, {44, 143}, 10}}},
                            {{{{23, 40}, {18, 62}, {32, 25}, 8}, {{51, 40}, {56, 62}, {42, 25}, 8}}}};

constexpr Pose kArmsUp{98,
                       170,
                       false,
                       false,
                       {49, 36},
                       10.5,
                       {{{33, 50}, {65, 50}, {62, 96}, {36, 96}}},
                       {{{36, 94}, {62, 94}, {66, 116}, {50, 116}, {49, 110}, {48, 116}, {32, 116}}},
                       {{{{41, 114}, {35, 140}, {31, 161}, 11}, {{57, 114}, {63, 140}, {67, 161}, 11}}},
                       {{{{35, 54}, {22, 32}, {15, 10}, 8}, {{63, 54}, {76, 32}, {83, 10}, 8}}}};

Point along(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

void stroke(cairo_t* cr, std::initializer_list<Point> points, double width, std::uint32_t rgb) {
    cairo_new_path(cr);
    for (Point p : points) cairo_line_to(cr, p.x, p.y);
    cairo_set_line_width(cr, width);
    setRgb(cr, rgb);
    cairo_stroke(cr);
}

template <std::size_t N>
void polygon(cairo_t* cr, const std::array<Point, N>& points, std::uint32_t rgb) {
    cairo_new_path(cr);
    for (Point p : points) cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
    setRgb(cr, rgb);
    // Filled and stroked in one colour: the stroke's round joins soften the corners.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void ellipse(cairo_t* cr, Point centre, double rx, double ry, std::uint32_t rgb) {
    cairo_save(cr);
    cairo_translate(cr, centre.x, centre.y);
    cairo_scale(cr, rx, ry);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
    setRgb(cr, rgb);
    cairo_fill(cr);
}

void leg(cairo_t* cr, const Limb& l) {
    stroke(cr, {l.root, l.joint, l.end}, l.width, kSkin);
    stroke(cr, {along(l.joint, l.end, 0.15), l.end}, l.width + 1, kSocks);
    ellipse(cr, {l.end.x, l.end.y + 3}, l.width * 0.65, 3.5, kBoots);
}

void arm(cairo_t* cr, const Limb& l) {
    stroke(cr, {l.root, l.joint, l.end}, l.width, kSkin);
    stroke(cr, {l.root, along(l.root, l.joint, 0.4)}, l.width + 3, kShirt);
}

void head(cairo_t* cr, const Pose& p) {
    const Point neck = {p.head.x, p.head.y + p.headRadius + 4};
    stroke(cr, {p.head, neck}, p.headRadius * 0.9, kSkin);
    ellipse(cr, p.head, p.headRadius * 0.92, p.headRadius, p.fromBehind ? kHair : kSkin);
    if (p.fromBehind) return;
    // Hair over the top of a face seen from the front.
    cairo_new_path(cr);
    cairo_arc(cr, p.head.x, p.head.y - 1, p.headRadius * 0.95, std::numbers::pi * 1.02,
              std::numbers::pi * 1.98);
    cairo_close_path(cr);
    setRgb(cr, kHair);
    cairo_fill(cr);
}

// A two-stroke number on the back of the shirt.
void number(cairo_t* cr, const Pose& p) {
    const Point top = along(p.shirt[0], p.shirt[1], 0.5);
    const double x = top.x, y = top.y + 10;
    stroke(cr, {{x - 6, y}, {x - 6, y + 14}}, 2.2, kNumber);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, x + 3, y + 7);
    cairo_scale(cr, 3.5, 7);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
}

// Light from the left: the figure's own pixels lighten on one side and darken on the other, and its
// outline (the alpha) stays as it is.
void shade(cairo_t* cr, const Pose& p) {
    PatternPtr light(cairo_pattern_create_linear(0, 0, p.width, p.height * 0.3));
    addStop(light.get(), 0, 0xffffff, 0.22);
    addStop(light.get(), 0.45, 0xffffff, 0);
    addStop(light.get(), 1, 0x000000, 0.35);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_set_source(cr, light.get());
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

SurfacePtr drawPose(const Pose& p, int width, int height) {
    Canvas c = makeCanvas(width, height, p.width, p.height);
    cairo_t* cr = c.cr.get();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const Limb& l : p.legs) leg(cr, l);
    polygon(cr, p.shorts, kShorts);
    polygon(cr, p.shirt, kShirt);
    if (p.fromBehind) number(cr, p);
    if (!p.armsInFront) head(cr, p);
    for (const Limb& l : p.arms) arm(cr, l);
    if (p.armsInFront) {
        head(cr, p);
        // The hands again, over the head.
        for (const Limb& l : p.arms) stroke(cr, {along(l.joint, l.end, 0.55), l.end}, l.width, kSkin);
    }
    shade(cr, p);
    return std::move(c.surface);
}

}  // namespace

SurfacePtr drawPlayerBack(int width, int height) { return drawPose(kBack, width, height); }
SurfacePtr drawPlayerHandsOnHead(int width, int height) { return drawPose(kHandsOnHead, width, height); }
SurfacePtr drawPlayerHandsOnFace(int width, int height) { return drawPose(kHandsOnFace, width, height); }
SurfacePtr drawPlayerArmsUp(int width, int height) { return drawPose(kArmsUp, width, height); }

}  // namespace render::pictures
