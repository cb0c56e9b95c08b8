// The memory kept pictures are drawn into: handed out cleared, given back when a picture is let go (even
// by whoever held the surface last), cut from the memory of freed pictures rather than fresh memory, and
// bounded by a cap.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/cache/PictureMemory.h"

namespace {

using render::PictureMemory;
using render::SurfacePtr;

std::uint32_t pixel(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    const unsigned char* row =
        cairo_image_surface_get_data(s) + std::size_t(y) * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

void fill(cairo_surface_t* s) {
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, 1, 0.5, 0.25, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
}

TEST(PictureMemoryTest, PicturesComeOfTheAskedSizeAndCleared) {
    PictureMemory spares;
    SurfacePtr s = spares.take(37, 21);
    ASSERT_TRUE(s);
    EXPECT_EQ(cairo_image_surface_get_width(s.get()), 37);
    EXPECT_EQ(cairo_image_surface_get_height(s.get()), 21);
    EXPECT_EQ(cairo_image_surface_get_format(s.get()), CAIRO_FORMAT_ARGB32);
    EXPECT_EQ(pixel(s.get(), 36, 20), 0u);
}

TEST(PictureMemoryTest, MemoryOfALetGoPictureServesTheNextOneCleared) {
    PictureMemory spares;
    SurfacePtr first = spares.take(100, 80);
    fill(first.get());
    ASSERT_NE(pixel(first.get(), 50, 40), 0u);
    const unsigned char* memory = cairo_image_surface_get_data(first.get());
    spares.give(std::move(first));

    SurfacePtr second = spares.take(90, 80);  // a pose a little smaller
    ASSERT_TRUE(second);
    EXPECT_EQ(cairo_image_surface_get_data(second.get()), memory);
    for (int y = 0; y < 80; y += 7)
        for (int x = 0; x < 90; x += 7) EXPECT_EQ(pixel(second.get(), x, y), 0u) << x << "," << y;
}

TEST(PictureMemoryTest, NoNewMemoryIsMappedWhilePicturesComeAndGo) {
    PictureMemory spares;
    spares.reserve(std::size_t(8) << 20);
    const std::size_t mapped = spares.mappedBytes();
    ASSERT_GE(mapped, std::size_t(8) << 20);
    std::vector<SurfacePtr> kept;
    for (int round = 0; round < 200; ++round) {
        // Poses of changing sizes, a few kept at a time, as a goalkeeper's loop brings them.
        kept.push_back(spares.take(200 + round % 37, 150 + round % 23));
        ASSERT_TRUE(kept.back());
        if (kept.size() > 6) kept.erase(kept.begin() + round % 6);
    }
    EXPECT_EQ(spares.mappedBytes(), mapped);
}

TEST(PictureMemoryTest, MemoryComesBackOnlyWhenTheLastHoldGoes) {
    PictureMemory spares;
    SurfacePtr s = spares.take(64, 64);
    const std::size_t spareWhileOut = spares.spareBytes();
    cairo_surface_t* held = cairo_surface_reference(s.get());  // say, a pattern still drawing from it
    spares.give(std::move(s));
    EXPECT_EQ(spares.spareBytes(), spareWhileOut);
    fill(held);  // still its memory alone
    EXPECT_NE(pixel(held, 10, 10), 0u);
    cairo_surface_destroy(held);
    EXPECT_GE(spares.spareBytes(), spareWhileOut + 64 * 64 * 4);
}

TEST(PictureMemoryTest, PicturesBeyondTheCapGetMemoryOfTheirOwn) {
    PictureMemory spares;
    std::vector<SurfacePtr> kept;
    // 4 MB each: more than the cap in all.
    for (std::size_t bytes = 0; bytes <= PictureMemory::kSpareBytes + (std::size_t(8) << 20);
         bytes += 4 << 20) {
        kept.push_back(spares.take(1024, 1024));
        ASSERT_TRUE(kept.back());
        EXPECT_EQ(pixel(kept.back().get(), 1023, 1023), 0u);
    }
    EXPECT_LE(spares.mappedBytes(), PictureMemory::kSpareBytes);
    kept.clear();
    spares.clear();
    EXPECT_EQ(spares.mappedBytes(), 0u);
}

TEST(PictureMemoryTest, SurfacesMayOutliveTheirStore) {
    SurfacePtr s;
    {
        PictureMemory spares;
        s = spares.take(32, 32);
    }
    fill(s.get());
    EXPECT_NE(pixel(s.get(), 31, 31), 0u);
}

}  // namespace
