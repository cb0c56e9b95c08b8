#include "app/Screenshot.h"

#include <cairo.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "render/Renderer.h"
#include "runtime/Value.h"

namespace app {

namespace {

// The largest image cairo makes is 32767 pixels a side; half of it is already far past any use.
constexpr double kMaxSide = 16384;

// Why a file could not be written, in the words of someone choosing where screenshots go.
std::string reasonOf(int code) {
    switch (code) {
        case ENOENT: return "no such folder";
        case ENOTDIR: return "a part of the path is not a folder";
        case EISDIR: return "it is a folder";
        case EACCES:
        case EPERM: return "no permission to write there";
        case EROFS: return "the disk is read-only";
        case ENOSPC:
        case EDQUOT: return "the disk is full";
        case ENAMETOOLONG: return "the name is too long";
        default: return std::strerror(code);
    }
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::vector<unsigned char>*>(closure)->insert(
        static_cast<std::vector<unsigned char>*>(closure)->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Writes `bytes` to `file`, or says why it could not. A file left half written is not removed: the
// name may be a device or something else that is not ours to delete.
bool writeFile(const std::string& file, const std::vector<unsigned char>& bytes, std::string& error) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    int code = errno;
    bool written = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
    if (out && !written) code = errno;
    if (out && std::fclose(out) != 0 && written) {
        written = false;
        code = errno;
    }
    if (!written) error = "cannot write " + file + ": " + reasonOf(code);
    return written;
}

}  // namespace

// The picture is made in memory first, so that an error in writing the file can be told apart
// (cairo's own file writing only says "error while writing to output stream").
bool writeScreenshot(const rt::Player& player, const std::string& file, double scale, render::Caching caching,
                     std::string& error) {
    const rt::MovieDef& movie = player.movie();
    const double width = std::ceil(movie.width * scale);
    const double height = std::ceil(movie.height * scale);
    if (!(width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide)) {
        error = "a screenshot at scale " + rt::toText(scale) + " would not be 1 to " + rt::toText(kMaxSide) +
                " pixels a side";
        return false;
    }
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height)), &cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot make the picture: ") + cairo_status_to_string(cairo_surface_status(surface.get()));
        return false;
    }
    render::Renderer renderer(caching);
    renderer.draw(player.stage(), movie, surface.get(), scale);
    std::vector<unsigned char> png;
    if (cairo_status_t status = cairo_surface_write_to_png_stream(surface.get(), appendBytes, &png);
        status != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot make the picture: ") + cairo_status_to_string(status);
        return false;
    }
    return writeFile(file, png, error);
}

}  // namespace app
