#pragma once

// The last steps of every recipe: a room around the dry parts, then the level and the edges.

#include "content/SoundRecipes.h"
#include "content/sound/Synthesis.h"

namespace content::sound {

struct Room {
    float wet;
    float size;     // comb feedback: longer tail when closer to 1
    float damping;  // treble loss per round trip
};

// Adds a small room's reverberation, `wet` of it, to the whole mix.
void addRoom(Mix& mix, Room room);

// The mix as 16-bit PCM of `channels` channels (1 folds it to mono): without DC, faded in and out at
// the edges, and scaled so that its peak sits at -1.5 dBFS.
SoundPcm finish(Mix& mix, int channels);

}  // namespace content::sound
