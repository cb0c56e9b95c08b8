/*
 * Per-pixel colour work and a separable box blur on premultiplied ARGB32 views, changed in place.
 * The colour functions undo premultiplication for each pixel, apply their mix in straight 0..255
 * colour, then multiply back by the new alpha. In each pass the blur runs a horizontal
 * sliding-window sweep over every row, then a vertical sweep that keeps a running sum per column.
 * Both sweeps divide by the full window through a fixed-point reciprocal, so pixels past the edge
 * weigh as transparent. One scratch vector from the caller serves both sweeps.
 */
#include "render/FilterEffects.h"

#include <algorithm>
#include <cmath>

#include "runtime/Graphics.h"

namespace render {

namespace {

// Clamps, then rounds to the nearest byte: 127.5 becomes 128 and -3 becomes 0.
inline int clampByte(double v) { return int(std::lround(std::clamp(v, 0.0, 255.0))); }

// One sliding-window pass over `count` pixels `step` apart, from `in` to `out` (which may not alias).
void boxLine(const std::uint32_t* in, std::uint32_t* out, int count, int step, int radius) {
    // Each output is the mean of 2·radius+1 pixels centred on it. Near the ends the missing pixels
    // add nothing but still count in the divisor. The reciprocal is rounded up so that a window
    // full of 255s still gives 255: for radius 1, 765 · 5592406 >> 24 is 255.
    const int window = 2 * radius + 1;
    // sum · reciprocal >> 24 divides by the window without a division per pixel.
    const std::uint64_t reciprocal = ((std::uint64_t(1) << 24) + window - 1) / window;
    std::uint32_t sa = 0, sr = 0, sg = 0, sb = 0;
    auto add = [&](std::uint32_t p) {
        const rt::Channels c = rt::channelsOf(p);
        sa += c.a;
        sr += c.r;
        sg += c.g;
        sb += c.b;
    };
    auto sub = [&](std::uint32_t p) {
        const rt::Channels c = rt::channelsOf(p);
        sa -= c.a;
        sr -= c.r;
        sg -= c.g;
        sb -= c.b;
    };
    // Primes the sum with the pixels left of the first step's addition. The loop then adds the
    // pixel at i + radius, so at i = 0 the window holds pixels 0..radius.
    for (int i = 0; i < std::min(radius, count); ++i) add(in[std::size_t(i) * step]);
    for (int i = 0; i < count; ++i) {
        if (i + radius < count) add(in[std::size_t(i + radius) * step]);
        // Drops the pixel that has just left the window on the left.
        if (i - radius - 1 >= 0) sub(in[std::size_t(i - radius - 1) * step]);
        auto avg = [&](std::uint32_t s) { return int((s * reciprocal) >> 24); };
        out[std::size_t(i) * step] = rt::packArgb(avg(sa), avg(sr), avg(sg), avg(sb));
    }
}

// boxLine may not write where it reads, so each row is copied into `line` first and blurred back
// into place.
void blurRows(const PixelView& v, int radius, std::vector<std::uint32_t>& line) {
    line.resize(v.width);
    for (int y = 0; y < v.height; ++y) {
        std::uint32_t* row = v.row(y);
        std::copy(row, row + v.width, line.begin());
        boxLine(line.data(), row, v.width, 1, radius);
    }
}

// Columns are walked a row at a time, with a running sum per column, to stay kind to the cache.
void blurColumns(const PixelView& v, int radius, std::vector<std::uint32_t>& scratch) {
    const int w = v.width;
    const int h = v.height;
    const int window = 2 * radius + 1;
    const std::uint64_t reciprocal = ((std::uint64_t(1) << 24) + window - 1) / window;
    // The source rows a window needs are overwritten as it moves down, so keep a copy of the picture.
    scratch.resize(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) std::copy(v.row(y), v.row(y) + w, scratch.begin() + std::size_t(y) * w);
    // Four running sums per column, for alpha, red, green and blue in turn. A subtraction adds the
    // negated value, which wraps back to the right total in unsigned arithmetic.
    std::vector<std::uint32_t> sums(std::size_t(w) * 4, 0);
    auto accumulate = [&](int y, int sign) {
        const std::uint32_t* src = scratch.data() + std::size_t(y) * w;
        for (int x = 0; x < w; ++x) {
            const rt::Channels c = rt::channelsOf(src[x]);
            std::uint32_t* s = &sums[std::size_t(x) * 4];
            s[0] += sign * std::uint32_t(c.a);
            s[1] += sign * std::uint32_t(c.r);
            s[2] += sign * std::uint32_t(c.g);
            s[3] += sign * std::uint32_t(c.b);
        }
    };
    // Same priming as in boxLine: rows 0..radius-1 are summed before the first output row adds row
    // radius.
    for (int y = 0; y < std::min(radius, h); ++y) accumulate(y, 1);
    for (int y = 0; y < h; ++y) {
        if (y + radius < h) accumulate(y + radius, 1);
        if (y - radius - 1 >= 0) accumulate(y - radius - 1, -1);
        std::uint32_t* out = v.row(y);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t* s = &sums[std::size_t(x) * 4];
            out[x] = rt::packArgb(int((s[0] * reciprocal) >> 24), int((s[1] * reciprocal) >> 24),
                          int((s[2] * reciprocal) >> 24), int((s[3] * reciprocal) >> 24));
        }
    }
}

}  // namespace

