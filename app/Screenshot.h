#pragma once

#include <string>

#include "render/Renderer.h"
#include "runtime/Player.h"

namespace app {

// Saves what the stage shows as a PNG, `scale` pixels to the point. Returns false and says why in
// `error` when the picture cannot be written.
bool writeScreenshot(const rt::Player& player, const std::string& file, double scale, render::Caching caching,
                     std::string& error);

}  // namespace app
