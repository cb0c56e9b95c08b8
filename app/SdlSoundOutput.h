#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <ostream>

#include "runtime/Definitions.h"
#include "runtime/SoundOutput.h"

namespace app {

// Plays the timelines' event sounds through SDL2_mixer. Each start plays a copy on a free channel,
// so a second start while the first still sounds overlaps it.
//
// The sounds are synthesised (content/SoundRecipes) on worker threads as soon as the device is open, so the
// game's first frame never waits for them; a sound started before it is ready is skipped. Without an audio
// device the game plays silently after one line on the error stream.
class SdlSoundOutput final : public rt::SoundOutput {
public:
    // Enough for every sound of the game to overlap a few times.
    static constexpr int kChannels = 16;

    explicit SdlSoundOutput(std::ostream& err) : err_(err) {}
    ~SdlSoundOutput() override;
    SdlSoundOutput(const SdlSoundOutput&) = delete;
    SdlSoundOutput& operator=(const SdlSoundOutput&) = delete;

    // Opens the audio device and starts making every sound of `movie`, which must outlive this.
    // Kept apart from construction so that the shell can show its first frame before the device
    // (which can take a while to open) is asked for. Returns false when there is no device.
    bool open(const rt::MovieDef& movie);
    bool isOpen() const { return open_; }

    void start(const rt::SoundDef& sound, std::int64_t atMs) override;

    // Blocks until every sound is made, for callers that would rather wait than skip a start.
    void waitForSounds();
    // How many copies of sounds are playing now.
    int playing() const;

    // Holds and releases everything that sounds, while the game is paused.
    void pauseAll();
    void resumeAll();

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

    Mix_Chunk* ready(int id);

    std::ostream& err_;
    bool open_ = false;
    std::map<int, std::future<ChunkPtr>> making_;
    std::map<int, ChunkPtr> made_;
};

}  // namespace app
