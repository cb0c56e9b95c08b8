#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/DisplayObject.h"

namespace rt {

// A button: one drawing per state (up, over, down) and a hit area; it dispatches "mouseDown" and
// "click" to the listeners that scripts add. It carries no behaviour of its own.
class SimpleButton final : public DisplayObject {
public:
    enum class State { Up, Over, Down };

    struct StateChild {
        std::uint8_t states = 0;  // ButtonRecord::State bits
        std::unique_ptr<DisplayObject> object;
    };

    std::string_view typeName() const override { return "SimpleButton"; }

    State state() const { return state_; }
    void setState(State state);

    // The drawings of the current state, back to front.
    std::vector<const DisplayObject*> visibleChildren() const;
    const std::vector<StateChild>& stateChildren() const { return children_; }

    // Whether a point in this button's own space falls in its hit area.
    bool hitTestLocal(Point local) const;

    std::optional<Rect> localBounds() const override;

    void addStateChild(std::uint8_t states, std::unique_ptr<DisplayObject> object);

private:
    State state_ = State::Up;
    std::vector<StateChild> children_;
};

}  // namespace rt
