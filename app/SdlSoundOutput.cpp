#include "app/SdlSoundOutput.h"

#include <SDL.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/QuietStandardError.h"
#include "content/SoundRecipes.h"

namespace app {

namespace {

// About 23 ms at 44.1 kHz: short enough that a sound starts with its frame, long enough that the
// audio thread wakes rarely.
constexpr int kBufferFrames = 1024;

// Opens the device; on failure gives SDL's reason. This runs before the workers start, so the
// quiet standard error swallows nothing but ALSA's complaints.
bool openDevice(std::string& reason) {
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

bool SdlSoundOutput::open(const rt::MovieDef& movie) {
    if (open_) return true;
    std::string reason;
    if (!openDevice(reason)) {
        err_ << "shootout: no audio device (" << reason << "); playing without sound\n";
        return false;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);

    for (const auto& [id, character] : movie.dictionary) {
        const auto* sound = dynamic_cast<const rt::SoundDef*>(character.get());
        if (!sound) continue;
        // Loading the WAV converts it to the device's rate and format: done on the worker as well,
        // which is safe once the device is open because it only reads the mixer's output format.
        making_[id] = std::async(std::launch::async, [sound] {
            const std::vector<std::uint8_t> wav = content::encodeWav(content::synthesizeSound(*sound));
            SDL_RWops* source = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
            return ChunkPtr(source ? Mix_LoadWAV_RW(source, 1) : nullptr);
        });
    }
    return true;
}

SdlSoundOutput::~SdlSoundOutput() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [id, making] : making_) making.wait();  // a worker must not outlive the device
    making_.clear();
    made_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlSoundOutput::ready(int id) {
    if (auto it = made_.find(id); it != made_.end()) return it->second.get();
    auto it = making_.find(id);
    if (it == making_.end() || it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return nullptr;
    Mix_Chunk* chunk = made_.emplace(id, it->second.get()).first->second.get();
    making_.erase(it);
    return chunk;
}

void SdlSoundOutput::start(const rt::SoundDef& sound, std::int64_t) {
    if (!open_) return;
    // Every channel busy: this start is dropped rather than cutting off one that sounds.
    if (Mix_Chunk* chunk = ready(sound.id)) Mix_PlayChannel(-1, chunk, 0);
}

void SdlSoundOutput::waitForSounds() {
    for (auto& [id, making] : making_) making.wait();
}

int SdlSoundOutput::playing() const { return open_ ? Mix_Playing(-1) : 0; }

void SdlSoundOutput::pauseAll() {
    if (open_) Mix_Pause(-1);
}

void SdlSoundOutput::resumeAll() {
    if (open_) Mix_Resume(-1);
}

}  // namespace app
