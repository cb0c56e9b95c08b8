#pragma once

#include <cstdint>
#include <optional>

namespace app {

// When the window draws the stage. A movie shows its stage once per frame tick: what a
// between-frame timer changes (the power gauge's 10 ms timer moves the stage about a hundred times
// a second) shows at the next tick, so drawing it at once would only cost pictures nobody gets to
// see. What the window goes through (exposed, resized, restored) and what the pointer does to a
// button show at once, since the player is looking at exactly that.
class DrawSchedule {
public:
    // Asks for pending changes to be drawn at the next check without waiting for the frame tick.
    void drawAtOnce() { atOnce_ = true; }

    // Whether to draw the stage now, at frame tick `tick` with change count `change`: when it
    // changed since the last picture and either a tick has passed since then or a draw at once
    // was asked for. Uses up the request to draw at once either way.
    bool shouldDraw(std::uint64_t tick, std::uint64_t change);

    // The stage as it was at `tick` with `change` is on the screen.
    void drawn(std::uint64_t tick, std::uint64_t change);

    // The picture on the screen is out of date whatever the stage says (the window was resized, the
    // graphics device lost its textures): the next check draws.
    void forget() { drawnTick_.reset(); }

    // Whether the picture on the screen is of the stage at change count `change`.
    bool shows(std::uint64_t change) const { return drawnTick_ && drawnChange_ == change; }

private:
    std::optional<std::uint64_t> drawnTick_;  // none before the first picture
    std::uint64_t drawnChange_ = 0;
    bool atOnce_ = false;
};

}  // namespace app
