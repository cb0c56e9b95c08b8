#pragma once

#include <cstdint>

#include "runtime/DisplayObjectContainer.h"

namespace rt {

// Load progress in bytes. The whole movie is carried by the executable, so both counts are its size
// from the start; tests set them apart to hold the loading screen.
struct LoaderInfo {
    std::uint32_t bytesLoaded = 0;
    std::uint32_t bytesTotal = 0;
};

// The top of the display list: holds the main timeline, the load progress and a change counter
// that the shell compares to know when the picture needs drawing again.
class Stage final : public DisplayObjectContainer {
public:
    std::string_view typeName() const override { return "Stage"; }
    LoaderInfo& loaderInfo() { return loaderInfo_; }
    std::uint64_t changeCount() const { return changeCount_; }
    void markChanged() { ++changeCount_; }

private:
    LoaderInfo loaderInfo_;
    std::uint64_t changeCount_ = 0;
};

}  // namespace rt
