#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Definitions.h"

namespace rt {

// Where the timelines' event sounds go: each start plays the sound once from its beginning, and a
// second start while it plays sounds a second copy.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void start(const SoundDef& sound, std::int64_t atMs) = 0;
};

class SilentSoundOutput final : public SoundOutput {
public:
    void start(const SoundDef&, std::int64_t) override {}
};

// Keeps every start, for tests.
class RecordingSoundOutput final : public SoundOutput {
public:
    struct Start {
        int sound = 0;
        std::int64_t atMs = 0;
        friend bool operator==(const Start&, const Start&) = default;
    };
    void start(const SoundDef& sound, std::int64_t atMs) override { starts.push_back({sound.id, atMs}); }
    std::vector<Start> starts;
};

}  // namespace rt
