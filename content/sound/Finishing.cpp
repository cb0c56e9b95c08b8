#include "content/sound/Finishing.h"

namespace content::sound {
namespace {

// A small Schroeder–Moorer reverb (damped combs into all-passes) to put the dry parts in a space.
class Comb {
public:
    Comb(std::size_t length, float feedback, float damping)
        : buffer_(std::max<std::size_t>(length, 1)), feedback_(feedback), damping_(damping) {}
    float operator()(float x) {
        float y = buffer_[pos_];
        store_ = y * (1 - damping_) + store_ * damping_;
        buffer_[pos_] = x + store_ * feedback_;
        if (++pos_ == buffer_.size()) pos_ = 0;
        return y;
    }

private:
    std::vector<float> buffer_;
    float feedback_, damping_;
    float store_ = 0;
    std::size_t pos_ = 0;
};

class AllPass {
public:
    explicit AllPass(std::size_t length) : buffer_(std::max<std::size_t>(length, 1)) {}
    float operator()(float x) {
        float b = buffer_[pos_];
        buffer_[pos_] = x + b * 0.5f;
        if (++pos_ == buffer_.size()) pos_ = 0;
        return b - x;
    }

private:
    std::vector<float> buffer_;
    std::size_t pos_ = 0;
};

// One side of the room: parallel combs for the echo density, all-passes in series to diffuse them.
class Reverb {
public:
    Reverb(double rate, Room room, std::size_t spread) {
        constexpr std::array<std::size_t, 6> kCombs{1116, 1188, 1277, 1356, 1422, 1491};  // at 44.1 kHz
        constexpr std::array<std::size_t, 3> kAllPasses{556, 441, 341};
        double scale = rate / 44100.0;
        for (std::size_t length : kCombs)
            combs_.emplace_back(std::size_t(double(length + spread) * scale), room.size, room.damping);
        for (std::size_t length : kAllPasses)
            allPasses_.emplace_back(std::size_t(double(length + spread) * scale));
    }
    float operator()(float in) {
        float sum = 0;
        for (Comb& comb : combs_) sum += comb(in);
        for (AllPass& allPass : allPasses_) sum = allPass(sum);
        return sum / float(combs_.size());
    }

private:
    std::vector<Comb> combs_;
    std::vector<AllPass> allPasses_;
};

}  // namespace

void addRoom(Mix& mix, Room room) {
    // Different comb lengths per side give the tail its width.
    Reverb left(mix.rate, room, 0), right(mix.rate, room, 23);
    for (std::size_t i = 0; i < mix.frames(); ++i) {
        float send = 0.5f * (mix.left[i] + mix.right[i]);
        mix.left[i] += left(send) * room.wet;
        mix.right[i] += right(send) * room.wet;
    }
}

namespace {

// Peak at -1.5 dBFS: safely below the -1 dBFS ceiling after rounding.
constexpr double kPeak = 0.8414;
constexpr double kFadeInSeconds = 0.005;
constexpr double kFadeOutSeconds = 0.06;

void removeDc(std::vector<float>& channel, double rate) {
    double pole = std::exp(-kTwoPi * 15 / rate);
    double x1 = 0, y1 = 0;
    for (float& v : channel) {
        double y = v - x1 + pole * y1;
        x1 = v;
        y1 = y;
        v = float(y);
    }
}

// Raised-cosine fades at both edges, so neither the start nor the cut at the end can click.
void fadeEdges(std::vector<float>& channel, double rate) {
    std::size_t n = channel.size();
    auto fadeIn = std::min(n, std::size_t(kFadeInSeconds * rate));
    auto fadeOut = std::min(n, std::size_t(kFadeOutSeconds * rate));
    for (std::size_t i = 0; i < fadeIn; ++i)
        channel[i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / fadeIn));
    for (std::size_t i = 0; i < fadeOut; ++i)
        channel[n - 1 - i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / fadeOut));
}

// Nearest integer, halves away from zero; safe because the level is already within 16 bits.
std::int16_t rounded(double v) { return std::int16_t(v + (v < 0 ? -0.5 : 0.5)); }

}  // namespace

SoundPcm finish(Mix& mix, int channels) {
    std::vector<std::vector<float>*> outputs{&mix.left, &mix.right};
    if (channels == 1) {
        for (std::size_t i = 0; i < mix.frames(); ++i) mix.left[i] = 0.5f * (mix.left[i] + mix.right[i]);
        outputs.pop_back();
    }
    float peak = 0;
    for (auto* channel : outputs) {
        removeDc(*channel, mix.rate);
        fadeEdges(*channel, mix.rate);
        for (float& v : *channel) {
            if (!std::isfinite(v))
                v = 0;  // only conceivable at absurd sample rates; never let it reach a cast
            peak = std::max(peak, std::abs(v));
        }
    }
    double scale = peak > 0 ? kPeak * 32767 / peak : 0;
    SoundPcm pcm{int(mix.rate), channels, std::vector<std::int16_t>(mix.frames() * channels)};
    for (std::size_t i = 0; i < mix.frames(); ++i)
        for (int c = 0; c < channels; ++c) pcm.samples[i * channels + c] = rounded((*outputs[c])[i] * scale);
    return pcm;
}

}  // namespace content::sound
