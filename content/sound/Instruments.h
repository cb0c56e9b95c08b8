#pragma once

// Instruments: each adds one note or strike to a mix.

#include <span>

#include "content/sound/Synthesis.h"

namespace content::sound {

// A plucked string (Karplus–Strong): a burst of noise circulating in a tuned, gently damped delay line.
struct Pluck {
    double start;
    double note;  // MIDI note number
    float gain;
    double pan;
    double brightness;  // 0..1: how much of the excitation's treble survives the first pass
    double ring;        // seconds for the fundamental to fall by 60 dB
    double length;      // seconds until the string is damped
};

void addPluck(Mix& mix, Dice& rng, const Pluck& p);

// A bell or electric-piano tone by frequency modulation; the modulation index dies away faster than
// the tone, so the strike is bright and the tail pure.
struct Bell {
    double start;
    double note;
    float gain;
    double pan;
    double ratio;  // modulator : carrier
    double index;  // peak modulation index, radians
    double decay;  // amplitude time constant, seconds
};

void addBell(Mix& mix, const Bell& b);

// A warm pad: three detuned sawtooths per note through a low-pass, swelling in and fading out.
struct Pad {
    std::span<const double> notes;
    double start;
    double attack;
    double releaseStart;  // the pad fades from here to the end of the sound
    float gain;
    double cutoff;
};

void addPad(Mix& mix, Dice& rng, const Pad& p);

// A soft low thump: a sine falling onto its pitch, like a timpani or a kick drum.
struct Thump {
    double start;
    double hz;
    double drop;   // the pitch starts this many times higher
    double sweep;  // time constant of the fall, seconds
    float gain;
    double decay;
};

void addThump(Mix& mix, const Thump& k);

// Filtered noise with a sharp strike and an exponential decay: hi-hats, snares and cymbals.
struct NoiseHit {
    double start;
    float gain;
    double pan;
    double decay;
    Biquad filter;
    double width = 0;  // > 0: the right channel gets its own noise, this much of it, for a wide cymbal
};

void addNoiseHit(Mix& mix, Dice& rng, NoiseHit h);

}  // namespace content::sound
