/*
 * Lays a cairo source picture over an ARGB32 image target with the OVER operator at a constant
 * opacity, blending the pixels directly when the picture sits at whole pixels and the clip is a
 * list of whole-pixel rectangles, and calling cairo_paint_with_alpha otherwise. blendAtWholePixels
 * checks the context, picture, matrix, target and clip, then works out the covered spans before
 * touching any pixel, so a rejected case changes nothing. Each row of a span goes to blendRow,
 * which uses the eight-pixel AVX2 loop when the processor supports it and the one-pixel loop for
 * the rest. Both loops use the same rounded x·y/255, so they give identical pixels.
 */
#include "render/PaintWithAlpha.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/CairoUtil.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SHOOTOUT_WIDE_BLEND 1
#endif

namespace render {

namespace {

// pixman's x·y/255, rounded: (t + t/256) / 256 with t = x·y + 128.
inline std::uint32_t times(std::uint32_t x, std::uint32_t y) {
    const std::uint32_t t = x * y + 0x80;
    // Example: x = y = 128 gives t = 16512, then (16512 + 64) >> 8 = 64, which is 16384/255
    // rounded.
    return (t + (t >> 8)) >> 8;
}

// Every channel, alpha included, becomes src·mask + dst·(255 − srcAlpha·mask), capped at 255; the
// cap matters only for premultiplied input whose colour exceeds its alpha.
inline std::uint32_t blendPixel(std::uint32_t s, std::uint32_t d, std::uint32_t mask) {
    if (s == 0) return d;  // adds nothing: d·255/255 is d
    const std::uint32_t keep = 255 - times(s >> 24, mask);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t c = times((s >> shift) & 0xff, mask) + times((d >> shift) & 0xff, keep);
        out |= std::min<std::uint32_t>(c, 255) << shift;
    }
    return out;
}

void blendRowScalar(const std::uint32_t* src, std::uint32_t* dst, int count, std::uint8_t mask, bool opaque) {
    // RGB24 pixels may hold anything in their top byte, so it is forced to 0xff rather than read.
    const std::uint32_t alphaBits = opaque ? 0xff000000u : 0;
    for (int i = 0; i < count; ++i) dst[i] = blendPixel(src[i] | alphaBits, dst[i], mask);
}

#ifdef SHOOTOUT_WIDE_BLEND

// Each product is at most 255·255, so the +0x80 never saturates, and the high half of t·0x101
// equals (t + (t >> 8)) >> 8 exactly, the same as times.
__attribute__((target("avx2"))) inline __m256i times16(__m256i x, __m256i y) {
    const __m256i t = _mm256_adds_epu16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(0x80));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(0x101));
}

// Eight pixels at a time, each channel widened to 16 bits, in the order pixman's own loop takes.
__attribute__((target("avx2"))) void blendRowWide(const std::uint32_t* src, std::uint32_t* dst, int count,
                                                  std::uint8_t mask, bool opaque) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i mask16 = _mm256_set1_epi16(mask);
    const __m256i full = _mm256_set1_epi16(0xff);
    const __m256i opaqueBits = _mm256_set1_epi32(int(0xff000000u));
    const __m256i alphaBits = opaque ? opaqueBits : zero;
    const bool wholeMask = mask == 255;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s =
            _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)), alphaBits);
        // Eight zero pixels leave dst as it is, as blendPixel does; zero pixels inside a mixed
        // block come out unchanged from the arithmetic too (mask part 0, keep 255).
        if (_mm256_testz_si256(s, s)) continue;
        // Laid over whole (mask 255), opaque pixels replace what is under them: s·255/255 is s.
        if (wholeMask &&
            _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, opaqueBits), opaqueBits)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        __m256i halves[2];
        for (int h = 0; h < 2; ++h) {
            // Unpacking works within each 128-bit lane: the low half holds pixels 0, 1, 4 and 5,
            // and the high half holds 2, 3, 6 and 7. packus at the end puts them back in order.
            const __m256i sh = h == 0 ? _mm256_unpacklo_epi8(s, zero) : _mm256_unpackhi_epi8(s, zero);
            const __m256i dh = h == 0 ? _mm256_unpacklo_epi8(d, zero) : _mm256_unpackhi_epi8(d, zero);
            // Word 3 and word 7 are the two pixels' alpha bytes; these shuffles copy each alpha
            // across its own pixel's four words.
            const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sh, 0xff), 0xff);
            // The value is at most 255 within a 16-bit word, so XOR with 0xff gives 255 minus it.
            const __m256i keep = _mm256_xor_si256(times16(alpha, mask16), full);
            // The high bytes are zero, so the saturating byte add caps each channel at 255, like
            // std::min in blendPixel.
            halves[h] = _mm256_adds_epu8(times16(sh, mask16), times16(dh, keep));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_packus_epi16(halves[0], halves[1]));
    }
    // The last count % 8 pixels, or all of them when count < 8, go through the scalar loop.
    blendRowScalar(src + i, dst + i, count - i, mask, opaque);
}

