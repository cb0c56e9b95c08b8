/*
 * Draws, measures and hit-tests a button through its state children. Each child carries a mask of
 * ButtonRecord state bits, and the current state picks one bit. Drawing and bounds use only the
 * children whose mask has that bit, while hit testing looks only at children marked Hit, whatever
 * the state.
 */
#include "runtime/SimpleButton.h"

namespace rt {

namespace {

// Maps a state to its ButtonRecord bit; the return after the switch is reached only for a value
// outside the three enumerators, and gives Up.
std::uint8_t bitOf(SimpleButton::State state) {
    switch (state) {
        case SimpleButton::State::Up: return ButtonRecord::Up;
        case SimpleButton::State::Over: return ButtonRecord::Over;
        case SimpleButton::State::Down: return ButtonRecord::Down;
    }
    return ButtonRecord::Up;
}

}  // namespace

void SimpleButton::setState(State state) {
    if (state == state_) return;
    state_ = state;
    invalidate();
}

std::vector<const DisplayObject*> SimpleButton::visibleChildren() const {
    std::vector<const DisplayObject*> out;
    std::uint8_t bit = bitOf(state_);
    for (const StateChild& child : children_)
        if (child.states & bit) out.push_back(child.object.get());
    return out;
}

bool SimpleButton::hitTestLocal(Point local) const {
    for (const StateChild& child : children_) {
        if (!(child.states & ButtonRecord::Hit)) continue;
        // A child whose matrix has no inverse has no point to test, so it is skipped.
        auto inside = child.object->matrix().applyInverse(local);
        if (!inside) continue;
        if (auto box = child.object->localBounds(); box && box->contains(*inside)) return true;
    }
    return false;
}

std::optional<Rect> SimpleButton::localBounds() const {
    std::optional<Rect> box;
    for (const DisplayObject* child : visibleChildren())
        if (auto b = child->localBounds()) box = unite(box, child->matrix().apply(*b));
    return box;
}

void SimpleButton::addStateChild(std::uint8_t states, std::unique_ptr<DisplayObject> object) {
    children_.push_back({states, std::move(object)});
}

}  // namespace rt
