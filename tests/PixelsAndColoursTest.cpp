/*
 * Runs table cases through rt::channelsOf and rt::packArgb, checking that each word splits into
 * the expected channels and that packing those channels gives the same word back. It then checks
 * rt::intersect over overlapping, nested, off-origin, touching and apart boxes, and rt::grow
 * together with right and bottom.
 */
#include <gtest/gtest.h>

#include "runtime/Geometry.h"
#include "runtime/Graphics.h"

// The pixel box and the colour channels that the window, the renderer and the tests share.

namespace {

using rt::PixelRect;

TEST(Channels, AreReadFromAndPackedIntoTheirOwnByteOfTheWord) {
    struct Case {
        rt::Argb word;
        rt::Channels channels;
    };
    // Alpha is the top byte, then red, green and blue: 0x80ff0000 is alpha 128, red 255.
    const Case cases[] = {
        {0x00000000u, {0, 0, 0, 0}},          {0xffffffffu, {255, 255, 255, 255}},
        {0x80ff0000u, {128, 255, 0, 0}},      {0xff00ff00u, {255, 0, 255, 0}},
        {0x010000ffu, {1, 0, 0, 255}},        {0x12345678u, {0x12, 0x34, 0x56, 0x78}},
        {0x00a13258u, {0, 0xa1, 0x32, 0x58}},  // an 0xrrggbb colour: no alpha
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(rt::channelsOf(c.word), c.channels);
        EXPECT_EQ(rt::packArgb(c.channels.a, c.channels.r, c.channels.g, c.channels.b), c.word);
    }
}

TEST(PixelRect, IntersectKeepsTheOverlapAndNothingWhenThereIsNone) {
    struct Case {
        PixelRect a, b, overlap;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {{5, 5, 10, 10}, {0, 0, 10, 10}, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},     // one inside the other
        {{-4, -4, 8, 8}, {0, 0, 100, 100}, {0, 0, 4, 4}},  // off the top left
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}},    // touching edges share no pixel
        {{0, 0, 10, 10}, {20, 20, 5, 5}, {20, 20, 0, 0}},  // apart
    };
    for (const Case& c : cases) {
        const PixelRect got = rt::intersect(c.a, c.b);
        EXPECT_EQ(got, c.overlap) << got.x << " " << got.y << " " << got.width << " " << got.height;
        // Empty when either size is zero.
        EXPECT_EQ(got.empty(), c.overlap.width == 0 || c.overlap.height == 0);
    }
}

TEST(PixelRect, GrowWidensEachSideAndLeavesAnEmptyBoxAlone) {
    // Each side moves out: x and y fall by 2 and 3 while width and height grow by 4 and 6.
    EXPECT_EQ(rt::grow({10, 20, 30, 40}, 2, 3), (PixelRect{8, 17, 34, 46}));
    EXPECT_EQ(rt::grow({10, 20, 30, 40}, 0, 0), (PixelRect{10, 20, 30, 40}));
    EXPECT_EQ(rt::grow({10, 20, 0, 40}, 2, 3), (PixelRect{10, 20, 0, 40}));
    // A negative height counts as empty and is also returned as it was.
    EXPECT_EQ(rt::grow({10, 20, 30, -1}, 2, 3), (PixelRect{10, 20, 30, -1}));
    const PixelRect box{1, 2, 3, 4};
    // right and bottom lie one past the last pixel: 1 + 3 = 4 and 2 + 4 = 6.
    EXPECT_EQ(box.right(), 4);
    EXPECT_EQ(box.bottom(), 6);
}

}  // namespace
