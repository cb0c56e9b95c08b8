#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "render/CairoUtil.h"
#include "render/PaintWithAlpha.h"

// The quick constant-opacity blend must give the very pixels cairo gives: the caches' pictures and the
// screenshots are compared bit for bit with drawings made without it.

namespace {

using render::SurfacePtr;

// Premultiplied pixels: clear, opaque, half covered and anything between, with runs of clear and of
// opaque ones so that whole blocks are skipped or copied.
SurfacePtr randomPicture(cairo_format_t format, int width, int height, std::uint32_t seed) {
    SurfacePtr s(cairo_image_surface_create(format, width, height));
    std::mt19937 random(seed);
    auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s.get()));
    const int stride = cairo_image_surface_get_stride(s.get()) / 4;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t kind = random() % 8;
            std::uint32_t a = kind == 0 ? 0 : kind < 3 ? 255 : random() % 256;
            if (x / 16 % 5 == 1) a = 0;    // a clear run
            if (x / 16 % 5 == 3) a = 255;  // an opaque one
            if (format == CAIRO_FORMAT_RGB24) a = 255;
            auto channel = [&] { return a == 0 ? 0u : std::uint32_t(random() % (a + 1)); };
            const std::uint32_t r = channel(), g = channel(), b = channel();
            // An RGB24 picture's top byte is not read: fill it with noise.
            const std::uint32_t top = format == CAIRO_FORMAT_RGB24 ? random() % 256 : a;
            pixels[y * stride + x] = top << 24 | r << 16 | g << 8 | b;
        }
    }
    cairo_surface_mark_dirty(s.get());
    return s;
}

SurfacePtr copyOf(cairo_surface_t* s) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    SurfacePtr c(cairo_image_surface_create(cairo_image_surface_get_format(s), w, h));
    cairo_surface_flush(s);
    std::memcpy(cairo_image_surface_get_data(c.get()), cairo_image_surface_get_data(s),
                std::size_t(cairo_image_surface_get_stride(s)) * h);
    cairo_surface_mark_dirty(c.get());
    return c;
}

int differingPixels(cairo_surface_t* a, cairo_surface_t* b) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    const int stride = cairo_image_surface_get_stride(a) / 4;
    const auto* pa = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(a));
    const auto* pb = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(b));
    int differ = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) differ += pa[y * stride + x] != pb[y * stride + x];
    return differ;
}

const double kAlphas[] = {0.5,   0.516,       1.0 / 3,     0.03125, 0.96875, 0.0333, 0.999,
                          0.002, 128.0 / 255, 127.5 / 255, 0.75,    1e-4,    1.0};

TEST(PaintWithAlpha, RowsBlendAsCairoBlendsThem) {
    for (cairo_format_t format : {CAIRO_FORMAT_ARGB32, CAIRO_FORMAT_RGB24}) {
        // 83 pixels: whole blocks of eight and a tail.
        SurfacePtr picture = randomPicture(format, 83, 5, 1);
        SurfacePtr under = randomPicture(CAIRO_FORMAT_ARGB32, 83, 5, 2);
        for (double alpha : kAlphas) {
            SCOPED_TRACE(testing::Message() << "format " << format << ", alpha " << alpha);
            SurfacePtr expected = copyOf(under.get());
            cairo_t* cr = cairo_create(expected.get());
            cairo_set_source_surface(cr, picture.get(), 0, 0);
            cairo_paint_with_alpha(cr, alpha);
            cairo_destroy(cr);

            SurfacePtr got = copyOf(under.get());
            const int stride = cairo_image_surface_get_stride(got.get()) / 4;
            for (int y = 0; y < 5; ++y)
                render::blendRow(
                    reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(picture.get())) +
                        y * stride,
                    reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(got.get())) + y * stride,
                    83, render::maskLevel(alpha), format == CAIRO_FORMAT_RGB24);
            cairo_surface_mark_dirty(got.get());
            EXPECT_EQ(differingPixels(got.get(), expected.get()), 0);
        }
    }
}

