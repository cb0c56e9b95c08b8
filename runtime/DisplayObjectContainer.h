#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "runtime/DisplayObject.h"

namespace rt {

// Owns its children, kept in depth order (back to front).
class DisplayObjectContainer : public DisplayObject {
public:
    const std::vector<std::unique_ptr<DisplayObject>>& children() const { return children_; }
    int numChildren() const { return static_cast<int>(children_.size()); }
    DisplayObject* childAtDepth(int depth) const;
    DisplayObject* getChildByName(std::string_view name) const;

    // Puts `child` at `depth`; whatever stood there is removed first.
    DisplayObject& insertChild(std::unique_ptr<DisplayObject> child, int depth);
    // Takes the child at `depth` out of the list; it is handed to the player to be destroyed once
    // no script can still be running on it.
    void removeChildAtDepth(int depth);

    std::optional<Rect> localBounds() const override;

protected:
    // Hooks for the named-child fields of clip classes.
    virtual void childAdded(DisplayObject&) {}
    virtual void childRemoved(DisplayObject&) {}

private:
    std::vector<std::unique_ptr<DisplayObject>>::iterator findDepth(int depth);

    std::vector<std::unique_ptr<DisplayObject>> children_;
};

}  // namespace rt
