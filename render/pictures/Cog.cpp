// The loading spinner's cog: light grey, lit from the top left, with a hub around its hole.

#include <cmath>
#include <numbers>

#include "render/pictures/Drawing.h"

namespace render::pictures {

namespace {

constexpr double kSize = 64;
constexpr double kCentre = kSize / 2;
constexpr int kTeeth = 9;
constexpr double kTipRadius = 30.5;
constexpr double kRootRadius = 23.5;
constexpr double kHoleRadius = 7.5;
constexpr double kHubRadius = 13;
// Shares of one tooth's pitch taken by the tooth at its root and at its tip: the flanks taper.
constexpr double kRootShare = 0.56;
constexpr double kTipShare = 0.34;

void toothedOutline(cairo_t* cr) {
    const double pitch = 2 * std::numbers::pi / kTeeth;
    // The first tooth points straight up, so the cog sits upright on frame 1.
    const double first = -std::numbers::pi / 2;
    cairo_new_sub_path(cr);
    for (int i = 0; i < kTeeth; ++i) {
        const double a = first + i * pitch;
        const double rootHalf = kRootShare * pitch / 2, tipHalf = kTipShare * pitch / 2;
        cairo_arc(cr, kCentre, kCentre, kRootRadius, a - pitch + rootHalf, a - rootHalf);
        cairo_arc(cr, kCentre, kCentre, kTipRadius, a - tipHalf, a + tipHalf);
    }
    cairo_close_path(cr);
}

void hole(cairo_t* cr, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, kCentre, kCentre, radius, 0, -2 * std::numbers::pi);
}

// Light from the top left: a linear ramp across the whole wheel.
PatternPtr light(std::uint32_t lit, std::uint32_t shaded, bool reversed) {
    PatternPtr p(cairo_pattern_create_linear(8, 8, kSize - 8, kSize - 8));
    addStop(p.get(), reversed ? 1 : 0, lit);
    addStop(p.get(), reversed ? 0 : 1, shaded);
    return p;
}

void wheel(cairo_t* cr) {
    toothedOutline(cr);
    hole(cr, kHoleRadius);
    PatternPtr body = light(0xe4e4e4, 0xaaaaaa, false);
    cairo_set_source(cr, body.get());
    cairo_fill_preserve(cr);
    setRgb(cr, 0x8c8c8c, 0.9);
    cairo_set_line_width(cr, 1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// The hub is a ring shaded the other way round, so it reads as a step down into the hole.
void hub(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, kCentre, kCentre, kHubRadius, 0, 2 * std::numbers::pi);
    hole(cr, kHoleRadius);
    PatternPtr ring = light(0xd6d6d6, 0xbdbdbd, true);
    cairo_set_source(cr, ring.get());
    cairo_fill(cr);
    cairo_arc(cr, kCentre, kCentre, kHubRadius, 0, 2 * std::numbers::pi);
    setRgb(cr, 0x9a9a9a, 0.8);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

}  // namespace

SurfacePtr drawCog(int width, int height) {
    Canvas c = makeCanvas(width, height, kSize, kSize);
    wheel(c.cr.get());
    hub(c.cr.get());
    return std::move(c.surface);
}

}  // namespace render::pictures
