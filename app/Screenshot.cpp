#include "app/Screenshot.h"

namespace app {

// Placeholder until the renderer exists; see the header.
bool writeScreenshot(const rt::Player&, const std::string&, double, std::string& error) {
    error = "screenshots are not available yet";
    return false;
}

}  // namespace app
