#pragma once

#include <cstdint>
#include <optional>

#include "runtime/Geometry.h"

namespace app {

// The game knows one pointer, like one finger on a phone. The router decides which of the mouse
// and the fingers on a touch screen is it: whichever goes down first owns the pointer until it goes
// up, and everything else meanwhile is ignored. The mouse moving with no button held also moves the
// pointer, so that buttons show their over state. Positions are window points; the shell maps them
// to the stage.
class PointerRouter {
public:
    enum class Kind { Down, Move, Up };
    struct Action {
        Kind kind = Kind::Move;
        rt::Point at;
    };
    using FingerId = std::int64_t;

    std::optional<Action> mouseDown(rt::Point at);
    std::optional<Action> mouseMove(rt::Point at);
    std::optional<Action> mouseUp(rt::Point at);
    // The mouse left the window: with no press going on, the pointer leaves the stage, so that no
    // button stays lit under a pointer that is elsewhere.
    std::optional<Action> mouseLeft();

    std::optional<Action> fingerDown(FingerId finger, rt::Point at);
    std::optional<Action> fingerMove(FingerId finger, rt::Point at);
    std::optional<Action> fingerUp(FingerId finger, rt::Point at);

    // Ends a press going on without a click (its up comes far off the stage), for when the window
    // loses the focus and the real release may never reach it.
    std::optional<Action> cancel();

    bool pressed() const { return owner_ != Owner::None; }

    // A window point far outside any window, hence off the stage.
    static constexpr rt::Point kNowhere{-1e6, -1e6};

private:
    enum class Owner { None, Mouse, Finger };

    Owner owner_ = Owner::None;
    FingerId finger_ = 0;
};

}  // namespace app
