/*
 * Decides from a frame tick and a change count whether to draw; shouldDraw is asked first and
 * drawn records what was shown.
 */
#include "app/DrawSchedule.h"

namespace app {

bool DrawSchedule::shouldDraw(std::uint64_t tick, std::uint64_t change) {
    const bool atOnce = atOnce_;
    atOnce_ = false;
    if (!drawnTick_) return true;
    if (change == drawnChange_) return false;
    return atOnce || tick != *drawnTick_;
}

void DrawSchedule::drawn(std::uint64_t tick, std::uint64_t change) {
    drawnTick_ = tick;
    drawnChange_ = change;
}

}  // namespace app
