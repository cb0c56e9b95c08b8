#pragma once

#include <cstdint>
#include <optional>

#include "runtime/Player.h"

namespace app {

// Drives the player's clock from the wall clock and tells the shell how long it may sleep: until the
// next frame tick or due between-frame timer, or, while paused, until the next window event. Wall
// time is passed in, in milliseconds, so that tests run it on a fake clock.
class FrameClock {
public:
    // The most the player is moved on in one step. A process stopped for a while (a debugger, a
    // suspended laptop, a window manager that blocks the event loop while dragging) comes back
    // with the game slowed down a little instead of running seconds of ticks in a burst.
    static constexpr std::int64_t kMaxStepMs = 250;

    explicit FrameClock(std::int64_t wallMs) : last_(wallMs) {}

    // Moves the player on by the wall time passed since the last call, running every tick and
    // between-frame timer due on the way. Nothing moves while paused.
    void advanceTo(std::int64_t wallMs, rt::Player& player);

    // How long the shell may sleep at `wallMs` before the player has something due, in whole
    // milliseconds (0: run it now); none while paused, when only a window event can wake it.
    std::optional<std::int64_t> sleepAt(std::int64_t wallMs, const rt::Player& player) const;

    // Brings the player up to `wallMs`, then stops its clock, timers and ticks. The wall time that
    // passes until `resume` is dropped, so nothing is due late in a burst on return.
    void pause(std::int64_t wallMs, rt::Player& player);
    void resume(std::int64_t wallMs, rt::Player& player);
    bool paused() const { return paused_; }

private:
    std::int64_t last_;
    bool paused_ = false;
};

}  // namespace app