bool wideBlend() {
    // The CPU check runs once; later calls read the cached result.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#else

bool wideBlend() { return false; }

#endif

// The bound keeps the later int conversions in range.
bool whole(double v) { return v == std::floor(v) && std::abs(v) < 1e8; }

bool plainImage(cairo_surface_t* s) {
    if (cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    double sx, sy;
    cairo_surface_get_device_scale(s, &sx, &sy);
    return sx == 1 && sy == 1;
}

// The clip as whole-pixel rectangles in device space; false when it is not such a list.
bool clipRectangles(cairo_t* cr, std::vector<PixelRect>& out) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    cairo_restore(cr);
    // cairo reports a clip that is not a rectangle list through this status. Partial output is
    // then ignored, because the caller gives up.
    bool ok = list->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; ok && i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& r = list->rectangles[i];
        ok = whole(r.x) && whole(r.y) && whole(r.width) && whole(r.height);
        if (ok) out.push_back(PixelRect{int(r.x), int(r.y), int(r.width), int(r.height)});
    }
    cairo_rectangle_list_destroy(list);
    return ok;
}

}  // namespace

bool wideBlendAvailable() { return wideBlend(); }

// Done here when cairo's blend would land on pixman's constant-mask OVER of a picture at whole pixels.
bool blendAtWholePixels(cairo_t* cr, double alpha) {
    // !(alpha > 0) also turns away NaN.
    if (!wideBlend() || !(alpha > 0) || cairo_status(cr) != CAIRO_STATUS_SUCCESS ||
        cairo_get_operator(cr) != CAIRO_OPERATOR_OVER)
        return false;
    cairo_pattern_t* source = cairo_get_source(cr);
    cairo_surface_t* picture = nullptr;
    if (cairo_pattern_get_surface(source, &picture) != CAIRO_STATUS_SUCCESS || !plainImage(picture))
        return false;
    const cairo_format_t format = cairo_image_surface_get_format(picture);
    // Laid over whole, a picture without alpha is copied, which pixman does as fast as memory allows.
    if (format != CAIRO_FORMAT_ARGB32 && !(format == CAIRO_FORMAT_RGB24 && alpha < 1)) return false;
    double px, py;
    cairo_surface_get_device_offset(picture, &px, &py);
    cairo_matrix_t m;  // device to picture
    cairo_pattern_get_matrix(source, &m);
    if (px != 0 || py != 0 || m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || !whole(m.x0) ||
        !whole(m.y0))
        return false;
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (!plainImage(target) || cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32) return false;
    double ox, oy;
    cairo_surface_get_device_offset(target, &ox, &oy);
    if (!whole(ox) || !whole(oy)) return false;
    std::vector<PixelRect> clip;
    if (!clipRectangles(cr, clip)) return false;

    // In the target's pixels: what is changed, and where in the picture it comes from.
    const int dx = int(ox), dy = int(oy), sx = int(m.x0) - dx, sy = int(m.y0) - dy;
    const PixelRect targetBox{0, 0, cairo_image_surface_get_width(target),
                              cairo_image_surface_get_height(target)};
    const PixelRect pictureBox{-sx, -sy, cairo_image_surface_get_width(picture),
                               cairo_image_surface_get_height(picture)};
    const bool beyondIsClear = cairo_pattern_get_extend(source) == CAIRO_EXTEND_NONE;
    std::vector<PixelRect> spans;
    for (const PixelRect& r : clip) {
        const PixelRect onTarget = intersect(PixelRect{r.x + dx, r.y + dy, r.width, r.height}, targetBox);
        if (onTarget.empty()) continue;
        const PixelRect covered = intersect(onTarget, pictureBox);
        // Beyond its edge the picture is clear (adds nothing) or padded, which is left to cairo.
        if (!beyondIsClear && !(covered == onTarget)) return false;
        if (!covered.empty()) spans.push_back(covered);
    }

    // maskLevel clamps alpha to [0, 1], so alpha above 1 blends with mask 255.
    const std::uint8_t mask = maskLevel(alpha);
    const bool opaque = format == CAIRO_FORMAT_RGB24;
    // Both surfaces are flushed so that pending cairo drawing lands before their memory is read
    // directly.
    cairo_surface_flush(picture);
    cairo_surface_flush(target);
    const auto* from = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(picture));
    auto* to = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(target));
    // The stride is in bytes, and each row pointer steps in 32-bit pixels.
    const std::size_t fromStride = std::size_t(cairo_image_surface_get_stride(picture)) / 4;
    const std::size_t toStride = std::size_t(cairo_image_surface_get_stride(target)) / 4;
    for (const PixelRect& r : spans) {
        for (int y = r.y; y < r.bottom(); ++y)
            blendRow(from + std::size_t(y + sy) * fromStride + (r.x + sx),
                     to + std::size_t(y) * toStride + r.x, r.width, mask, opaque);
    }
    // cairo must be told that the memory changed behind its back before it draws on the target
    // again.
    cairo_surface_mark_dirty(target);
    return true;
}

std::uint8_t maskLevel(double alpha) {
    // cairo keeps a colour's alpha in 16 bits, rounded; pixman takes the top 8 of them.
    const auto level16 = std::uint16_t(std::clamp(alpha, 0.0, 1.0) * 65535.0 + 0.5);
    return std::uint8_t(level16 >> 8);
}

void blendRow(const std::uint32_t* src, std::uint32_t* dst, int count, std::uint8_t mask, bool opaque) {
#ifdef SHOOTOUT_WIDE_BLEND
    if (wideBlend()) {
        blendRowWide(src, dst, count, mask, opaque);
        return;
    }
#endif
    blendRowScalar(src, dst, count, mask, opaque);
}

void paintWithAlpha(cairo_t* cr, double alpha) {
    // A false result has modified nothing, so cairo can still do the whole paint.
    if (!blendAtWholePixels(cr, alpha)) cairo_paint_with_alpha(cr, alpha);
}

}  // namespace render
