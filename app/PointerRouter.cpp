/*
 * Routes mouse and touch events into one pointer, tracked by owner_ and, for touch, the owning
 * finger's id. Each method returns an action only when the event belongs to the current owner, or
 * starts a press when nobody owns the pointer, and it moves owner_ to match.
 */
#include "app/PointerRouter.h"

namespace app {

using Action = PointerRouter::Action;
using Kind = PointerRouter::Kind;

std::optional<Action> PointerRouter::mouseDown(rt::Point at) {
    // A mouse press while the mouse already owns the pointer means its release went elsewhere
    // (outside the window, say): the new press starts afresh instead of being lost.
    if (owner_ == Owner::Finger) return std::nullopt;
    owner_ = Owner::Mouse;
    return Action{Kind::Down, at};
}

std::optional<Action> PointerRouter::mouseMove(rt::Point at) {
    if (owner_ == Owner::Finger) return std::nullopt;
    return Action{Kind::Move, at};
}

std::optional<Action> PointerRouter::mouseUp(rt::Point at) {
    // A mouse release after a finger press, or with nothing pressed, is dropped.
    if (owner_ != Owner::Mouse) return std::nullopt;
    owner_ = Owner::None;
    return Action{Kind::Up, at};
}

std::optional<Action> PointerRouter::mouseLeft() {
    // While a press is going on, the pointer stays where it is even though the mouse is gone.
    if (owner_ != Owner::None) return std::nullopt;
    return Action{Kind::Move, kNowhere};
}

std::optional<Action> PointerRouter::fingerDown(FingerId finger, rt::Point at) {
    // A second finger, or a finger while the mouse is pressed, gets no down, and its later moves
    // and up are dropped by the id check.
    if (owner_ != Owner::None) return std::nullopt;
    owner_ = Owner::Finger;
    finger_ = finger;
    return Action{Kind::Down, at};
}

std::optional<Action> PointerRouter::fingerMove(FingerId finger, rt::Point at) {
    if (owner_ != Owner::Finger || finger != finger_) return std::nullopt;
    return Action{Kind::Move, at};
}

std::optional<Action> PointerRouter::fingerUp(FingerId finger, rt::Point at) {
    if (owner_ != Owner::Finger || finger != finger_) return std::nullopt;
    owner_ = Owner::None;
    return Action{Kind::Up, at};
}

std::optional<Action> PointerRouter::cancel() {
    if (owner_ == Owner::None) return std::nullopt;
    owner_ = Owner::None;
    // The up lands off the stage, so no button under the last position is clicked.
    return Action{Kind::Up, kNowhere};
}

}  // namespace app
