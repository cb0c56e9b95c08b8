#pragma once

// Small glue between the runtime's types and cairo's: owning handles, colours and matrices.

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "runtime/Geometry.h"
#include "runtime/Graphics.h"

namespace render {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct PatternDeleter {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct FontFaceDeleter {
    void operator()(cairo_font_face_t* f) const { cairo_font_face_destroy(f); }
};
struct ScaledFontDeleter {
    void operator()(cairo_scaled_font_t* f) const { cairo_scaled_font_destroy(f); }
};

using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, PatternDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;
using FontFacePtr = std::unique_ptr<cairo_font_face_t, FontFaceDeleter>;
using ScaledFontPtr = std::unique_ptr<cairo_scaled_font_t, ScaledFontDeleter>;

// A colour as cairo wants it: straight (not premultiplied) channels from 0 to 1.
struct Rgba {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;
};

inline Rgba toRgba(rt::Argb c) {
    const rt::Channels ch = rt::channelsOf(c);
    return {ch.r / 255.0, ch.g / 255.0, ch.b / 255.0, ch.a / 255.0};
}

// The colour after a colour transform, which works on 0..255 channels.
inline Rgba transformed(rt::Argb c, const rt::ColorTransform& ct) {
    auto channel = [](int v, double mul, double add) { return std::clamp(v * mul + add, 0.0, 255.0) / 255.0; };
    const rt::Channels ch = rt::channelsOf(c);
    return {channel(ch.r, ct.redMul, ct.redAdd), channel(ch.g, ct.greenMul, ct.greenAdd),
            channel(ch.b, ct.blueMul, ct.blueAdd), channel(ch.a, ct.alphaMul, ct.alphaAdd)};
}

inline void setSource(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// The runtime's matrix (translation in twips) as a cairo matrix in points.
inline cairo_matrix_t toCairo(const rt::Matrix& m) {
    cairo_matrix_t out;
    cairo_matrix_init(&out, m.a, m.b, m.c, m.d, m.txPoints(), m.tyPoints());
    return out;
}

// parent · child: `child` applied first.
inline cairo_matrix_t compose(const cairo_matrix_t& parent, const cairo_matrix_t& child) {
    cairo_matrix_t out;
    cairo_matrix_multiply(&out, &child, &parent);
    return out;
}

// The window and the renderer measure pixels with the one box.
using rt::PixelRect;

// A box in device coordinates, kept in doubles until it is rounded out to pixels.
struct DeviceBox {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    bool empty = true;

    void add(double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        if (empty) {
            x0 = x1 = x;
            y0 = y1 = y;
            empty = false;
            return;
        }
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    void add(const DeviceBox& other) {
        if (other.empty) return;
        add(other.x0, other.y0);
        add(other.x1, other.y1);
    }
    void add(const rt::Rect& local, const cairo_matrix_t& m) {
        const double xs[2] = {local.xMin, local.xMax};
        const double ys[2] = {local.yMin, local.yMax};
        for (double x : xs)
            for (double y : ys) {
                double dx = x, dy = y;
                cairo_matrix_transform_point(&m, &dx, &dy);
                add(dx, dy);
            }
    }
    void pad(double dx, double dy) {
        if (empty) return;
        x0 -= dx;
        y0 -= dy;
        x1 += dx;
        y1 += dy;
    }
    // The whole pixels it touches; boxes beyond any sensible size are cut to keep arithmetic in range.
    PixelRect pixels() const {
        if (empty) return {};
        constexpr double kLimit = 1 << 24;
        int ix0 = int(std::floor(std::clamp(x0, -kLimit, kLimit)));
        int iy0 = int(std::floor(std::clamp(y0, -kLimit, kLimit)));
        int ix1 = int(std::ceil(std::clamp(x1, -kLimit, kLimit)));
        int iy1 = int(std::ceil(std::clamp(y1, -kLimit, kLimit)));
        return {ix0, iy0, ix1 - ix0, iy1 - iy0};
    }
};

// Where two boxes overlap; empty when they do not.
inline DeviceBox overlap(const DeviceBox& a, const DeviceBox& b) {
    DeviceBox out;
    if (a.empty || b.empty) return out;
    const double x0 = std::max(a.x0, b.x0), y0 = std::max(a.y0, b.y0);
    const double x1 = std::min(a.x1, b.x1), y1 = std::min(a.y1, b.y1);
    if (x0 >= x1 || y0 >= y1) return out;
    out.add(x0, y0);
    out.add(x1, y1);
    return out;
}

}  // namespace render
