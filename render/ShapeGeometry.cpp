/*
 * Turns a shape's path commands into cairo path data and blends the start and end of a morph
 * shape. OutlinePath converts once into a flat vector of cairo_path_data_t, turning quadratic
 * curves into cubic ones, and appendTo hands that vector to a context. interpolate mixes fills,
 * strokes and paths index by index at a ratio clamped to 0 to 1. Wherever the two sides differ in
 * count or kind, it keeps the start's values.
 */
#include "render/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// In cairo's layout a header is followed by length minus 1 point elements; the length counts the
// header too.
void header(std::vector<cairo_path_data_t>& out, cairo_path_data_type_t type, int length) {
    cairo_path_data_t d;
    d.header.type = type;
    d.header.length = length;
    out.push_back(d);
}

void point(std::vector<cairo_path_data_t>& out, double x, double y) {
    cairo_path_data_t d;
    d.point.x = x;
    d.point.y = y;
    out.push_back(d);
}

double mix(double a, double b, double t) { return a + (b - a) * t; }

// Each of the four bytes is mixed on its own and rounded. Mixing 0xFF000000 with 0 at t 0.5 gives
// alpha 127.5, which rounds to 0x80.
rt::Argb mixColour(rt::Argb a, rt::Argb b, double t) {
    rt::Argb out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        double v = mix((a >> shift) & 0xff, (b >> shift) & 0xff, t);
        out |= rt::Argb(std::lround(std::clamp(v, 0.0, 255.0))) << shift;
    }
    return out;
}

rt::Point mixPoint(rt::Point a, rt::Point b, double t) { return {mix(a.x, b.x, t), mix(a.y, b.y, t)}; }

rt::Fill mixFill(const rt::Fill& a, const rt::Fill& b, double t) {
    // Fills of different kinds cannot be blended, so the start's fill is used unchanged.
    if (a.kind != b.kind) return a;
    rt::Fill f = a;
    f.color = mixColour(a.color, b.color, t);
    // Stops are blended only when both sides have the same number of them; otherwise the start's
    // stops stay.
    if (a.stops.size() == b.stops.size())
        for (std::size_t i = 0; i < a.stops.size(); ++i) {
            f.stops[i].offset = mix(a.stops[i].offset, b.stops[i].offset, t);
            f.stops[i].color = mixColour(a.stops[i].color, b.stops[i].color, t);
        }
    f.from = mixPoint(a.from, b.from, t);
    f.to = mixPoint(a.to, b.to, t);
    f.center = mixPoint(a.center, b.center, t);
    f.focal = mixPoint(a.focal, b.focal, t);
    f.radius = mix(a.radius, b.radius, t);
    f.bitmapMatrix.a = mix(a.bitmapMatrix.a, b.bitmapMatrix.a, t);
    f.bitmapMatrix.b = mix(a.bitmapMatrix.b, b.bitmapMatrix.b, t);
    f.bitmapMatrix.c = mix(a.bitmapMatrix.c, b.bitmapMatrix.c, t);
    f.bitmapMatrix.d = mix(a.bitmapMatrix.d, b.bitmapMatrix.d, t);
    // The bitmap translation is stored as whole numbers, so the mixed value is rounded.
    f.bitmapMatrix.tx = std::int32_t(std::lround(mix(a.bitmapMatrix.tx, b.bitmapMatrix.tx, t)));
    f.bitmapMatrix.ty = std::int32_t(std::lround(mix(a.bitmapMatrix.ty, b.bitmapMatrix.ty, t)));
    return f;
}

rt::Path mixPath(const rt::Path& a, const rt::Path& b, double t) {
    rt::Path p = a;
    // Paths with different command counts are not blended; the start's path is used as it is.
    if (a.commands.size() != b.commands.size()) return p;
    for (std::size_t i = 0; i < a.commands.size(); ++i) {
        // A command whose op differs between the two sides keeps the start's points.
        if (a.commands[i].op != b.commands[i].op) continue;
        for (std::size_t k = 0; k < p.commands[i].p.size(); ++k)
            p.commands[i].p[k] = mix(a.commands[i].p[k], b.commands[i].p[k], t);
    }
    return p;
}

}  // namespace

