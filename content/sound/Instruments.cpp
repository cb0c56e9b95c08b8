/*
 * Renders five kinds of instrument notes additively into a Mix: a plucked string from a
 * noise-filled delay line, a two-operator FM bell, a pad of detuned sawtooths, a sine thump that
 * sweeps down in pitch, and a filtered noise burst. Each one finds its first frame and frame count
 * from the mix, shapes its ends with Edges and pans before adding. Phases are kept in cycles and
 * advance by hz / rate per sample.
 */
#include "content/sound/Instruments.h"

namespace content::sound {

void addPluck(Mix& mix, Dice& rng, const Pluck& p) {
    double hz = midiHz(p.note);
    // Notes above 0.45 of the sample rate add nothing.
    if (hz > 0.45 * mix.rate) return;
    // The averaging filter delays by half a sample; an all-pass supplies the fraction the integer
    // delay line cannot, so high notes stay in tune.
    double delay = mix.rate / hz - 0.5;
    auto length = std::size_t(delay);
    double fraction = delay - double(length);
    // At 44.1 kHz, 440 Hz gives a delay of 99.727: 99 samples and a fraction of 0.727. A fraction
    // under 0.1 borrows a whole sample, which keeps the all-pass delay between 1 and 1.1 rather
    // than near zero.
    if (fraction < 0.1 && length > 2) {
        --length;
        fraction += 1;
    }
    auto coefficient = float((1 - fraction) / (1 + fraction));
    // This is the gain per round trip that leaves 0.001 (−60 dB) after ring × hz trips, which is
    // ring seconds.
    auto damping = float(std::pow(0.001, 1 / (p.ring * hz)));

    std::vector<float> line(length);
    OnePoleLowPass soften(200 + p.brightness * 0.45 * mix.rate, mix.rate);
    float mean = 0;
    for (float& v : line) mean += (v = soften(noise(rng)));
    // Removing the mean leaves no DC offset circulating in the loop.
    mean /= float(length);
    for (float& v : line) v -= mean;

    std::size_t first = mix.frameAt(p.start);
    std::size_t count = mix.framesFrom(first, p.length + 0.03);
    // There is no fade-in, so the attack stays sharp, and the extra 30 ms of frames holds the
    // fade-out.
    Edges edges(count, 0, 0.03 * mix.rate);
    Pan pan = panned(p.pan);
    float last = 0, apIn = 0, apOut = 0;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < count; ++i) {
        float out = line[pos];
        // The two-point average is the string's loss of treble and the half-sample delay counted
        // above.
        float average = 0.5f * (out + last);
        last = out;
        float shifted = coefficient * average + apIn - coefficient * apOut;
        apIn = average;
        apOut = shifted;
        line[pos] = shifted * damping;
        if (++pos == length) pos = 0;
        mix.add(first + i, out * p.gain * edges(i), pan);
    }
}

void addBell(Mix& mix, const Bell& b) {
    double hz = midiHz(b.note);
    // The highest main sideband sits at the carrier plus the modulator frequency, so the note is
    // skipped when that passes 0.45 of the rate.
    if (hz * (b.ratio + 1) > 0.45 * mix.rate) return;
    std::size_t first = mix.frameAt(b.start);
    std::size_t count = mix.framesFrom(first, b.decay * 5);
    double carrierStep = hz / mix.rate, modulatorStep = hz * b.ratio / mix.rate;
    double amplitudeFall = decayPerSample(b.decay, mix.rate);
    // The modulation index fades over 0.3 of the amplitude's decay time, so the strike is bright
    // and the tail is close to a pure sine.
    double indexFall = decayPerSample(b.decay * 0.3, mix.rate);
    Edges edges(count, 0.004 * mix.rate, 0.02 * mix.rate);
    const SineTable& wave = sine();
    Pan pan = panned(b.pan);
    // The index is divided by 2π because the phases are in cycles, not radians.
    double carrier = 0, modulator = 0, amplitude = b.gain, index = b.index / kTwoPi;
    for (std::size_t i = 0; i < count; ++i) {
        float value = wave(carrier + index * wave(modulator));
        mix.add(first + i, float(value * amplitude * edges(i)), pan);
        carrier += carrierStep;
        modulator += modulatorStep;
        amplitude *= amplitudeFall;
        index *= indexFall;
    }
}

