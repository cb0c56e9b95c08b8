/*
 * Picks a picture recipe by name and draws it at the requested pixel size, and holds the helpers
 * the recipes share: a canvas whose context maps design units to pixels, small A8 coverage masks
 * drawn once through cairo, and a loop that blends such a mask in one solid colour into an ARGB32
 * surface's pixels. Because layMask writes the pixel data directly, callers flush the target
 * before laying masks and mark it dirty afterwards.
 */
#include "render/pictures/Pictures.h"

#include <algorithm>
#include <array>

#include "render/pictures/Drawing.h"

namespace render::pictures {

namespace {

struct Recipe {
    std::string_view name;
    SurfacePtr (*draw)(int width, int height);
};

constexpr std::array kRecipes = {
    Recipe{"cog", drawCog},
    Recipe{"intro-page", drawIntroPage},
    Recipe{"stadium", drawStadium},
    Recipe{"player-back", drawPlayerBack},
    Recipe{"player-hands-on-head", drawPlayerHandsOnHead},
    Recipe{"player-hands-on-face", drawPlayerHandsOnFace},
    Recipe{"player-arms-up", drawPlayerArmsUp},
};

}  // namespace

Canvas makeCanvas(int width, int height, double designWidth, double designHeight) {
    Canvas c;
    c.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    c.cr.reset(cairo_create(c.surface.get()));
    // X and y scale separately, so a size of another aspect ratio stretches the design rather than
    // cropping it.
    cairo_scale(c.cr.get(), width / designWidth, height / designHeight);
    return c;
}

Mask makeMask(int width, int height, int originX, int originY, const std::function<void(cairo_t*)>& draw) {
    Mask m;
    m.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
    m.originX = originX;
    m.originY = originY;
    ContextPtr cr(cairo_create(m.surface.get()));
    // Drawing starts at (originX, originY) in the mask; layMask subtracts the same origin so that
    // this point lands on its x, y.
    cairo_translate(cr.get(), originX, originY);
    draw(cr.get());
    cairo_surface_flush(m.surface.get());
    return m;
}

void layMask(cairo_surface_t* target, const Mask& mask, int x, int y, std::uint32_t rgb) {
    cairo_surface_t* coverage = mask.surface.get();
    const int left = x - mask.originX, top = y - mask.originY;
    // Clip to the target: left = -3 gives x0 = 3, skipping the mask's first three columns; x1
    // stops at the target's right edge.
    const int x0 = std::max(0, -left);
    const int x1 =
        std::min(cairo_image_surface_get_width(coverage), cairo_image_surface_get_width(target) - left);
    const int y0 = std::max(0, -top);
    const int y1 =
        std::min(cairo_image_surface_get_height(coverage), cairo_image_surface_get_height(target) - top);
    unsigned char* pixels = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    const unsigned char* alpha = cairo_image_surface_get_data(coverage);
    const int maskStride = cairo_image_surface_get_stride(coverage);
    // Premultiplied "over" of a solid colour, channel by channel (blue in the low byte).
    const std::uint32_t colour = 0xff000000u | rgb;
    for (int my = y0; my < y1; ++my) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + (top + my) * stride) + left;
        const unsigned char* a = alpha + my * maskStride;
        for (int mx = x0; mx < x1; ++mx) {
            const std::uint32_t k = a[mx];
            if (k == 0) continue;
            std::uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const std::uint32_t over = (colour >> shift) & 0xff, under = (row[mx] >> shift) & 0xff;
                // Each byte, alpha included, moves toward the opaque colour by k/255, rounded: k =
                // 255 gives the colour exactly.
                out |= ((over * k + under * (255 - k) + 127) / 255) << shift;
            }
            row[mx] = out;
        }
    }
}

SurfacePtr draw(std::string_view name, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    for (const Recipe& r : kRecipes)
        if (r.name == name) {
            SurfacePtr s = r.draw(width, height);
            // Flush so any pending cairo drawing reaches the pixel data before the caller reads
            // it.
            cairo_surface_flush(s.get());
            return s;
        }
    return nullptr;
}

}  // namespace render::pictures
