#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace rt {

// Positions are stored the way the movie stores them: in twips, twenty to a point.
inline constexpr int kTwipsPerPoint = 20;

// Points to twips, cut toward zero: what a script's `x = 12.345` keeps.
inline std::int32_t pointsToTwipsTruncated(double points) {
    double twips = std::trunc(points * kTwipsPerPoint);
    if (!(twips == twips)) return 0;  // NaN positions collapse to the origin
    return static_cast<std::int32_t>(std::clamp(twips, -2147483648.0, 2147483647.0));
}

// Points to twips, to the nearest twip: how authored content (given to two decimals) is read.
inline std::int32_t pointsToTwipsRounded(double points) {
    return static_cast<std::int32_t>(std::lround(points * kTwipsPerPoint));
}

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// An axis-aligned box in points.
struct Rect {
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;

    double width() const { return xMax - xMin; }
    double height() const { return yMax - yMin; }
    bool contains(Point p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
};

// Union of two optional boxes; an empty side gives the other.
inline std::optional<Rect> unite(std::optional<Rect> a, std::optional<Rect> b) {
    if (!a) return b;
    if (!b) return a;
    return Rect{std::min(a->xMin, b->xMin), std::min(a->yMin, b->yMin), std::max(a->xMax, b->xMax),
                std::max(a->yMax, b->yMax)};
}

// A box of whole output pixels (a window's, a picture's, a cached layer's); empty when either side is
// not positive.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Where two boxes overlap; empty (of size 0) when they do not.
inline PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    int x0 = std::max(a.x, b.x);
    int y0 = std::max(a.y, b.y);
    int x1 = std::min(a.right(), b.right());
    int y1 = std::min(a.bottom(), b.bottom());
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The smallest box holding both (neither may be empty).
inline PixelRect unite(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.right(), b.right()) - x0, std::max(a.bottom(), b.bottom()) - y0};
}

// Whether `outer` holds all of `inner`.
inline bool holds(const PixelRect& outer, const PixelRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

// The box widened by dx pixels on the left and right and dy at the top and bottom; an empty box
// stays as it is.
inline PixelRect grow(const PixelRect& r, int dx, int dy) {
    if (r.empty()) return r;
    return {r.x - dx, r.y - dy, r.width + 2 * dx, r.height + 2 * dy};
}

// A 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty, translation in twips.
struct Matrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    std::int32_t tx = 0;
    std::int32_t ty = 0;

    double txPoints() const { return tx / double(kTwipsPerPoint); }
    double tyPoints() const { return ty / double(kTwipsPerPoint); }

    Point apply(Point p) const { return {a * p.x + c * p.y + txPoints(), b * p.x + d * p.y + tyPoints()}; }

    // The inverse, if the matrix can be inverted; translation kept in points through `applyInverse`.
    std::optional<Point> applyInverse(Point p) const {
        double det = a * d - b * c;
        if (det == 0 || !std::isfinite(det)) return std::nullopt;
        double x = p.x - txPoints();
        double y = p.y - tyPoints();
        return Point{(d * x - c * y) / det, (-b * x + a * y) / det};
    }

    // The box that holds `r` once transformed.
    Rect apply(const Rect& r) const {
        Point corners[4] = {apply(Point{r.xMin, r.yMin}), apply(Point{r.xMax, r.yMin}),
                            apply(Point{r.xMin, r.yMax}), apply(Point{r.xMax, r.yMax})};
        Rect out{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
        for (const Point& p : corners) {
            out.xMin = std::min(out.xMin, p.x);
            out.yMin = std::min(out.yMin, p.y);
            out.xMax = std::max(out.xMax, p.x);
            out.yMax = std::max(out.yMax, p.y);
        }
        return out;
    }

    friend bool operator==(const Matrix&, const Matrix&) = default;
};

// this · other: apply `other` first, then `this` (a child's matrix inside its parent's).
inline Matrix concat(const Matrix& parent, const Matrix& child) {
    Matrix m;
    m.a = parent.a * child.a + parent.c * child.b;
    m.b = parent.b * child.a + parent.d * child.b;
    m.c = parent.a * child.c + parent.c * child.d;
    m.d = parent.b * child.c + parent.d * child.d;
    Point t = parent.apply(Point{child.txPoints(), child.tyPoints()});
    m.tx = pointsToTwipsRounded(t.x);
    m.ty = pointsToTwipsRounded(t.y);
    return m;
}

// Colour transform: channel' = channel · mul + add, channels and offsets in 0..255.
struct ColorTransform {
    double redMul = 1;
    double greenMul = 1;
    double blueMul = 1;
    double alphaMul = 1;
    double redAdd = 0;
    double greenAdd = 0;
    double blueAdd = 0;
    double alphaAdd = 0;

    bool isIdentity() const { return *this == ColorTransform{}; }
    bool changesColour() const {
        return redMul != 1 || greenMul != 1 || blueMul != 1 || redAdd != 0 || greenAdd != 0 || blueAdd != 0;
    }

    friend bool operator==(const ColorTransform&, const ColorTransform&) = default;
};

// Inner transform first, then outer.
inline ColorTransform concat(const ColorTransform& outer, const ColorTransform& inner) {
    ColorTransform r;
    r.redMul = inner.redMul * outer.redMul;
    r.greenMul = inner.greenMul * outer.greenMul;
    r.blueMul = inner.blueMul * outer.blueMul;
    r.alphaMul = inner.alphaMul * outer.alphaMul;
    r.redAdd = inner.redAdd * outer.redMul + outer.redAdd;
    r.greenAdd = inner.greenAdd * outer.greenMul + outer.greenAdd;
    r.blueAdd = inner.blueAdd * outer.blueMul + outer.blueAdd;
    r.alphaAdd = inner.alphaAdd * outer.alphaMul + outer.alphaAdd;
    return r;
}

}  // namespace rt
