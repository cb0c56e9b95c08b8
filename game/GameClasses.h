#pragma once

#include "runtime/ClassRegistry.h"

namespace game {

// Registers the six clip classes under the qualified names that the movie's symbol-class table uses.
void registerClasses(rt::ClassRegistry& registry);

}  // namespace game
