#pragma once

#include "app/CommandLine.h"

namespace app {

// Opens the game window and plays until it is closed; returns the process exit code.
int runWindowed(const CommandLine& options);

}  // namespace app
