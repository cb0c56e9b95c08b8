#pragma once

// Picture memory handed back by pictures that were let go, for the next picture to reuse: a fresh
// allocation of a few megabytes costs more in page faults than drawing into it.

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "render/CairoUtil.h"

namespace render {

class SpareSurfaces {
public:
    // A cleared ARGB32 surface of at least `width` × `height` (only that corner is cleared and meant
    // to be used), or null when cairo cannot make one.
    SurfacePtr take(int width, int height) {
        for (std::size_t i = 0; i < spares_.size(); ++i) {
            cairo_surface_t* s = spares_[i].get();
            const int w = cairo_image_surface_get_width(s);
            const int h = cairo_image_surface_get_height(s);
            // Not when most of it would lie idle.
            if (width <= w && height <= h && 2 * std::int64_t(width) * height >= std::int64_t(w) * h) {
                SurfacePtr found = std::move(spares_[i]);
                spares_.erase(spares_.begin() + std::ptrdiff_t(i));
                clear(found.get(), width, height);
                return found;
            }
        }
        SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
        return s;
    }

    void give(SurfacePtr surface) {
        if (!surface) return;
        cairo_surface_set_device_offset(surface.get(), 0, 0);
        spares_.push_back(std::move(surface));
        if (spares_.size() > kKeep) spares_.erase(spares_.begin());
    }

    void clear() { spares_.clear(); }

private:
    static constexpr std::size_t kKeep = 6;

    static void clear(cairo_surface_t* s, int width, int height) {
        cairo_surface_flush(s);
        unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < height; ++y)
            std::memset(data + std::size_t(y) * stride, 0, std::size_t(width) * 4);
        cairo_surface_mark_dirty(s);
    }

    std::vector<SurfacePtr> spares_;
};

}  // namespace render
