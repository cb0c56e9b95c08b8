/*
 * Checks the SDL-backed sound output. Each test picks an audio driver through SDL_AUDIODRIVER,
 * opens an SdlSoundOutput on a movie whose dictionary holds sound definitions, and counts the
 * sounds that play after calls to start. The fixture puts two one-second sounds in the dictionary
 * before each test, and afterwards clears the driver choice and shuts SDL down. Tests that expect
 * sound call open, then waitForSounds, before any start; a start before open, or after a failed
 * open, plays nothing. A last test reads the content encoder's WAV bytes back through SDL.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

#include "app/Game.h"
#include "app/SdlSoundOutput.h"
#include "content/SoundRecipes.h"

namespace {

// SDL's "dummy" audio driver plays into nothing, so these tests need no sound card; a driver name
// SDL does not know stands for a machine without an audio device.
class SdlSoundOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Ids 1 and 2 get different recipes, so the overlap test mixes two distinct sounds as well
        // as two copies of one.
        for (int id : {1, 2}) {
            auto sound = std::make_unique<rt::SoundDef>(id);
            sound->sampleRate = 22050;
            sound->sampleCount = 22050;  // one second: long enough to still sound when the next starts
            sound->recipe = id == 1 ? "intro-sting" : "crowd-cheer";
            movie.dictionary[id] = std::move(sound);
        }
    }
    void TearDown() override {
        // Clearing the driver variable and shutting SDL down after every test keeps one test's
        // driver choice, dummy or unknown, out of the next test's open.
        unsetenv("SDL_AUDIODRIVER");
        SDL_Quit();
    }

    // Only ids 1 and 2, which SetUp puts in the dictionary, are asked for here.
    const rt::SoundDef& sound(int id) { return *movie.findAs<rt::SoundDef>(id); }

    rt::MovieDef movie;
    // open and the output write their messages here, and the tests read them back through
    // err.str().
    std::ostringstream err;
};

TEST_F(SdlSoundOutputTest, ASecondStartOverlapsTheFirst) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    app::SdlSoundOutput output(err);
    ASSERT_TRUE(output.open(movie)) << err.str();
    EXPECT_EQ(err.str(), "");
    output.waitForSounds();
    output.start(sound(1), 0);
    EXPECT_EQ(output.playing(), 1);
    // Restarting sound 1 while it still sounds adds to the count rather than replacing it: 1
    // becomes 3 over these two starts.
    output.start(sound(1), 10);
    output.start(sound(2), 20);
    EXPECT_EQ(output.playing(), 3);
}

TEST_F(SdlSoundOutputTest, ASoundStartedBeforeTheDeviceIsOpenIsSkipped) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    app::SdlSoundOutput output(err);
    output.start(sound(1), 0);
    EXPECT_EQ(output.playing(), 0);
    ASSERT_TRUE(output.open(movie));
    output.waitForSounds();
    output.start(sound(1), 0);
    EXPECT_EQ(output.playing(), 1);
}

TEST_F(SdlSoundOutputTest, PausingHoldsTheSoundsAndResumingLetsThemGoOn) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    app::SdlSoundOutput output(err);
    ASSERT_TRUE(output.open(movie));
    output.waitForSounds();
    output.start(sound(2), 0);
    output.pauseAll();
    // Mix_Paused(-1) returns how many mixer channels are paused: 1 for the one started sound, then
    // 0 after resuming.
    EXPECT_EQ(Mix_Paused(-1), 1);
    output.resumeAll();
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(output.playing(), 1);
}

TEST_F(SdlSoundOutputTest, WithoutAnAudioDeviceOneLineSaysSoAndTheGamePlaysSilently) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    app::SdlSoundOutput output(err);
    EXPECT_FALSE(output.open(movie));
    EXPECT_FALSE(output.isOpen());
    const std::string message = err.str();
    // rfind(prefix, 0) returns 0 only when the message begins with the prefix; the newline count
    // below pins the message to one line.
    EXPECT_EQ(message.rfind("shootout: no audio device (", 0), 0u) << message;
    EXPECT_NE(message.find("); playing without sound\n"), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1);
    output.start(sound(1), 0);
    output.pauseAll();
    output.resumeAll();
    EXPECT_EQ(output.playing(), 0);
}

TEST_F(SdlSoundOutputTest, EverySoundOfTheGameLoadsAndPlays) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<rt::MovieDef> game = app::loadGameMovie(err);
    ASSERT_NE(game, nullptr) << err.str();
    app::SdlSoundOutput output(err);
    ASSERT_TRUE(output.open(*game));
    output.waitForSounds();
    int sounds = 0;
    // playing() must grow by one with each start, so a sound that fails to load shows up by its id
    // and recipe.
    for (const auto& [id, character] : game->dictionary) {
        if (const auto* def = dynamic_cast<const rt::SoundDef*>(character.get())) {
            output.start(*def, 0);
            ++sounds;
            EXPECT_EQ(output.playing(), sounds) << "sound " << id << " '" << def->recipe << "'";
        }
    }
    EXPECT_GT(sounds, 0);
}

// The sounds reach SDL2_mixer as WAV files in memory; SDL must read them back as they were made.
TEST(SdlWav, SdlReadsTheSynthesisedWavBackAsWritten) {
    content::SoundPcm pcm;
    pcm.sampleRate = 22050;
    pcm.channels = 2;
    pcm.samples = {0, 1, -1, 32767, -32768, 0x1234};
    const std::vector<std::uint8_t> wav = content::encodeWav(pcm);
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* source = SDL_RWFromConstMem(wav.data(), int(wav.size()));
    // The argument 1 has SDL close the memory reader itself; the sample buffer is freed separately
    // by SDL_FreeWAV.
    ASSERT_NE(SDL_LoadWAV_RW(source, 1, &spec, &buffer, &length), nullptr) << SDL_GetError();
    EXPECT_EQ(spec.freq, 22050);
    EXPECT_EQ(spec.channels, 2);
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    const std::vector<std::uint8_t> bytes(buffer, buffer + length);
    SDL_FreeWAV(buffer);
    ASSERT_EQ(bytes.size(), pcm.samples.size() * 2);
    std::vector<std::int16_t> samples;
    // Rebuilds each sample from two little-endian bytes, low byte first: 0x34 then 0x12 gives
    // 0x1234.
    for (std::size_t i = 0; i < bytes.size(); i += 2)
        samples.push_back(static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8)));
    EXPECT_EQ(samples, pcm.samples);
}

}  // namespace
