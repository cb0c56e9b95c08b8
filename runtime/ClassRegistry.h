#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/MovieClip.h"

namespace rt {

// Clip classes by qualified name ("package.Class"), each with the factory that constructs an object.
class ClassRegistry {
public:
    using Factory = std::unique_ptr<MovieClip> (*)();

    void add(std::string qualifiedName, Factory factory) { factories_[std::move(qualifiedName)] = factory; }
    bool contains(std::string_view name) const { return factories_.find(name) != factories_.end(); }
    // A new object of the class, or null for a name nobody registered.
    std::unique_ptr<MovieClip> create(std::string_view name) const {
        auto it = factories_.find(name);
        return it == factories_.end() ? nullptr : it->second();
    }

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

template <typename T>
std::unique_ptr<MovieClip> construct() {
    return std::make_unique<T>();
}

}  // namespace rt
