#include <gtest/gtest.h>

#include "render/Renderer.h"

namespace {

// cairo and fontconfig keep font caches for the whole process, which the leak checker would report;
// they are let go once, after the last test of the program.
class ReleaseFontCaches : public ::testing::Environment {
public:
    void TearDown() override { render::releaseProcessCaches(); }
};
[[maybe_unused]] const ::testing::Environment* const kReleaseFontCaches =
    ::testing::AddGlobalTestEnvironment(new ReleaseFontCaches);

}  // namespace
