#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/Definitions.h"

namespace content {

// The movie's event sounds are not recordings: each names a recipe that we synthesise at start-up.

struct SoundPcm {
    int sampleRate = 44100;
    int channels = 2;
    std::vector<std::int16_t> samples;  // interleaved, channels values per frame
};

// Synthesises the sound named by def.recipe with exactly def.sampleCount frames at def.sampleRate,
// stereo unless def.stereo is false. The result is the same on every call (fixed seeds), peaks below
// -1 dBFS and starts and ends in silence. An unknown recipe gives silence of that length; telling
// the user about it is the caller's business (see isKnownRecipe).
SoundPcm synthesizeSound(const rt::SoundDef& def);

bool isKnownRecipe(std::string_view recipe);

// The PCM as a complete RIFF/WAVE file (16-bit PCM) in memory, ready for an audio loader.
std::vector<std::uint8_t> encodeWav(const SoundPcm& pcm);

}  // namespace content
