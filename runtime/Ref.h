#pragma once

#include <memory>
#include <string>

#include "runtime/ScriptError.h"

namespace rt {

// A child reference field of a clip class: null until the player assigns the placed instance. It
// watches the object's lifetime, so an object the player has since destroyed reads as null instead
// of dangling, and every use of an empty reference raises a script error like the platform's.
template <typename T>
class Ref {
public:
    Ref() = default;

    void assign(T* object) {
        object_ = object;
        life_ = object ? object->lifeToken() : std::weak_ptr<const void>{};
    }
    void reset() { assign(nullptr); }

    T* get() const { return life_.expired() ? nullptr : object_; }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* other) const { return get() == other; }

    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }

private:
    T& deref() const {
        if (T* object = get()) return *object;
        throw ScriptError("cannot read a property or call a method through an empty reference");
    }

    T* object_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace rt
