#pragma once

#include <cstdint>
#include <optional>

#include "runtime/Player.h"

namespace app {

// Drives the player's clock from the wall clock and tells the shell how long it may sleep: until the
// next frame tick, or, while paused or at rest, until the next window event. Wall time is passed in,
// in milliseconds, so that tests run it on a fake clock.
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

    // How long the shell may sleep at `wallMs`, in whole milliseconds (0: run it now): until the next
    // frame tick. A between-frame timer due sooner waits for it: the stage is shown once a tick, so
    // what the timer changes could not be seen earlier, and advanceTo runs it at its own time, in
    // order, ahead of the tick or of the input that wakes the shell first. None while paused, or
    // while the player is at rest and `pictureShown` (the window shows the stage as it is), when
    // only a window event can change anything.
    std::optional<std::int64_t> sleepAt(std::int64_t wallMs, const rt::Player& player,
                                        bool pictureShown) const;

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