void applyColorTransform(const PixelView& v, const rt::ColorTransform& ct) {
    for (int y = 0; y < v.height; ++y) {
        std::uint32_t* row = v.row(y);
        for (int x = 0; x < v.width; ++x) {
            const rt::Channels p = rt::channelsOf(row[x]);
            const int a = p.a;
            // Fully transparent pixels are left alone, so an alpha offset cannot make them appear.
            if (a == 0) continue;
            // Undoes premultiplication. For a = 128 and r = 64, straight red is about 127.5. An
            // identity transform rounds that to 128 and stores 128·128/255 = 64.
            const double unmul = 255.0 / a;
            int na = clampByte(a * ct.alphaMul + ct.alphaAdd);
            int r = clampByte(p.r * unmul * ct.redMul + ct.redAdd);
            int g = clampByte(p.g * unmul * ct.greenMul + ct.greenAdd);
            int b = clampByte(p.b * unmul * ct.blueMul + ct.blueAdd);
            row[x] = rt::packArgb(na, r * na / 255, g * na / 255, b * na / 255);
        }
    }
}

void applyColorMatrix(const PixelView& v, const std::array<double, 20>& m) {
    // The alpha row is m[15..19]. A transparent pixel has zero straight colour and zero alpha, so
    // its new alpha is just m[19]. While m[19] is not positive, such a pixel can be skipped.
    const bool transparentStays = m[19] <= 0;
    for (int y = 0; y < v.height; ++y) {
        std::uint32_t* row = v.row(y);
        for (int x = 0; x < v.width; ++x) {
            const rt::Channels p = rt::channelsOf(row[x]);
            const int a = p.a;
            if (a == 0 && transparentStays) continue;
            // Transparent pixels reach here only when m[19] is positive. Their straight colour
            // counts as zero, so their new colour comes from the offsets m[4], m[9] and m[14].
            const double unmul = a ? 255.0 / a : 0;
            const double r = p.r * unmul;
            const double g = p.g * unmul;
            const double b = p.b * unmul;
            // Row k of the matrix holds the red, green, blue and alpha weights, then an offset.
            // The rows start at 0, 5, 10 and 15.
            auto out = [&](int k) {
                return clampByte(m[k] * r + m[k + 1] * g + m[k + 2] * b + m[k + 3] * a + m[k + 4]);
            };
            int na = out(15);
            row[x] = rt::packArgb(na, out(0) * na / 255, out(5) * na / 255, out(10) * na / 255);
        }
    }
}

void boxBlur(const PixelView& view, int radiusX, int radiusY, int passes,
             std::vector<std::uint32_t>& scratch) {
    // An empty view returns at once, before any scratch is sized.
    if (view.width <= 0 || view.height <= 0) return;
    // Rows go first, then columns, in each pass. A radius of 0 skips that axis, and a pass count
    // of 0 or less leaves the view as it was.
    for (int pass = 0; pass < passes; ++pass) {
        if (radiusX > 0) blurRows(view, radiusX, scratch);
        if (radiusY > 0) blurColumns(view, radiusY, scratch);
    }
}

}  // namespace render
