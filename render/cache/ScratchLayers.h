#pragma once

// Keeps: the pixel memory of one frame's scratch groups (faded, tinted, blended or masked parts of the
// display list), never their pictures: a layer comes cleared. Keyed by: size (the smallest free buffer
// that fits). Lets go: at the end of each frame, the largest buffers beyond a few, or beyond a screen's worth
// in all (see FrameCaches).

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "render/CairoUtil.h"
#include "render/FilterEffects.h"

namespace render {

class ScratchLayers;

// A cleared ARGB32 picture covering `rect` of the device; draw through `cr()` in device coordinates.
class Layer {
public:
    Layer() = default;
    Layer(Layer&& other) noexcept { *this = std::move(other); }
    Layer& operator=(Layer&& other) noexcept;
    ~Layer();

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    const PixelRect& rect() const { return rect_; }
    // The pixels, once drawing is done (flushes cairo); call `markDirty` after changing them.
    PixelView pixels() const;
    void markDirty() const { cairo_surface_mark_dirty(surface_); }

private:
    friend class ScratchLayers;
    ScratchLayers* pool_ = nullptr;
    std::size_t buffer_ = 0;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    PixelRect rect_;
};

class ScratchLayers {
public:
    ScratchLayers() = default;
    ScratchLayers(const ScratchLayers&) = delete;
    ScratchLayers& operator=(const ScratchLayers&) = delete;

    Layer acquire(const PixelRect& rect);
    // Lets go of spare memory beyond a few buffers and `keepBytes` in all, the largest first.
    void trim(std::size_t keepBytes);
    // Lets go of all memory no layer holds now.
    void releaseSpare();

private:
    friend class Layer;
    struct Buffer {
        std::unique_ptr<std::uint32_t[]> pixels;
        std::size_t capacity = 0;
        bool inUse = false;
    };
    void release(std::size_t buffer) { buffers_[buffer].inUse = false; }

    std::vector<Buffer> buffers_;
};

}  // namespace render
