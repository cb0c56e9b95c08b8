#include "app/Screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "render/Renderer.h"

namespace app {

namespace {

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
    std::vector<unsigned char> png;
    return render::encodePng(player.stage(), player.movie(), scale, png, error, caching) &&
           writeFile(file, png, error);
}

}  // namespace app
