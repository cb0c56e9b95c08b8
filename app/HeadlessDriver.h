#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "render/Renderer.h"

namespace app {

// Plays a game without a window under the control of text commands, one a line, answering each
// with one line: "ok", a value, or "error: ...". A line whose first word starts with `#` is a
// comment (a `#` further on is part of the line); blank and comment lines get no answer. An error never ends the session; only `quit` or the end of the input does. The
// commands are listed in README.md.
class HeadlessDriver {
public:
    // `game` must be started. `screenshotScale` is the pixels per stage point of `screenshot`, and
    // `caching` whether its pictures may come from kept ones.
    explicit HeadlessDriver(Game& game, double screenshotScale = 1,
                            render::Caching caching = render::Caching::On);

    // Carries out the commands of `in` until its end or `quit`; each answer is flushed at once so
    // that a program talking to the driver through pipes sees it. An answer that cannot be written
    // (`out` closed or full) ends the run: returns why, or nothing when every answer was written.
    std::optional<std::string> run(std::istream& in, std::ostream& out);

    // Carries out one line: its answer, or none for a blank or comment line.
    std::optional<std::string> execute(std::string_view line);

    // True once `quit` was carried out.
    bool finished() const { return finished_; }

private:
    using Words = std::vector<std::string_view>;  // the command's arguments

    std::string frames(const Words& args);
    std::string wait(const Words& args);
    std::string down(const Words& args);
    std::string move(const Words& args);
    std::string up(const Words& args);
    std::string tap(const Words& args);
    std::string press(const Words& args);
    std::string get(const Words& args);
    std::string set(const Words& args);
    std::string random(const Words& args);
    std::string timers(const Words& args);
    std::string screenshot(const Words& args);
    std::string quit(const Words& args);

    void tapAt(rt::Point at);

    struct Command {
        std::string_view name;
        std::string_view usage;
        std::size_t minArgs;
        std::size_t maxArgs;
        std::string (HeadlessDriver::*handler)(const Words&);
    };
    static const std::vector<Command>& commands();

    Game& game_;
    double screenshotScale_;
    render::Caching caching_;
    bool finished_ = false;
};

// Starts `game` (not started yet) and plays it under the commands of `commands`, answering on
// `out`; the game's script errors go to `err`, one line each, so that they never mix with answers.
// Returns why the answers could not be written, or nothing when they were.
std::optional<std::string> playHeadless(Game& game, double screenshotScale, std::istream& commands,
                                        std::ostream& out, std::ostream& err,
                                        render::Caching caching = render::Caching::On);

// The whole headless run of `shootout --headless`: opens the script (or reads `in`), loads the
// movie, plays the game under the driver with silent sound, and sends the game's script errors
// to `err`, one line each. Returns the exit code: 0, or 1 (after one line on `err`) when the script,
// the commands or the movie cannot be read or the answers cannot be written.
int runHeadless(const CommandLine& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace app
