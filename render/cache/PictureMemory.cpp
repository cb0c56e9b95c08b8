#include "render/cache/PictureMemory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace render {

namespace {

// Blocks start on cache lines, which also suits pixman's wide loads.
constexpr std::size_t kAlign = 64;
// Memory is taken from the system in chunks this large (or one picture's size, when larger), and
// pictures are cut from them: a picture let go leaves a hole the next picture of its size or smaller
// fills, and holes side by side merge, so poses of slowly changing sizes (a ball flying nearer) fit too.
constexpr std::size_t kChunkBytes = std::size_t(8) << 20;

std::size_t roundUp(std::size_t n) { return (n + kAlign - 1) / kAlign * kAlign; }

}  // namespace

struct PictureMemory::Store {
    struct Chunk {
        unsigned char* base;
        std::size_t bytes;
    };
    struct Hole {
        std::size_t bytes;
        std::size_t chunk;  // holes merge only within a chunk
    };

    std::mutex mutex;  // surfaces may be destroyed on whichever thread let go of them last
    std::vector<Chunk> chunks;
    std::size_t chunkBytes = 0;
    std::map<unsigned char*, Hole> holes;  // by address, so neighbours merge
    std::size_t holeBytes = 0;
    std::size_t cap = kSpareBytes;

    ~Store() {
        for (const Chunk& c : chunks) std::free(c.base);
    }

    // A block of `bytes` (a multiple of kAlign) from the chunks, adding one within the cap; null when
    // the cap is reached and no hole fits.
    unsigned char* get(std::size_t bytes) {
        std::lock_guard lock(mutex);
        auto best = holes.end();
        for (auto it = holes.begin(); it != holes.end(); ++it)  // a few dozen holes at most
            if (it->second.bytes >= bytes && (best == holes.end() || it->second.bytes < best->second.bytes))
                best = it;
        if (best == holes.end()) {
            const std::size_t size = std::max(bytes, kChunkBytes);
            if (chunkBytes + size > cap) return nullptr;
            best = addChunk(size);
            if (best == holes.end()) return nullptr;
        }
        unsigned char* at = best->first;
        const Hole hole = best->second;
        holes.erase(best);
        holeBytes -= hole.bytes;
        if (hole.bytes > bytes) {
            holes.emplace(at + bytes, Hole{hole.bytes - bytes, hole.chunk});
            holeBytes += hole.bytes - bytes;
        }
        return at;
    }

    void put(unsigned char* at, std::size_t bytes) {
        std::lock_guard lock(mutex);
        std::size_t chunk = 0;
        while (chunk < chunks.size() &&
               !(at >= chunks[chunk].base && at < chunks[chunk].base + chunks[chunk].bytes))
            ++chunk;
        holeBytes += bytes;
        auto it = holes.emplace(at, Hole{bytes, chunk}).first;
        if (auto next = std::next(it);
            next != holes.end() && next->second.chunk == chunk && at + bytes == next->first) {
            it->second.bytes += next->second.bytes;
            holes.erase(next);
        }
        if (it != holes.begin()) {
            auto prev = std::prev(it);
            if (prev->second.chunk == chunk && prev->first + prev->second.bytes == at) {
                prev->second.bytes += it->second.bytes;
                holes.erase(it);
            }
        }
    }

    std::map<unsigned char*, Hole>::iterator addChunk(std::size_t size) {
        auto* base = static_cast<unsigned char*>(std::aligned_alloc(kAlign, size));
        if (!base) return holes.end();
        chunks.push_back({base, size});
        chunkBytes += size;
        holeBytes += size;
        return holes.emplace(base, Hole{size, chunks.size() - 1}).first;
    }

    // Maps and touches chunks up to `bytes` in all, so that later pictures find memory already there.
    void reserve(std::size_t bytes) {
        std::lock_guard lock(mutex);
        bytes = std::min(bytes, cap);
        while (chunkBytes < bytes) {
            auto it = addChunk(kChunkBytes);
            if (it == holes.end()) return;
            std::memset(it->first, 0, it->second.bytes);
        }
    }

    // Frees the chunks nothing is cut from. Chunks in use stay, chunk numbers with them.
    void release() {
        std::lock_guard lock(mutex);
        for (std::size_t i = 0; i < chunks.size(); ++i) {
            auto it = holes.find(chunks[i].base);
            if (!chunks[i].base || it == holes.end() || it->second.bytes != chunks[i].bytes) continue;
            holes.erase(it);
            holeBytes -= chunks[i].bytes;
            chunkBytes -= chunks[i].bytes;
            std::free(chunks[i].base);
            chunks[i] = {nullptr, 0};
        }
        while (!chunks.empty() && !chunks.back().base) chunks.pop_back();
    }
};

namespace {

// Hangs off each surface: gives the memory back when cairo destroys the surface. It holds the store, so
// the chunks outlive every surface cut from them.
struct Lease {
    std::shared_ptr<PictureMemory::Store> store;  // null for memory of its own, beyond the cap
    unsigned char* data;
    std::size_t bytes;
};

const cairo_user_data_key_t kLeaseKey{};

void returnLease(void* data) {
    std::unique_ptr<Lease> lease(static_cast<Lease*>(data));
    if (lease->store)
        lease->store->put(lease->data, lease->bytes);
    else
        std::free(lease->data);
}

}  // namespace

PictureMemory::PictureMemory() : store_(std::make_shared<Store>()) {}

PictureMemory::~PictureMemory() { store_->release(); }

SurfacePtr PictureMemory::take(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (stride <= 0) return nullptr;
    const std::size_t used = std::size_t(stride) * std::size_t(height);
    auto lease = std::make_unique<Lease>(Lease{store_, nullptr, roundUp(used)});
    lease->data = store_->get(lease->bytes);
    if (!lease->data) {  // beyond the cap: memory of its own, freed with the picture
        lease->store.reset();
        lease->data = static_cast<unsigned char*>(std::malloc(lease->bytes));
        if (!lease->data) return nullptr;
    }
    std::memset(lease->data, 0, used);
    SurfacePtr s(
        cairo_image_surface_create_for_data(lease->data, CAIRO_FORMAT_ARGB32, width, height, stride));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(s.get(), &kLeaseKey, lease.get(), returnLease) != CAIRO_STATUS_SUCCESS) {
        s.reset();  // before the memory goes back: nothing may point at it
        returnLease(lease.release());
        return nullptr;
    }
    lease.release();  // cairo owns it now
    return s;
}

void PictureMemory::give(SurfacePtr surface) {
    // The memory returns through the surface's lease once the last hold on it goes.
    surface.reset();
}

void PictureMemory::reserve(std::size_t bytes) { store_->reserve(bytes); }

void PictureMemory::setCap(std::size_t bytes) {
    std::lock_guard lock(store_->mutex);
    store_->cap = bytes;
}

void PictureMemory::clear() { store_->release(); }

std::size_t PictureMemory::spareBytes() const {
    std::lock_guard lock(store_->mutex);
    return store_->holeBytes;
}

std::size_t PictureMemory::mappedBytes() const {
    std::lock_guard lock(store_->mutex);
    return store_->chunkBytes;
}

}  // namespace render
