// The play screen's background: the crowd in the stand, the red advertising board, the white line and
// the striped pitch. The movie shows it at 0.4303 of its size from stage (-37, -101), so its rows
// are laid out in stage points and turned into pixels here; the stripes match the ones the movie's
// own shape draws beneath it.

#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <span>
#include <vector>

#include "render/pictures/Drawing.h"

namespace render::pictures {

namespace {

constexpr double kWidth = 916;
constexpr double kHeight = 1371;
constexpr double kScale = 0.4303;
constexpr double kStageTop = -101;
constexpr std::uint64_t kSeed = 0x5eed'0045;

constexpr double pixelY(double stageY) { return (stageY - kStageTop) / kScale; }

// Stage rows: the stand down to the board, the board, the white line, then grass.
constexpr double kBoardTop = pixelY(103);
constexpr double kBoardBottom = pixelY(141);
constexpr double kLineBottom = pixelY(148);
// Light stripes 27 points deep every 55 points from stage y 170, as the shape under the picture has.
constexpr double kFirstStripe = 170;
constexpr double kStripeDepth = 27;
constexpr double kStripePitch = 55;

constexpr std::uint32_t kStand = 0x3a3e48;
constexpr std::uint32_t kStep = 0x555a66;
constexpr std::uint32_t kBoardRed = 0xc8102e;
constexpr std::uint32_t kLine = 0xf4f4f2;
constexpr std::uint32_t kDarkGrass = 0x3f8f2f;
constexpr std::uint32_t kLightGrass = 0x4a9c38;

constexpr std::array<std::uint32_t, 12> kShirts = {0xc62828, 0xeeeeee, 0x1e4fa3, 0xf2c12e,
                                                   0x2e8b3d, 0x222222, 0xe8772e, 0x6fb3e0,
                                                   0x6a3d9a, 0x9a9a9a, 0x7a1f2b, 0xe27aa8};
constexpr std::array<std::uint32_t, 4> kSkins = {0xf1c7a1, 0xd9a27a, 0xa8744f, 0x6b4430};
constexpr std::array<std::uint32_t, 5> kHair = {0x2a1d14, 0x4a3320, 0x8a6a3e, 0x1a1a1a, 0xc9c2b5};

// --- the crowd -----------------------------------------------------------------------------------

struct Point {
    double x, y;
};

struct Fan {
    double x, seat, size;  // centre, foot of the shirt, scale
    int shirt, skin, hair;
    int arm;  // 0 none, -1 left arm up, 1 right arm up
};

std::vector<Fan> rowOf(Dice& dice, double seat, double size) {
    std::vector<Fan> row;
    const double spacing = 16 * size;
    for (double x = dice.between(-4, 8); x < kWidth + 10; x += spacing + dice.between(-2, 2)) {
        if (dice.chance(0.06)) continue;  // an empty seat
        const int arm = dice.chance(0.1) ? (dice.chance(0.5) ? -1 : 1) : 0;
        row.push_back({x + dice.between(-1.5, 1.5), seat + dice.between(-1.5, 1),
                       size * dice.between(0.92, 1.08), dice.below(int(kShirts.size())),
                       dice.below(int(kSkins.size())), dice.below(int(kHair.size())), arm});
    }
    return row;
}

void shirtPath(cairo_t* cr, const Fan& p) {
    const double r = 7 * p.size;
    cairo_new_sub_path(cr);
    cairo_arc(cr, p.x, p.seat - 8 * p.size, r, std::numbers::pi, 2 * std::numbers::pi);
    cairo_line_to(cr, p.x + r, p.seat);
    cairo_line_to(cr, p.x - r, p.seat);
    cairo_close_path(cr);
}

double headY(const Fan& p) { return p.seat - 18.5 * p.size; }

void skinPath(cairo_t* cr, const Fan& p) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, p.x, headY(p), 4.6 * p.size, 0, 2 * std::numbers::pi);
    if (p.arm == 0) return;
    // A raised arm: a thin slanted bar from the shoulder to above the head.
    const double s = p.size, side = p.arm;
    cairo_move_to(cr, p.x + side * 5 * s, p.seat - 13 * s);
    cairo_line_to(cr, p.x + side * 8.5 * s, p.seat - 13 * s);
    cairo_line_to(cr, p.x + side * 10.5 * s, p.seat - 30 * s);
    cairo_line_to(cr, p.x + side * 8 * s, p.seat - 30.5 * s);
    cairo_close_path(cr);
}

void hairPath(cairo_t* cr, const Fan& p) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, p.x, headY(p) - 0.6 * p.size, 4.8 * p.size, std::numbers::pi * 1.05,
              std::numbers::pi * 1.95);
    cairo_close_path(cr);
}

// A fan's three parts as masks, for one size and one arm: a stand holds over a thousand
// people, and filling each of them through cairo would take many times longer than laying masks.
struct Figure {
    Mask shirt, skin, hair;
};

constexpr double kSizeStep = 0.04;

// `scale` is the picture's pixels per design unit.
Figure figure(double size, int arm, Point scale) {
    const Fan model{0, 0, size, 0, 0, 0, arm};
    const int half = int(std::ceil(11 * size * scale.x)) + 2;
    const int above = int(std::ceil(31 * size * scale.y)) + 2;
    auto mask = [&](void (*path)(cairo_t*, const Fan&)) {
        return makeMask(2 * half, above + 2, half, above, [&](cairo_t* cr) {
            cairo_scale(cr, scale.x, scale.y);
            path(cr, model);
            cairo_fill(cr);
        });
    };
    return {mask(shirtPath), mask(skinPath), mask(hairPath)};
}

