#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessDriver.h"
#include "app/ProcessMemory.h"
#include "app/WindowedGame.h"
#include "render/Renderer.h"

int main(int argc, char** argv) {
    app::settleProcessMemory();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const app::ParsedCommandLine parsed = app::parseCommandLine(arguments);
    if (auto exitCode = app::reportCommandLine(parsed, std::cout, std::cerr)) return *exitCode;

    const app::CommandLine& options = std::get<app::CommandLine>(parsed);
    const int exitCode = options.headless ? app::runHeadless(options, std::cin, std::cout, std::cerr)
                                          : app::runWindowed(options);
    // Every renderer is gone by now; what cairo and fontconfig keep for the process goes with them.
    render::releaseProcessCaches();
    return exitCode;
}
