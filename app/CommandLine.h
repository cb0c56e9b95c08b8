#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace app {

// What the player asked for on the command line:
//   shootout [--headless [--script FILE] [--seed N]] [--scale S] [--no-cache] [--help]
struct CommandLine {
    bool headless = false;
    std::optional<std::string> script;  // headless commands from this file instead of stdin
    std::uint64_t seed = 1;             // Math.random's seed in headless runs
    std::optional<double> scale;        // pixels per stage point, for the window and screenshots
    bool noCache = false;               // draw every frame from the display list alone
    bool help = false;

    friend bool operator==(const CommandLine&, const CommandLine&) = default;
};

// Why the arguments could not be used, in one line without the program name.
struct CommandLineError {
    std::string message;

    friend bool operator==(const CommandLineError&, const CommandLineError&) = default;
};

using ParsedCommandLine = std::variant<CommandLine, CommandLineError>;

// Reads the arguments that follow the program name.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The help text, several lines, ending in a line break.
std::string usage();

// Deals with the answers that end the program before the game starts: prints the help to `out`
// (exit code 0) or the error and the help to `err` (exit code 2). Returns no code when the game
// should go on with the options.
std::optional<int> reportCommandLine(const ParsedCommandLine& parsed, std::ostream& out, std::ostream& err);

}  // namespace app
