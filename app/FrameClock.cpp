#include "app/FrameClock.h"

#include <algorithm>

namespace app {

void FrameClock::advanceTo(std::int64_t wallMs, rt::Player& player) {
    // The wall clock is monotonic, but a step back must never be taken as a huge step forward.
    const std::int64_t elapsed = std::clamp<std::int64_t>(wallMs - last_, 0, kMaxStepMs);
    last_ = std::max(last_, wallMs);
    if (paused_ || elapsed == 0) return;
    player.advance(elapsed);
}

std::optional<std::int64_t> FrameClock::sleepAt(std::int64_t wallMs, const rt::Player& player,
                                                bool pictureShown) const {
    if (paused_ || (pictureShown && player.atRest())) return std::nullopt;
    // Time already gone since the last advance (drawing the frame, say) is taken off the sleep.
    const std::int64_t pending = std::max<std::int64_t>(0, wallMs - last_);
    return std::max<std::int64_t>(0, player.msUntilNextTick() - pending);
}

void FrameClock::pause(std::int64_t wallMs, rt::Player& player) {
    advanceTo(wallMs, player);
    paused_ = true;
    player.pause();
}

void FrameClock::resume(std::int64_t wallMs, rt::Player& player) {
    if (paused_) last_ = std::max(last_, wallMs);
    paused_ = false;
    player.resume();
}

}  // namespace app
