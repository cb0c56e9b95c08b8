/*
 * Packs 16-bit PCM samples into an in-memory WAV file: a 44-byte RIFF header with one fmt chunk
 * and one data chunk, then the samples, every number little-endian.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "content/SoundRecipes.h"

namespace content {
namespace {

// Little-endian writer over a buffer sized in advance.
class ByteWriter {
public:
    // Writes by index and never grows the vector, so the vector must already be sized to hold
    // every byte written.
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void tag(std::string_view fourCc) {
        for (char c : fourCc) out_[at_++] = std::uint8_t(c);
    }
    void number(std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out_[at_++] = std::uint8_t(value >> (8 * i));
    }

private:
    std::vector<std::uint8_t>& out_;
    std::size_t at_ = 0;
};

}  // namespace

std::vector<std::uint8_t> encodeWav(const SoundPcm& pcm) {
    constexpr std::uint32_t kHeaderBytes = 44;
    auto dataBytes = std::uint32_t(pcm.samples.size() * 2);
    auto blockAlign = std::uint32_t(pcm.channels * 2);
    std::vector<std::uint8_t> out(kHeaderBytes + dataBytes);
    ByteWriter write(out);
    write.tag("RIFF");
    // The RIFF size leaves out the 8 bytes of the "RIFF" tag and this field: 1000 samples give
    // 2000 data bytes and 2036 here.
    write.number(kHeaderBytes - 8 + dataBytes, 4);
    write.tag("WAVE");
    write.tag("fmt ");
    write.number(16, 4);  // fmt chunk size
    write.number(1, 2);   // PCM
    write.number(std::uint32_t(pcm.channels), 2);
    write.number(std::uint32_t(pcm.sampleRate), 4);
    // Byte rate is frames per second times bytes per frame: 44100 Hz stereo gives 176400.
    write.number(std::uint32_t(pcm.sampleRate) * blockAlign, 4);
    write.number(blockAlign, 2);
    write.number(16, 2);  // bits per sample
    write.tag("data");
    write.number(dataBytes, 4);
    // The cast keeps the two's-complement bits, so -1 is written as the bytes FF FF.
    for (std::int16_t sample : pcm.samples) write.number(std::uint16_t(sample), 2);
    return out;
}

}  // namespace content
