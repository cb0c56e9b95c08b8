/*
 * Turns the arguments after the program name into a CommandLine or a one-line CommandLineError,
 * and turns that result into printed text and an exit code. parseCommandLine walks the arguments
 * once. It takes the next argument as the value of --script, --seed or --scale, and stops at the
 * first repeated flag, unknown option or stray word. Checks that need the whole line (script and
 * seed only with headless) come after the loop, and --help skips them. reportCommandLine then
 * prints the usage to `out` (code 0), or the error and the usage to `err` (code 2), or gives
 * nothing when the game should go on.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace app {

namespace {

// Far beyond any screen, but small enough that a typo cannot ask for a picture of gigabytes.
constexpr double kMaxScale = 16;

// Takes only decimal digits that fit in 64 bits. from_chars on an unsigned type refuses a sign, so
// "-1" and "+1" fail. "12x" stops before the end of the text and fails. A value above 2^64-1
// reports out of range.
std::optional<std::uint64_t> parseSeed(std::string_view text) {
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// from_chars accepts "inf", "nan" and exponents such as "1e1". The checks below then allow only
// finite values in (0, kMaxScale]: "0.5" and "16" pass, while "0", "-0", "16.01" and "inf" give
// nothing.
std::optional<double> parseScale(std::string_view text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    if (!std::isfinite(value) || value <= 0 || value > kMaxScale) return std::nullopt;
    return value;
}

CommandLineError fail(std::string message) { return CommandLineError{std::move(message)}; }

}  // namespace

// Any failure returns at once, so the message names the first problem met from the left.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine options;
    bool seedGiven = false;
    bool scaleGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        // Only these three flags consume the following argument; every other word is judged on its
        // own.
        const bool takesValue = flag == "--script" || flag == "--seed" || flag == "--scale";
        // "--script --seed" is a forgotten value far more often than a file named "--seed".
        if (takesValue && (i + 1 == arguments.size() || arguments[i + 1].starts_with("--")))
            return fail(flag + " needs a value");
        // The ++i makes the loop skip the value. The check above guarantees that i + 1 is still in
        // range.
        const std::string value = takesValue ? arguments[++i] : std::string();

        // A repeated --help is not refused, unlike the other flags.
        if (flag == "--help") {
            options.help = true;
        } else if (flag == "--no-cache") {
            if (options.noCache) return fail("--no-cache is given twice");
            options.noCache = true;
        } else if (flag == "--headless") {
            if (options.headless) return fail("--headless is given twice");
            options.headless = true;
        } else if (flag == "--script") {
            if (options.script) return fail("--script is given twice");
            // The value can still be empty when the argument is an empty string, as in --script
            // "".
            if (value.empty()) return fail("--script needs a file name");
            options.script = value;
        } else if (flag == "--seed") {
            // seed always holds a number (default 1), so only this separate flag can tell a repeat
            // or a given seed.
            if (seedGiven) return fail("--seed is given twice");
            auto seed = parseSeed(value);
            if (!seed) return fail("--seed needs a whole number from 0 up, not '" + value + "'");
            options.seed = *seed;
            seedGiven = true;
        } else if (flag == "--scale") {
            if (scaleGiven) return fail("--scale is given twice");
            auto scale = parseScale(value);
            if (!scale) return fail("--scale needs a number above 0 and at most 16, not '" + value + "'");
            options.scale = *scale;
            scaleGiven = true;
        } else if (flag.starts_with("-")) {
            return fail("unknown option " + flag);
        } else {
            // Positional words are not taken.
            return fail("unexpected argument '" + flag + "'");
        }
    }
    // Asking for help is never an error, whatever else is on the line.
    if (options.help) return options;
    // Checked after the loop so that flag order does not matter: "--script f --headless" is
    // accepted.
    if (options.script && !options.headless) return fail("--script works only with --headless");
    if (seedGiven && !options.headless) return fail("--seed works only with --headless");
    return options;
}

std::string usage() {
    return "usage: shootout [--headless [--script FILE] [--seed N]] [--scale S] [--no-cache] [--help]\n"
           "  --headless     run without a window, reading commands from standard input\n"
           "  --script FILE  read the headless commands from FILE\n"
           "  --seed N       seed of the random numbers in a headless run (default 1)\n"
           "  --scale S      window points per stage point at the start (default: the window fits\n"
           "                 the screen), or pixels per stage point in screenshots (default 1)\n"
           "  --no-cache     keep no pictures between frames: draw each one from scratch (slower;\n"
           "                 to tell a drawing fault from a caching one)\n"
           "  --help         print this help and exit\n";
}

// Callers exit with the returned code when there is one, and start the game otherwise.
std::optional<int> reportCommandLine(const ParsedCommandLine& parsed, std::ostream& out, std::ostream& err) {
    if (const auto* error = std::get_if<CommandLineError>(&parsed)) {
        err << "shootout: " << error->message << '\n' << usage();
        return 2;
    }
    // std::get cannot throw here, since the error alternative has already returned.
    if (std::get<CommandLine>(parsed).help) {
        out << usage();
        return 0;
    }
    return std::nullopt;
}

}  // namespace app
