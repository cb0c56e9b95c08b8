#include "app/WindowActivity.h"

namespace app {

bool WindowActivity::apply(Change change) {
    switch (change) {
        case Change::FocusLost:
            focused_ = false;
            break;
        case Change::FocusGained:
            focused_ = true;
            break;
        case Change::Minimised:
            minimised_ = true;
            break;
        // Restoring also un-minimises, and a window shown again is one the player can see.
        case Change::Restored:
            minimised_ = false;
            break;
        case Change::Hidden:
            hidden_ = true;
            break;
        case Change::Shown:
            hidden_ = false;
            break;
        case Change::Pressed:
            focused_ = true;
            minimised_ = false;
            hidden_ = false;
            break;
    }
    return active();
}

}  // namespace app
