#include "app/WindowedGame.h"

#include <iostream>

namespace app {

// Stand-in until the SDL shell is written: says so and fails, so nobody mistakes it for a game.
int runWindowed(const CommandLine&) {
    std::cerr << "shootout: the windowed game is not built yet; use --headless\n";
    return 1;
}

}  // namespace app
