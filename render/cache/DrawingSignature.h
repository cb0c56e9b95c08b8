#pragma once

// The keys of the picture caches: a hash of what decides a subtree's pixels. Equal signatures, equal
// drawings; a change anywhere below (a frame, a text, a button state, a move of a child) changes it.

#include <cstdint>

#include "runtime/DisplayObject.h"

namespace render {

// A hash of everything that decides how `root`'s subtree looks in its own space: the characters,
// frames, texts, button states and display properties below it, and `root`'s own filters and morph
// ratio. `root`'s position, colour transform and blend mode are left out: a picture cached at the
// same scale and rotation serves wherever it moves and however it is tinted.
std::uint64_t subtreeSignature(const rt::DisplayObject& root);

// The same with `root`'s own display properties included: equal signatures, equal pixels.
std::uint64_t displaySignature(const rt::DisplayObject& root);

}  // namespace render
