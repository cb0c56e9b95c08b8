#pragma once

// The movie's event sounds, one file each: each renders its whole sound into the mix, drawing its
// randomness from `rng`, which the recipe table seeds.

#include "content/sound/Synthesis.h"

namespace content::sound {

void renderIntroSting(Mix& mix, Dice& rng);
void renderIntroPhrase(Mix& mix, Dice& rng);
void renderCrowdCheer(Mix& mix, Dice& rng);

}  // namespace content::sound
