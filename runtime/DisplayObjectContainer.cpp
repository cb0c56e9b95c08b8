/*
 * Keeps children sorted by ascending depth, so each depth holds at most one child and binary
 * search finds it. insertChild replaces any child at the depth. Removal notifies the childRemoved
 * hook and detaches the child, then hands it to the player when there is one.
 */
#include "runtime/DisplayObjectContainer.h"

#include <algorithm>

#include "runtime/Player.h"

namespace rt {

std::vector<std::unique_ptr<DisplayObject>>::iterator DisplayObjectContainer::findDepth(int depth) {
    // lower_bound depends on children_ staying sorted by depth; it gives the first child whose
    // depth is at least d.
    return std::lower_bound(children_.begin(), children_.end(), depth,
                            [](const std::unique_ptr<DisplayObject>& c, int d) { return c->depth() < d; });
}

DisplayObject* DisplayObjectContainer::childAtDepth(int depth) const {
    auto it = const_cast<DisplayObjectContainer*>(this)->findDepth(depth);
    return it != children_.end() && (*it)->depth() == depth ? it->get() : nullptr;
}

DisplayObject* DisplayObjectContainer::getChildByName(std::string_view name) const {
    for (const auto& child : children_)
        if (child->name() == name) return child.get();
    return nullptr;
}

DisplayObject& DisplayObjectContainer::insertChild(std::unique_ptr<DisplayObject> child, int depth) {
    // Clearing the depth first keeps depths unique, so findDepth gives the exact insertion point.
    removeChildAtDepth(depth);
    child->setParent(this, depth);
    DisplayObject& added = **children_.insert(findDepth(depth), std::move(child));
    childAdded(added);
    added.invalidate();
    return added;
}

void DisplayObjectContainer::removeChildAtDepth(int depth) {
    auto it = findDepth(depth);
    if (it == children_.end() || (*it)->depth() != depth) return;
    // The child is moved out before erase, so it outlives its slot in the list.
    std::unique_ptr<DisplayObject> child = std::move(*it);
    children_.erase(it);
    invalidate();
    childRemoved(*child);
    // The parent is cleared after the hook runs, so the hook still sees the child attached.
    child->setParent(nullptr, depth);
    // Without a player, the child is destroyed when this function returns.
    if (Player* p = player())
        p->bury(std::move(child));
}

std::optional<Rect> DisplayObjectContainer::localBounds() const {
    std::optional<Rect> box;
    for (const auto& child : children_)
        if (auto b = child->localBounds()) box = unite(box, child->matrix().apply(*b));
    return box;
}

}  // namespace rt
