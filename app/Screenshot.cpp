#include "app/Screenshot.h"

#include "render/Renderer.h"

namespace app {

bool writeScreenshot(const rt::Player& player, const std::string& file, double scale, render::Caching caching,
                     std::string& error) {
    return render::writePng(player.stage(), player.movie(), scale, file, error, caching);
}

}  // namespace app