void addPad(Mix& mix, Dice& rng, const Pad& p) {
    constexpr std::array<double, 3> kDetune{-0.08, 0.0, 0.08};  // semitones
    constexpr std::array<double, 3> kSpread{-0.6, 0.0, 0.6};
    struct Voice {
        Saw saw;
        double step;
        Pan pan;
    };
    std::vector<Voice> voices;
    for (double note : p.notes)
        for (std::size_t d = 0; d < kDetune.size(); ++d)
            voices.push_back({Saw(rng.unit()), midiHz(note + kDetune[d]) / mix.rate, panned(kSpread[d])});
    Biquad filterLeft = Biquad::lowPass(p.cutoff, 0.7, mix.rate);
    Biquad filterRight = Biquad::lowPass(p.cutoff, 0.7, mix.rate);
    // The fade runs from releaseStart to the end of the mix and lasts at least 0.05 s. A 3 s mix
    // released at 2.2 s fades over 0.8 s.
    double releaseLength = std::max(0.05, mix.seconds() - p.releaseStart);
    for (std::size_t i = mix.frameAt(p.start); i < mix.frames(); ++i) {
        float left = 0, right = 0;
        for (Voice& voice : voices) {
            float v = voice.saw(voice.step);
            left += v * voice.pan.left;
            right += v * voice.pan.right;
        }
        double t = double(i) / mix.rate;
        double fadeOut = 1 - smoothstep((t - p.releaseStart) / releaseLength);
        auto env = float(p.gain * smoothstep((t - p.start) / p.attack) * fadeOut);
        mix.left[i] += filterLeft(left) * env;
        mix.right[i] += filterRight(right) * env;
    }
}

void addThump(Mix& mix, const Thump& k) {
    std::size_t first = mix.frameAt(k.start);
    std::size_t count = mix.framesFrom(first, k.decay * 6);
    double amplitudeFall = decayPerSample(k.decay, mix.rate);
    double sweepFall = decayPerSample(k.sweep, mix.rate);
    // The excess makes the pitch start at drop × hz and glide down to hz as it decays with the
    // sweep time. A drop of 3 at 50 Hz starts at 150 Hz.
    double phase = 0, amplitude = k.gain, excess = k.drop - 1;
    Edges edges(count, 0.002 * mix.rate, 0.01 * mix.rate);
    const SineTable& wave = sine();
    for (std::size_t i = 0; i < count; ++i) {
        // Equal gains on both sides centre the thump at equal power.
        mix.add(first + i, float(wave(phase) * amplitude * edges(i)), {0.7071f, 0.7071f});
        phase += k.hz * (1 + excess) / mix.rate;
        excess *= sweepFall;
        amplitude *= amplitudeFall;
    }
}

void addNoiseHit(Mix& mix, Dice& rng, NoiseHit h) {
    std::size_t first = mix.frameAt(h.start);
    std::size_t count = mix.framesFrom(first, h.decay * 6);
    double fall = decayPerSample(h.decay, mix.rate);
    Edges edges(count, 0.001 * mix.rate, 0.01 * mix.rate);
    // A second copy of the filter gives the right channel its own state. A width of 0 reuses the
    // left signal, making the hit mono, while larger widths mix in independent noise.
    Biquad second = h.filter;
    Pan pan = panned(h.pan);
    double amplitude = h.gain;
    for (std::size_t i = 0; i < count; ++i) {
        auto env = float(amplitude * edges(i));
        float own = noise(rng);
        float left = h.filter(own) * env;
        float right = h.width > 0 ? second(float((1 - h.width) * own + h.width * noise(rng))) * env : left;
        mix.left[first + i] += left * pan.left;
        mix.right[first + i] += right * pan.right;
        amplitude *= fall;
    }
}

}  // namespace content::sound
