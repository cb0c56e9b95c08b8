#pragma once

#include <initializer_list>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace rt {

class DisplayObject;
class MovieClip;

// One named member of a clip class, reachable by name: a field, a child reference or a method.
// The function pointers come from the member pointers given to `field`, `child` and `method`.
struct Member {
    enum class Kind { Field, Child, Method };
    std::string_view name;
    Kind kind = Kind::Field;
    Value (*get)(const MovieClip&) = nullptr;                  // Field
    void (*set)(MovieClip&, Value) = nullptr;                  // Field
    DisplayObject* (*getChild)(const MovieClip&) = nullptr;    // Child
    bool (*assignChild)(MovieClip&, DisplayObject*) = nullptr; // Child: false when the type does not fit
    Value (*call)(MovieClip&) = nullptr;                       // Method
};

// A class's members in declaration order.
class Members {
public:
    Members() = default;
    Members(std::initializer_list<Member> members) : members_(members) {}

    const Member* find(std::string_view name) const {
        for (const Member& m : members_)
            if (m.name == name) return &m;
        return nullptr;
    }
    const std::vector<Member>& all() const { return members_; }

private:
    std::vector<Member> members_;
};

namespace detail {

template <typename T>
struct MemberPointer;
template <typename C, typename T>
struct MemberPointer<T C::*> {
    using Class = C;
    using Type = T;
};

template <typename T>
struct RefTarget;
template <typename T>
struct RefTarget<Ref<T>> {
    using Type = T;
};

}  // namespace detail

// An untyped (`Value`) or number (`double`) field.
template <auto Field>
Member field(std::string_view name) {
    using C = typename detail::MemberPointer<decltype(Field)>::Class;
    using T = typename detail::MemberPointer<decltype(Field)>::Type;
    static_assert(std::is_same_v<T, Value> || std::is_same_v<T, double>, "fields are Value or double");
    Member m;
    m.name = name;
    m.kind = Member::Kind::Field;
    m.get = [](const MovieClip& clip) { return Value(static_cast<const C&>(clip).*Field); };
    m.set = [](MovieClip& clip, Value v) {
        if constexpr (std::is_same_v<T, double>)
            static_cast<C&>(clip).*Field = v.toNumber();
        else
            static_cast<C&>(clip).*Field = v;
    };
    return m;
}

// A child reference (`Ref<T>`) that the player fills from the placed instance of that name.
template <auto Field>
Member child(std::string_view name) {
    using C = typename detail::MemberPointer<decltype(Field)>::Class;
    using T = typename detail::RefTarget<typename detail::MemberPointer<decltype(Field)>::Type>::Type;
    Member m;
    m.name = name;
    m.kind = Member::Kind::Child;
    m.getChild = [](const MovieClip& clip) -> DisplayObject* { return (static_cast<const C&>(clip).*Field).get(); };
    m.assignChild = [](MovieClip& clip, DisplayObject* object) {
        T* typed = dynamic_cast<T*>(object);
        if (object && !typed) return false;
        (static_cast<C&>(clip).*Field).assign(typed);
        return true;
    };
    return m;
}

// A method with no arguments, returning nothing or a value.
template <auto Method>
Member method(std::string_view name) {
    using C = typename detail::MemberPointer<decltype(Method)>::Class;
    Member m;
    m.name = name;
    m.kind = Member::Kind::Method;
    m.call = [](MovieClip& clip) -> Value {
        using R = decltype((static_cast<C&>(clip).*Method)());
        if constexpr (std::is_void_v<R>) {
            (static_cast<C&>(clip).*Method)();
            return Value::undefined();
        } else {
            return Value((static_cast<C&>(clip).*Method)());
        }
    };
    return m;
}

}  // namespace rt
