#pragma once

// Keeps: the pixel memory of pictures the other caches let go. Keyed by: size (the smallest free block
// that fits). Lets go: never while running (the chunks stay mapped, up to a cap); all spare chunks on
// clear(). Pictures beyond the cap get memory of their own, freed with them.
//
// Fresh memory of a few hundred kilobytes costs more in page faults than drawing into it, and
// animations keep bringing new drawings (a goalkeeper's loop of poses) as old ones are let go. Each
// picture is a cairo image surface over memory cut from a few large chunks; when cairo destroys the
// surface (whoever held it last), its block goes back to the chunks, not to the allocator.

#include <cairo.h>

#include <cstddef>
#include <memory>

#include "render/CairoUtil.h"

namespace render {

class PictureMemory {
public:
    PictureMemory();
    ~PictureMemory();
    PictureMemory(const PictureMemory&) = delete;
    PictureMemory& operator=(const PictureMemory&) = delete;

    // A cleared ARGB32 surface of `width` × `height`, or null when it cannot be made.
    SurfacePtr take(int width, int height);
    // Lets go of a picture; its memory comes back once nothing else holds the surface.
    void give(SurfacePtr surface);
    // Maps and touches `bytes` of picture memory now (up to the cap), so that the first frames that
    // make pictures take no page faults.
    void reserve(std::size_t bytes);
    // Most memory to take in chunks (kSpareBytes unless set); chunks taken already stay until clear().
    void setCap(std::size_t bytes);
    // Frees the chunks no picture is cut from (pictures still out are unaffected).
    void clear();

    // Memory not cut into pictures now, and memory taken in chunks, in bytes (for tests).
    std::size_t spareBytes() const;
    std::size_t mappedBytes() const;

    // Most memory taken in chunks by default: a full picture cache at three pixels to the point (see
    // DrawingPictures) and what is being redrawn.
    static constexpr std::size_t kSpareBytes = std::size_t(24) << 20;

    struct Store;

private:
    // Shared with the surfaces out there: a surface destroyed after this object is gone frees its memory.
    std::shared_ptr<Store> store_;
};

}  // namespace render
