#pragma once

#include <string>

#include "runtime/Player.h"

namespace app {

// Saves what the stage shows as a PNG, `scale` pixels to the point. Returns false and says why in
// `error` when the picture cannot be written.
//
// Placeholder: the stage cannot be drawn yet, so every call fails. The cairo renderer replaces the
// body of this one function.
bool writeScreenshot(const rt::Player& player, const std::string& file, double scale, std::string& error);

}  // namespace app
