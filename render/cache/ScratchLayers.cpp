#include "render/cache/ScratchLayers.h"

#include <cstring>
#include <utility>

namespace render {

Layer& Layer::operator=(Layer&& other) noexcept {
    if (this == &other) return *this;
    this->~Layer();
    pool_ = std::exchange(other.pool_, nullptr);
    buffer_ = other.buffer_;
    surface_ = std::exchange(other.surface_, nullptr);
    cr_ = std::exchange(other.cr_, nullptr);
    rect_ = other.rect_;
    return *this;
}

Layer::~Layer() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) {
        // Nothing may draw from or into the memory once it goes back to the pool.
        cairo_surface_finish(surface_);
        cairo_surface_destroy(surface_);
    }
    if (pool_) pool_->release(buffer_);
    cr_ = nullptr;
    surface_ = nullptr;
    pool_ = nullptr;
}

PixelView Layer::pixels() const {
    cairo_surface_flush(surface_);
    return {reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface_)), rect_.width,
            rect_.height, cairo_image_surface_get_stride(surface_) / 4};
}

Layer ScratchLayers::acquire(const PixelRect& rect) {
    const std::size_t need = std::size_t(rect.width) * rect.height;
    std::size_t best = buffers_.size();
    for (std::size_t i = 0; i < buffers_.size(); ++i) {
        const Buffer& b = buffers_[i];
        if (!b.inUse && b.capacity >= need &&
            (best == buffers_.size() || b.capacity < buffers_[best].capacity))
            best = i;
    }
    if (best == buffers_.size()) {
        // Grow the largest free buffer rather than keep many small ones.
        for (std::size_t i = 0; i < buffers_.size(); ++i)
            if (!buffers_[i].inUse &&
                (best == buffers_.size() || buffers_[i].capacity > buffers_[best].capacity))
                best = i;
        if (best == buffers_.size()) buffers_.emplace_back();
        buffers_[best].pixels.reset(new std::uint32_t[need]);
        buffers_[best].capacity = need;
    }
    Buffer& b = buffers_[best];
    b.inUse = true;
    std::memset(b.pixels.get(), 0, need * 4);

    Layer layer;
    layer.pool_ = this;
    layer.buffer_ = best;
    layer.rect_ = rect;
    layer.surface_ =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(b.pixels.get()),
                                            CAIRO_FORMAT_ARGB32, rect.width, rect.height, rect.width * 4);
    // Device coordinates stay those of the whole output, so nested groups line up.
    cairo_surface_set_device_offset(layer.surface_, -rect.x, -rect.y);
    layer.cr_ = cairo_create(layer.surface_);
    return layer;
}

void ScratchLayers::trim(std::size_t keepBytes) {
    // Keep a few buffers for the nesting of the next frame, within `keepBytes`; the largest go first, so
    // that a rare full-screen group does not stay behind while the small ones of every frame do.
    constexpr std::size_t kKeep = 8;
    std::size_t kept = 0, bytes = 0;
    for (const Buffer& b : buffers_) {
        kept += b.capacity > 0;
        bytes += b.capacity * 4;
    }
    while (kept > kKeep || bytes > keepBytes) {
        Buffer* largest = nullptr;
        for (Buffer& b : buffers_)
            if (!b.inUse && b.capacity > 0 && (!largest || b.capacity > largest->capacity)) largest = &b;
        if (!largest) break;
        bytes -= largest->capacity * 4;
        --kept;
        largest->pixels.reset();
        largest->capacity = 0;
    }
    while (!buffers_.empty() && !buffers_.back().inUse && buffers_.back().capacity == 0) buffers_.pop_back();
}

void ScratchLayers::releaseSpare() {
    for (Buffer& b : buffers_) {
        if (b.inUse) continue;
        b.pixels.reset();
        b.capacity = 0;
    }
    while (!buffers_.empty() && !buffers_.back().inUse) buffers_.pop_back();
}

}  // namespace render
