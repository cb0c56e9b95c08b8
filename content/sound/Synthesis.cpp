/*
 * Builds the sine table once, on the first call, and returns that same instance to every caller.
 */
#include "content/sound/Synthesis.h"

namespace content::sound {

const SineTable& sine() {
    static const SineTable table;
    return table;
}

}  // namespace content::sound
