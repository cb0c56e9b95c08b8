/*
 * Tests the sound synthesiser and WAV encoder: synthesizeSound turns a SoundDef (recipe, rate,
 * frame count, stereo flag) into 16-bit interleaved PCM, and encodeWav wraps PCM in a WAV file.
 * The three sounds the movie declares drive a parameterised suite on format, loudness, headroom,
 * clean edges and determinism, each synthesised once and cached by recipe name. Further tests
 * measure the crowd cheer's spectrum, envelope and stereo spread, and the chord tones of the
 * musical endings, and probe unusual rates, lengths, unknown recipes and the WAV header byte by
 * byte. Measuring helpers turn seconds into frame indices clamped to the sound's end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "content/SoundRecipes.h"

namespace {

using content::SoundPcm;

// The movie's three event sounds as its dictionary declares them.
struct MovieSound {
    const char* recipe;
    int id;
    int rate;
    // Frames are per channel; a stereo sound holds twice as many samples.
    std::int64_t frames;
};

// Each entry becomes one instance of MovieSoundTest, named after its recipe.
const MovieSound kMovieSounds[] = {
    {"intro-sting", 39, 44100, 144000},
    {"intro-phrase", 42, 44100, 258048},
    {"crowd-cheer", 164, 22050, 84096},
};

// Test names and failure messages show the recipe rather than the struct's bytes.
void PrintTo(const MovieSound& sound, std::ostream* out) { *out << sound.recipe; }

// Stereo defaults to true, as the movie's sounds are; the id stays 1 unless the MovieSound
// overload sets it.
rt::SoundDef soundDef(const std::string& recipe, int rate, std::int64_t frames, bool stereo = true) {
    rt::SoundDef def(1);
    def.recipe = recipe;
    def.sampleRate = rate;
    def.sampleCount = frames;
    def.stereo = stereo;
    return def;
}

rt::SoundDef soundDef(const MovieSound& sound) {
    rt::SoundDef def = soundDef(sound.recipe, sound.rate, sound.frames);
    def.id = sound.id;
    return def;
}

// Synthesis is the slow part under the sanitizers: within one test process each sound is made once.
const SoundPcm& synthesized(const MovieSound& sound) {
    // Keyed by recipe name: emplace runs only on a miss, so later calls return the same PCM by
    // reference for the rest of the process.
    static std::map<std::string, SoundPcm> made;
    auto it = made.find(sound.recipe);
    if (it == made.end()) it = made.emplace(sound.recipe, content::synthesizeSound(soundDef(sound))).first;
    return it->second;
}

constexpr double kFullScale = 32768.0;

// Truncates seconds to a frame index and clamps it to the sound's length, so a time past the end,
// such as 1e9, means the end.
std::size_t frameAt(const SoundPcm& pcm, double seconds) {
    std::size_t frames = pcm.samples.size() / pcm.channels;
    return std::min(frames, std::size_t(seconds * pcm.sampleRate));
}

// RMS of all channels between two times, 1.0 being full scale.
double rms(const SoundPcm& pcm, double from, double to) {
    // Multiplying by channels turns frame indices into sample indices: from 0.1 s at 22050 Hz in
    // stereo starts at sample 4410.
    std::size_t first = frameAt(pcm, from) * pcm.channels, last = frameAt(pcm, to) * pcm.channels;
    double sum = 0;
    for (std::size_t i = first; i < last; ++i) sum += double(pcm.samples[i]) * pcm.samples[i];
    // An empty span, whether from equals to or both lie past the end, gives 0 instead of dividing
    // by zero.
    return last > first ? std::sqrt(sum / double(last - first)) / kFullScale : 0;
}

// Takes frame bounds rather than seconds and returns the largest absolute sample over all channels
// in [firstFrame, endFrame).
int peak(const SoundPcm& pcm, std::size_t firstFrame, std::size_t endFrame) {
    int highest = 0;
    for (std::size_t i = firstFrame * pcm.channels; i < endFrame * pcm.channels; ++i)
        highest = std::max(highest, std::abs(int(pcm.samples[i])));
    return highest;
}

// Left and right averaged, Hann-windowed, from `from` for `frames` frames.
std::vector<double> windowedMono(const SoundPcm& pcm, double from, std::size_t frames) {
    std::size_t first = frameAt(pcm, from);
    std::vector<double> out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        double sum = 0;
        for (int c = 0; c < pcm.channels; ++c) sum += pcm.samples[(first + i) * pcm.channels + c];
        // The Hann weight is 0 at i = 0, 1 halfway and falls back toward 0, tapering the cut edges
        // of the span before powerAt looks at frequencies.
        double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(frames));
        out[i] = hann * sum / pcm.channels;
    }
    return out;
}

// |X(f)|² of the signal by the Goertzel recurrence.
double powerAt(const std::vector<double>& x, double hz, int rate) {
    // For hz = 0 the coefficient is 2, and the result reduces to the square of the plain sum of
    // the values, the DC power.
    double coefficient = 2 * std::cos(2 * std::numbers::pi * hz / rate);
    double s1 = 0, s2 = 0;
    for (double v : x) {
        double s0 = v + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // Only the last two states are needed because only the squared magnitude is returned, not the
    // phase.
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

// The share of the power below `hz`: the DFT bins under it (both signs of frequency) against the
// total, which by Parseval is N times the sum of squares.
double powerShareBelow(const std::vector<double>& x, double hz, int rate) {
    double n = double(x.size());
    double total = 0;
    for (double v : x) total += v * v;
    double low = powerAt(x, 0, rate);
    // k·rate <= hz·n keeps bins at or below hz without dividing; 8192 frames at 22050 Hz and 150
    // Hz run k up to 55, bins about 2.69 Hz apart. Each positive bin is doubled to count its
    // negative-frequency twin.
    for (int k = 1; k * rate <= hz * n; ++k) low += 2 * powerAt(x, k * rate / n, rate);
    // Summed over all n bins, |X|² is n times the sum of squares, so dividing by n·total gives a
    // share from 0 to 1.
    return low / (n * total);
}

// Note 69 is 440 Hz and each step is a factor of 2^(1/12): note 60 gives about 261.6 Hz.
double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

class MovieSoundTest : public testing::TestWithParam<MovieSound> {};

TEST_P(MovieSoundTest, HasTheDeclaredRateLengthAndTwoChannels) {
    const SoundPcm& pcm = synthesized(GetParam());
    EXPECT_EQ(pcm.sampleRate, GetParam().rate);
    EXPECT_EQ(pcm.channels, 2);
    // Frames are per channel, hence twice as many interleaved samples.
    EXPECT_EQ(pcm.samples.size(), std::size_t(GetParam().frames) * 2);
}

TEST_P(MovieSoundTest, IsARecipeWeKnow) { EXPECT_TRUE(content::isKnownRecipe(GetParam().recipe)); }

TEST_P(MovieSoundTest, IsClearlyAudible) {
    const SoundPcm& pcm = synthesized(GetParam());
    EXPECT_GT(rms(pcm, 0, 1e9), 0.03);  // about -30 dBFS over the whole sound
}

TEST_P(MovieSoundTest, PeaksBelowMinusOneDecibel) {
    const SoundPcm& pcm = synthesized(GetParam());
    // -1 dBFS: 32768 × 10^(-1/20) ≈ 29204 is the largest sample allowed.
    int ceiling = int(kFullScale * std::pow(10.0, -1.0 / 20));
    // samples.size() / 2 is the frame count, since these sounds are stereo.
    int highest = peak(pcm, 0, pcm.samples.size() / 2);
    EXPECT_LE(highest, ceiling);
    EXPECT_GT(highest, ceiling / 2);  // and uses the range it has
}

TEST_P(MovieSoundTest, StartsAndEndsInSilenceWithoutAClick) {
    const SoundPcm& pcm = synthesized(GetParam());
    // edge is 3 ms in frames: 132 at 44100 Hz, 66 at 22050 Hz.
    std::size_t frames = pcm.samples.size() / 2, edge = frameAt(pcm, 0.003);
    EXPECT_LT(peak(pcm, 0, edge), 100);
    EXPECT_LT(peak(pcm, frames - edge, frames), 100);
    // The very first and last samples together must lie within 3 of zero.
    EXPECT_LT(std::abs(pcm.samples.front()) + std::abs(pcm.samples.back()), 4);
}

TEST_P(MovieSoundTest, IsTheSameEveryTime) {
    // A fresh synthesis outside the cache must match the cached one sample for sample.
    EXPECT_EQ(content::synthesizeSound(soundDef(GetParam())).samples, synthesized(GetParam()).samples);
}

INSTANTIATE_TEST_SUITE_P(SoundRecipes, MovieSoundTest, testing::ValuesIn(kMovieSounds),
                         [](const testing::TestParamInfo<MovieSound>& info) {
                             // Test names may not hold hyphens, so intro-sting becomes introsting.
                             std::string name = info.param.recipe;
                             std::erase(name, '-');
                             return name;
                         });

// Only recipes listed in kMovieSounds are passed, as the find result is dereferenced directly.
const MovieSound& movieSound(const std::string& recipe) {
    return *std::find_if(std::begin(kMovieSounds), std::end(kMovieSounds),
                         [&](const MovieSound& s) { return s.recipe == recipe; });
}

TEST(SoundRecipes, CrowdCheerIsVoicesNotRumble) {
    const SoundPcm& pcm = synthesized(movieSound("crowd-cheer"));
    // Three 8192-frame windows, about 0.37 s each at 22050 Hz; at most 5% of each window's power
    // may lie at or below 150 Hz.
    for (double at : {0.4, 1.5, 2.8})
        EXPECT_LT(powerShareBelow(windowedMono(pcm, at, 8192), 150, pcm.sampleRate), 0.05)
            << "at " << at << " s";
}

TEST(SoundRecipes, CrowdCheerSwellsThenDiesAway) {
    const SoundPcm& pcm = synthesized(movieSound("crowd-cheer"));
    // The spans sit inside the 84096-frame sound, about 3.81 s at 22050 Hz; the tail ends 3.7 s
    // in.
    double onset = rms(pcm, 0, 0.1), middle = rms(pcm, 1.4, 2.4), peakSecond = rms(pcm, 0.3, 1.3);
    double tail = rms(pcm, 3.3, 3.7);
    EXPECT_GT(middle, 2 * onset);
    EXPECT_GT(peakSecond, middle);
    EXPECT_LT(tail, peakSecond / 3);  // at least 10 dB down by the end
}

TEST(SoundRecipes, CrowdCheerIsSpreadAcrossTheStereoField) {
    const SoundPcm& pcm = synthesized(movieSound("crowd-cheer"));
    double lr = 0, ll = 0, rr = 0;
    // Samples alternate left and right; the i + 1 bound stops before any unpaired trailing sample.
    for (std::size_t i = 0; i + 1 < pcm.samples.size(); i += 2) {
        double l = pcm.samples[i], r = pcm.samples[i + 1];
        lr += l * r;
        ll += l * l;
        rr += r * r;
    }
    // Normalised left-right correlation: identical channels give 1, so below 0.8 the two ears hear
    // different signals.
    EXPECT_LT(lr / std::sqrt(ll * rr), 0.8);
}

// Both musical sounds end on a C major chord: its notes stand far above the semitones beside them.
TEST(SoundRecipes, MusicRingsOnACMajorChord) {
    struct Ending {
        const char* recipe;
        double from;
        double seconds;
        std::vector<int> notes;
    };
    const Ending endings[] = {
        {"intro-sting", 0.8, 1.2, {60, 64, 67, 72, 76, 79}},
        {"intro-phrase", 4.9, 0.9, {76, 79, 84}},
    };
    for (const Ending& ending : endings) {
        const SoundPcm& pcm = synthesized(movieSound(ending.recipe));
        // The span starts at from and lasts seconds: 1.2 s at 44100 Hz is 52920 frames.
        auto x = windowedMono(pcm, ending.from, std::size_t(ending.seconds * pcm.sampleRate));
        for (int note : ending.notes) {
            double power = powerAt(x, midiHz(note), pcm.sampleRate);
            // 16 times the power is about 12 dB above the semitone below, and likewise the one
            // above.
            EXPECT_GT(power, 16 * powerAt(x, midiHz(note - 1), pcm.sampleRate))
                << ending.recipe << " " << note;
            EXPECT_GT(power, 16 * powerAt(x, midiHz(note + 1), pcm.sampleRate))
                << ending.recipe << " " << note;
        }
    }
}

TEST(SoundRecipes, OtherLengthsRatesAndMonoAreHonoured) {
    // A mono def at 11025 Hz gives one sample per frame, so samples.size() equals the frame count.
    SoundPcm pcm = content::synthesizeSound(soundDef("crowd-cheer", 11025, 12345, false));
    EXPECT_EQ(pcm.sampleRate, 11025);
    EXPECT_EQ(pcm.channels, 1);
    ASSERT_EQ(pcm.samples.size(), 12345u);
    EXPECT_GT(rms(pcm, 0, 1e9), 0.01);
    EXPECT_LE(peak(pcm, 0, pcm.samples.size()), int(kFullScale * std::pow(10.0, -1.0 / 20)));
}

TEST(SoundRecipes, AnyRateAndLengthGivesThatManyFramesWithinRange) {
    // Every recipe at rates down to 1 Hz and lengths down to zero frames.
    for (const MovieSound& sound : kMovieSounds)
        for (int rate : {1, 100, 8000, 96000})
            for (std::int64_t frames : {0, 1, 2000}) {
                SoundPcm pcm = content::synthesizeSound(soundDef(sound.recipe, rate, frames));
                ASSERT_EQ(pcm.samples.size(), std::size_t(frames) * 2)
                    << sound.recipe << " at " << rate << " Hz";
                // Frame bounds: frames stereo frames cover all 2·frames samples.
                EXPECT_LE(peak(pcm, 0, std::size_t(frames)), int(kFullScale * std::pow(10.0, -1.0 / 20)));
            }
}

TEST(SoundRecipes, UnknownRecipeIsSilenceOfTheDeclaredLength) {
    EXPECT_FALSE(content::isKnownRecipe("kazoo-solo"));
    EXPECT_FALSE(content::isKnownRecipe(""));
    SoundPcm pcm = content::synthesizeSound(soundDef("kazoo-solo", 22050, 1000));
    EXPECT_EQ(pcm.sampleRate, 22050);
    EXPECT_EQ(pcm.channels, 2);
    // Unknown recipes, the empty name included, still come out stereo at the declared length, all
    // zeros.
    EXPECT_EQ(pcm.samples, std::vector<std::int16_t>(2000, 0));
}

std::uint32_t readLe(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    // Byte i is shifted up 8·i bits (little-endian); at() throws if the read runs past the end.
    for (int i = 0; i < size; ++i) value |= std::uint32_t(bytes.at(at + i)) << (8 * i);
    return value;
}

std::string readTag(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    // A four-character chunk tag taken as raw bytes.
    return std::string(bytes.begin() + long(at), bytes.begin() + long(at) + 4);
}

TEST(SoundRecipes, EncodesCanonicalPcmWave) {
    struct Case {
        SoundPcm pcm;
        std::uint32_t byteRate;
        std::uint32_t blockAlign;
    };
    const Case cases[] = {
        {{44100, 2, {1, -2, 32767, -32768}}, 176400, 4},
        {{22050, 1, {0x1234, -1, 7}}, 44100, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> wav = content::encodeWav(c.pcm);
        std::uint32_t dataBytes = std::uint32_t(c.pcm.samples.size() * 2);
        // The canonical header takes 44 bytes before the sample data.
        ASSERT_EQ(wav.size(), 44 + dataBytes);
        EXPECT_EQ(readTag(wav, 0), "RIFF");
        // The RIFF size counts what follows its own 8 bytes: 44 − 8 + data bytes.
        EXPECT_EQ(readLe(wav, 4, 4), 36 + dataBytes);
        EXPECT_EQ(readTag(wav, 8), "WAVE");
        EXPECT_EQ(readTag(wav, 12), "fmt ");
        EXPECT_EQ(readLe(wav, 16, 4), 16u);  // fmt chunk size
        EXPECT_EQ(readLe(wav, 20, 2), 1u);   // PCM
        EXPECT_EQ(readLe(wav, 22, 2), std::uint32_t(c.pcm.channels));
        EXPECT_EQ(readLe(wav, 24, 4), std::uint32_t(c.pcm.sampleRate));
        EXPECT_EQ(readLe(wav, 28, 4), c.byteRate);
        EXPECT_EQ(readLe(wav, 32, 2), c.blockAlign);
        EXPECT_EQ(readLe(wav, 34, 2), 16u);  // bits per sample
        EXPECT_EQ(readTag(wav, 36), "data");
        EXPECT_EQ(readLe(wav, 40, 4), dataBytes);
        // Casting the 16-bit read back to int16_t restores the sign: 0xFFFE reads as -2.
        for (std::size_t i = 0; i < c.pcm.samples.size(); ++i)
            EXPECT_EQ(std::int16_t(readLe(wav, 44 + 2 * i, 2)), c.pcm.samples[i]) << "sample " << i;
    }
}

}  // namespace