// Each case is drawn by paintWithAlpha and by cairo from the same start; `quick` says whether the blend
// is done here (on a processor that can), so that a case meant for it cannot pass by falling back. A
// picture without alpha laid over whole is a copy, always left to cairo.
TEST(PaintWithAlpha, PaintsAsCairoAndTakesOnlyTheCasesItCan) {
    struct Case {
        const char* name;
        cairo_format_t format;
        double pictureX, pictureY;  // where the picture is set, in device space
        double targetOffsetX;       // the target's device offset (a group's picture)
        std::vector<rt::PixelRect> clip;
        double unalignedClip;  // > 0: a clip box starting this far into a pixel
        cairo_extend_t extend;
        bool quick;
    };
    const Case cases[] = {
        {"whole picture", CAIRO_FORMAT_ARGB32, 0, 0, 0, {{0, 0, 61, 47}}, 0, CAIRO_EXTEND_NONE, true},
        {"opaque picture", CAIRO_FORMAT_RGB24, 0, 0, 0, {{0, 0, 61, 47}}, 0, CAIRO_EXTEND_NONE, true},
        {"moved picture, two boxes",
         CAIRO_FORMAT_ARGB32,
         7,
         -3,
         0,
         {{2, 2, 20, 9}, {30, 15, 25, 30}},
         0,
         CAIRO_EXTEND_NONE,
         true},
        {"group target", CAIRO_FORMAT_ARGB32, 5, 4, -6, {{6, 0, 40, 40}}, 0, CAIRO_EXTEND_NONE, true},
        {"clip beyond a clear edge",
         CAIRO_FORMAT_ARGB32,
         20,
         10,
         0,
         {{0, 0, 61, 47}},
         0,
         CAIRO_EXTEND_NONE,
         true},
        {"clip beyond a padded edge",
         CAIRO_FORMAT_ARGB32,
         20,
         10,
         0,
         {{0, 0, 61, 47}},
         0,
         CAIRO_EXTEND_PAD,
         false},
        {"picture between pixels",
         CAIRO_FORMAT_ARGB32,
         0.5,
         0,
         0,
         {{0, 0, 61, 47}},
         0,
         CAIRO_EXTEND_NONE,
         false},
        {"clip between pixels",
         CAIRO_FORMAT_ARGB32,
         0,
         0,
         0,
         {{3, 3, 30, 30}},
         0.25,
         CAIRO_EXTEND_NONE,
         false},
    };
    for (const Case& c : cases) {
        for (double alpha : kAlphas) {
            SCOPED_TRACE(testing::Message() << c.name << ", alpha " << alpha);
            SurfacePtr picture = randomPicture(c.format, 50, 40, 3);
            SurfacePtr under = randomPicture(CAIRO_FORMAT_ARGB32, 61, 47, 4);
            auto draw = [&](cairo_surface_t* target, bool quick) {
                cairo_surface_set_device_offset(target, c.targetOffsetX, 0);
                cairo_t* cr = cairo_create(target);
                for (const rt::PixelRect& r : c.clip)
                    cairo_rectangle(cr, r.x + c.unalignedClip, r.y + c.unalignedClip, r.width, r.height);
                cairo_clip(cr);
                cairo_set_source_surface(cr, picture.get(), c.pictureX, c.pictureY);
                cairo_pattern_set_extend(cairo_get_source(cr), c.extend);
                bool done = false;
                if (quick) {
                    done = render::blendAtWholePixels(cr, alpha);
                    if (!done) cairo_paint_with_alpha(cr, alpha);
                } else {
                    cairo_paint_with_alpha(cr, alpha);
                }
                cairo_destroy(cr);
                cairo_surface_set_device_offset(target, 0, 0);
                return done;
            };
            SurfacePtr expected = copyOf(under.get());
            draw(expected.get(), false);
            SurfacePtr got = copyOf(under.get());
            const bool copied = c.format == CAIRO_FORMAT_RGB24 && alpha >= 1;
            EXPECT_EQ(draw(got.get(), true), c.quick && !copied && render::wideBlendAvailable());
            EXPECT_EQ(differingPixels(got.get(), expected.get()), 0);
        }
    }
}

}  // namespace
