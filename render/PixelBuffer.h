#pragma once

namespace render {

// Pixel memory someone else owns, laid out as cairo's ARGB32: one native-endian 0xAARRGGBB word a
// pixel, rows `stride` bytes apart.
struct PixelBuffer {
    unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

}  // namespace render
