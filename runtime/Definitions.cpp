/*
 * Rounds 1000 / frameRate to whole milliseconds, at least 1; a non-positive or NaN rate gives
 * 1000.
 */
#include "runtime/Definitions.h"

#include <algorithm>
#include <cmath>

namespace rt {

int MovieDef::frameIntervalMs() const {
    if (!(frameRate > 0)) return 1000;
    return std::max(1, static_cast<int>(std::lround(1000.0 / frameRate)));
}

}  // namespace rt