OutlinePath::OutlinePath(const rt::Path& path) {
    using Op = rt::PathCommand::Op;
    double cx = 0, cy = 0;  // current point, for turning quadratic curves into cubic ones
    double sx = 0, sy = 0;  // start of the current outline, where a close returns to
    bool open = false;
    for (const rt::PathCommand& c : path.commands) {
        const auto& p = c.p;
        switch (c.op) {
            case Op::Move:
                header(data_, CAIRO_PATH_MOVE_TO, 2);
                point(data_, p[0], p[1]);
                cx = sx = p[0];
                cy = sy = p[1];
                open = true;
                break;
            case Op::Line:
                // Before any move the current point is the origin. After a close it is the start
                // of the outline just closed.
                if (!open) {  // an outline that starts without a move starts at the origin
                    header(data_, CAIRO_PATH_MOVE_TO, 2);
                    point(data_, cx, cy);
                    open = true;
                }
                header(data_, CAIRO_PATH_LINE_TO, 2);
                point(data_, p[0], p[1]);
                cx = p[0];
                cy = p[1];
                break;
            case Op::Quad:
            case Op::Cubic: {
                if (!open) {
                    header(data_, CAIRO_PATH_MOVE_TO, 2);
                    point(data_, cx, cy);
                    open = true;
                }
                double x1, y1, x2, y2, x3, y3;
                if (c.op == Op::Quad) {
                    // A quadratic becomes a cubic with controls two thirds of the way from each
                    // end toward the quadratic control. From (0,0) with control (3,3) to (6,0),
                    // this gives (2,2) and (4,2).
                    x1 = cx + 2.0 / 3.0 * (p[0] - cx);
                    y1 = cy + 2.0 / 3.0 * (p[1] - cy);
                    x2 = p[2] + 2.0 / 3.0 * (p[0] - p[2]);
                    y2 = p[3] + 2.0 / 3.0 * (p[1] - p[3]);
                    x3 = p[2];
                    y3 = p[3];
                } else {
                    x1 = p[0], y1 = p[1], x2 = p[2], y2 = p[3], x3 = p[4], y3 = p[5];
                }
                header(data_, CAIRO_PATH_CURVE_TO, 4);
                point(data_, x1, y1);
                point(data_, x2, y2);
                point(data_, x3, y3);
                cx = x3;
                cy = y3;
                break;
            }
            case Op::Close:
                // A close with no open outline is dropped, so repeated closes add nothing.
                if (!open) break;
                header(data_, CAIRO_PATH_CLOSE_PATH, 1);
                // After a close the current point goes back to the outline's start, as it does in
                // cairo.
                cx = sx;
                cy = sy;
                open = false;
                break;
        }
    }
}

void OutlinePath::appendTo(cairo_t* cr) const {
    if (data_.empty()) return;
    // cairo_path_t holds a non-const pointer, but cairo_append_path only reads from it.
    cairo_path_t path{CAIRO_STATUS_SUCCESS, const_cast<cairo_path_data_t*>(data_.data()), int(data_.size())};
    cairo_append_path(cr, &path);
}

rt::ShapeGraphics interpolate(const rt::ShapeGraphics& start, const rt::ShapeGraphics& end, double ratio) {
    const double t = std::clamp(ratio, 0.0, 1.0);
    rt::ShapeGraphics g = start;
    // Mixed points stay between their start and end coordinates, so the union of both boxes bounds
    // every ratio.
    g.bounds = {std::min(start.bounds.xMin, end.bounds.xMin), std::min(start.bounds.yMin, end.bounds.yMin),
                std::max(start.bounds.xMax, end.bounds.xMax), std::max(start.bounds.yMax, end.bounds.yMax)};
    // Only indices that both sides have are mixed. The start's extra entries stay as they are and
    // the end's extra entries are ignored.
    for (std::size_t i = 0; i < g.fills.size() && i < end.fills.size(); ++i)
        g.fills[i] = mixFill(start.fills[i], end.fills[i], t);
    for (std::size_t i = 0; i < g.strokes.size() && i < end.strokes.size(); ++i) {
        g.strokes[i].width = mix(start.strokes[i].width, end.strokes[i].width, t);
        g.strokes[i].color = mixColour(start.strokes[i].color, end.strokes[i].color, t);
    }
    for (std::size_t i = 0; i < g.paths.size() && i < end.paths.size(); ++i)
        g.paths[i] = mixPath(start.paths[i], end.paths[i], t);
    return g;
}

}  // namespace render