class Crowd {
public:
    explicit Crowd(Point scale) : scale_(scale) {}

    void lay(cairo_surface_t* target, const Fan& p) {
        const Figure& f = figureFor(p);
        const int x = int(std::lround(p.x * scale_.x)), y = int(std::lround(p.seat * scale_.y));
        layMask(target, f.shirt, x, y, kShirts[p.shirt]);
        layMask(target, f.skin, x, y, kSkins[p.skin]);
        layMask(target, f.hair, x, y, kHair[p.hair]);
    }

private:
    // Sizes are rounded to a few steps so that a handful of masks serve the whole stand.
    const Figure& figureFor(const Fan& p) {
        const int step = int(std::lround(p.size / kSizeStep));
        auto it = figures_.find({step, p.arm});
        if (it == figures_.end())
            it = figures_.emplace(std::pair{step, p.arm}, figure(step * kSizeStep, p.arm, scale_)).first;
        return it->second;
    }

    Point scale_;
    std::map<std::pair<int, int>, Figure> figures_;
};

void crowd(cairo_t* cr) {
    setRgb(cr, kStand);
    cairo_rectangle(cr, 0, 0, kWidth, kBoardTop);
    cairo_fill(cr);
    cairo_surface_t* target = cairo_get_target(cr);
    Dice dice(kSeed);
    cairo_matrix_t toPixels;
    cairo_get_matrix(cr, &toPixels);
    Crowd people({toPixels.xx, toPixels.yy});
    // Rows from the back down to the front; the nearer rows are a little larger. Each row sits on
    // the edge of its concrete step, which the row in front then partly hides.
    constexpr int kRows = 21;
    for (int k = kRows - 1; k >= 0; --k) {
        const double size = 1.12 - 0.016 * k;
        const double seat = kBoardTop - 3 - k * 22.5;
        cairo_surface_flush(target);
        for (const Fan& p : rowOf(dice, seat, size)) people.lay(target, p);
        cairo_surface_mark_dirty(target);
        setRgb(cr, kStep);
        cairo_rectangle(cr, 0, seat, kWidth, 3 * size);
        cairo_fill(cr);
    }
    // The roof's shade deepens towards the back of the stand.
    PatternPtr shade(cairo_pattern_create_linear(0, 0, 0, kBoardTop));
    addStop(shade.get(), 0, 0x000000, 0.5);
    addStop(shade.get(), 0.65, 0x000000, 0.08);
    addStop(shade.get(), 1, 0x000000, 0);
    cairo_set_source(cr, shade.get());
    cairo_rectangle(cr, 0, 0, kWidth, kBoardTop);
    cairo_fill(cr);
}

// --- the board, the line and the pitch -----------------------------------------------------------

void board(cairo_t* cr) {
    PatternPtr red(cairo_pattern_create_linear(0, kBoardTop, 0, kBoardBottom));
    addStop(red.get(), 0, 0xd8243f);
    addStop(red.get(), 0.12, kBoardRed);
    addStop(red.get(), 0.9, kBoardRed);
    addStop(red.get(), 1, 0x9e0c24);
    cairo_set_source(cr, red.get());
    cairo_rectangle(cr, 0, kBoardTop, kWidth, kBoardBottom - kBoardTop);
    cairo_fill(cr);
    setRgb(cr, kLine);
    cairo_rectangle(cr, 0, kBoardBottom, kWidth, kLineBottom - kBoardBottom);
    cairo_fill(cr);
}

void pitch(cairo_t* cr) {
    setRgb(cr, kDarkGrass);
    cairo_rectangle(cr, 0, kLineBottom, kWidth, kHeight - kLineBottom);
    cairo_fill(cr);
    for (double y = kFirstStripe; pixelY(y) < kHeight; y += kStripePitch)
        cairo_rectangle(cr, 0, pixelY(y), kWidth, kStripeDepth / kScale);
    setRgb(cr, kLightGrass);
    cairo_fill(cr);
    // Grass further off looks a little darker.
    PatternPtr distance(cairo_pattern_create_linear(0, kLineBottom, 0, kHeight));
    addStop(distance.get(), 0, 0x000000, 0.14);
    addStop(distance.get(), 1, 0x000000, 0);
    cairo_set_source(cr, distance.get());
    cairo_rectangle(cr, 0, kLineBottom, kWidth, kHeight - kLineBottom);
    cairo_fill(cr);
    // The board's shadow on the turf just below the line.
    PatternPtr shadow(cairo_pattern_create_linear(0, kLineBottom, 0, kLineBottom + 14));
    addStop(shadow.get(), 0, 0x000000, 0.25);
    addStop(shadow.get(), 1, 0x000000, 0);
    cairo_set_source(cr, shadow.get());
    cairo_rectangle(cr, 0, kLineBottom, kWidth, 14);
    cairo_fill(cr);
}

}  // namespace

SurfacePtr drawStadium(int width, int height) {
    Canvas c = makeCanvas(width, height, kWidth, kHeight);
    crowd(c.cr.get());
    board(c.cr.get());
    pitch(c.cr.get());
    return std::move(c.surface);
}

}  // namespace render::pictures
