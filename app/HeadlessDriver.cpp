/*
 * Runs a game without a window from text commands. run reads lines; execute splits each line into
 * words, looks up the first in a fixed table of names, argument counts and member handlers, and
 * returns the handler's string as the answer. Handlers drive the player's clock and pointer, read
 * and write properties along dotted paths from root, queue Math.random draws and write
 * screenshots. Paths are followed one segment at a time by step, which tries built-in properties
 * first, then a clip class's members, then children by name. runHeadless wraps this into a whole
 * run: it opens the script, loads the movie, starts the game with its error reporter set, and
 * drives it until the input ends, `quit`, or an answer cannot be written.
 */
#include "app/HeadlessDriver.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "app/Screenshot.h"
#include "runtime/TextField.h"
#include "runtime/Value.h"

namespace app {

namespace {

// --- reading words and numbers

// '\r' counts as space so that scripts saved with Windows line ends read the same.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Runs of separators count as one and edges are dropped: "  get   root " gives ["get", "root"].
// The words are views into `line`, so they are valid only while it lives.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        std::size_t start = i;
        while (i < line.size() && !isSpace(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// For signed types from_chars accepts a leading '-', so callers that need a count still refuse
// negatives. A '+' sign, trailing text and overflow all give nothing.
template <typename Number>
std::optional<Number> parseWhole(std::string_view text) {
    Number value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A finite decimal number; from_chars alone would also take "inf" and "nan".
std::optional<double> parseFinite(std::string_view text) {
    // A leading '+' is refused by from_chars, while "1e3" and "-0.5" are accepted.
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A value a script could hold: a number, NaN, ±Infinity or undefined.
std::optional<rt::Value> parseValue(std::string_view text) {
    // Only these exact spellings are taken. "nan" and "inf" in lower case reach parseFinite, which
    // refuses them.
    if (text == "undefined") return rt::Value::undefined();
    if (text == "NaN") return rt::Value(std::numeric_limits<double>::quiet_NaN());
    if (text == "Infinity") return rt::Value(std::numeric_limits<double>::infinity());
    if (text == "-Infinity") return rt::Value(-std::numeric_limits<double>::infinity());
    if (auto number = parseFinite(text)) return rt::Value(*number);
    return std::nullopt;
}

std::string error(std::string_view message) { return "error: " + std::string(message); }

std::string notANumber(std::string_view word) { return error("'" + std::string(word) + "' is not a number"); }

// --- paths

std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = path.find('.', start);
        // When no dot is left, substr with npos takes the rest of the path.
        segments.push_back(path.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (dot == std::string_view::npos) return segments;
        start = dot + 1;
    }
}

// Line breaks would split the answer over several lines; they are shown as "\n".
std::string oneLine(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string boolText(bool value) { return value ? "true" : "false"; }

std::string objectText(const rt::DisplayObject* object) {
    return object ? "[object " + std::string(object->typeName()) + "]" : "null";
}

// Where one path segment leads from an object: to another object (null for an empty child
// reference), to a final answer, or nowhere.
struct Step {
    // A default Step is Unknown, which is what every failed lookup returns.
    enum class Kind { Object, Answer, Unknown };
    Kind kind = Kind::Unknown;
    rt::DisplayObject* object = nullptr;
    std::string answer;

    static Step to(rt::DisplayObject* object) { return {Kind::Object, object, {}}; }
    static Step answering(std::string text) { return {Kind::Answer, nullptr, std::move(text)}; }
};

// The properties every script can read, by the type of the object.
std::optional<std::string> builtIn(const rt::DisplayObject& object, std::string_view name) {
    if (name == "x") return rt::toText(object.x());
    if (name == "y") return rt::toText(object.y());
    if (name == "scaleX") return rt::toText(object.scaleX());
    if (name == "scaleY") return rt::toText(object.scaleY());
    if (name == "name") return object.name();
    if (name == "visible") return boolText(object.visible());
    if (const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&object)) {
        if (name == "numChildren") return rt::toText(container->numChildren());
    }
    if (const auto* clip = dynamic_cast<const rt::MovieClip*>(&object)) {
        if (name == "currentFrame") return rt::toText(clip->currentFrame());
        if (name == "totalFrames") return rt::toText(clip->totalFrames());
        if (name == "isPlaying") return boolText(clip->isPlaying());
        // A clip with no current label answers the word null.
        if (name == "currentLabel") return clip->currentLabel().value_or("null");
    }
    if (const auto* field = dynamic_cast<const rt::TextField*>(&object)) {
        if (name == "text") return oneLine(field->text());
    }
    return std::nullopt;
}

// The lookup order is built-ins, then class members, then children by name.
Step step(const rt::DisplayObject& object, std::string_view segment) {
    if (auto answer = builtIn(object, segment)) return Step::answering(*answer);
    if (const auto* clip = dynamic_cast<const rt::MovieClip*>(&object)) {
        if (const rt::Member* member = clip->members().find(segment)) {
            switch (member->kind) {
                case rt::Member::Kind::Field:
                    return Step::answering(rt::toText(member->get(*clip)));
                case rt::Member::Kind::Child:
                    // The child reference may be null. findObject then fails at the next segment,
                    // and get answers "null" when it was the last.
                    return Step::to(member->getChild(*clip));
                case rt::Member::Kind::Method:
                    return {};  // reading never calls anything
            }
        }
    }
    if (const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&object)) {
        if (rt::DisplayObject* child = container->getChildByName(segment)) return Step::to(child);
    }
    return {};
}

// Follows a path of objects from the root ("root", "root.jugador.portero"); every segment must
// lead to an object, and the last may lead to an empty reference (null).
struct ObjectLookup {
    bool found = false;
    rt::DisplayObject* object = nullptr;
};

// Follows only the first `count` segments, so callers can stop before the last one. With count 1
// the answer is the root itself. For "root.a.b" with count 2, only "a" is followed.
ObjectLookup findObject(rt::MovieClip* root, const std::vector<std::string_view>& segments,
                        std::size_t count) {
    if (count == 0 || segments[0] != "root" || !root) return {};
    rt::DisplayObject* current = root;
    for (std::size_t i = 1; i < count; ++i) {
        // A null reached midway, or an empty segment, ends the lookup as not found.
        if (!current || segments[i].empty()) return {};
        Step next = step(*current, segments[i]);
        if (next.kind != Step::Kind::Object) return {};
        current = next.object;
    }
    return {true, current};
}

std::string unknownPath(std::string_view path) { return error("unknown path " + std::string(path)); }

// Writes one property: the position and scale built-ins, or a number field of a clip class.
// Returns the error answer, or nothing when written.
std::optional<std::string> writeProperty(rt::DisplayObject& object, std::string_view name, rt::Value value,
                                         std::string_view path) {
    // The built-ins get the value as a number; a class member gets the Value itself.
    const double number = value.toNumber();
    auto* clip = dynamic_cast<rt::MovieClip*>(&object);
    // The built-ins are tested before members, so a member named "x" is never written.
    if (name == "x") {
        object.setX(number);
    } else if (name == "y") {
        object.setY(number);
    } else if (name == "scaleX") {
        object.setScaleX(number);
    } else if (name == "scaleY") {
        object.setScaleY(number);
    } else if (clip && clip->members().find(name)) {
        // A name that is a member but that clip->set refuses, such as a child or a method, is
        // reported as not a number field.
        if (!clip->set(name, value)) return error(std::string(path) + " is not a number field");
    } else if (builtIn(object, name)) {
        return error(std::string(path) + " cannot be set");
    } else {
        return unknownPath(path);
    }
    return std::nullopt;
}

}  // namespace

HeadlessDriver::HeadlessDriver(Game& game, double screenshotScale, render::Caching caching)
    : game_(game), screenshotScale_(screenshotScale), caching_(caching) {}

const std::vector<HeadlessDriver::Command>& HeadlessDriver::commands() {
    // Built once on first use. Handlers may index args directly, because execute checks the counts
    // first. "random" has no upper limit in practice.
    static const std::vector<Command> table = {
        {"frames", "frames N", 1, 1, &HeadlessDriver::frames},
        {"wait", "wait MS", 1, 1, &HeadlessDriver::wait},
        {"down", "down X Y", 2, 2, &HeadlessDriver::down},
        {"move", "move X Y", 2, 2, &HeadlessDriver::move},
        {"up", "up X Y", 2, 2, &HeadlessDriver::up},
        {"tap", "tap X Y", 2, 2, &HeadlessDriver::tap},
        {"press", "press NAME", 1, 1, &HeadlessDriver::press},
        {"get", "get PATH", 1, 1, &HeadlessDriver::get},
        {"set", "set PATH VALUE", 2, 2, &HeadlessDriver::set},
        {"random", "random V...", 1, std::numeric_limits<std::size_t>::max(), &HeadlessDriver::random},
        {"timers", "timers", 0, 0, &HeadlessDriver::timers},
        {"screenshot", "screenshot FILE", 1, 1, &HeadlessDriver::screenshot},
        {"quit", "quit", 0, 0, &HeadlessDriver::quit},
    };
    return table;
}

std::optional<std::string> HeadlessDriver::run(std::istream& in, std::ostream& out) {
    std::string line;
    // finished_ is tested before reading, so no line after `quit` is consumed; the quit answer is
    // still written first.
    while (!finished_ && std::getline(in, line)) {
        std::optional<std::string> answer = execute(line);
        if (!answer) continue;
        // errno is cleared so that a stale value is not reported as the cause of a failed write.
        errno = 0;
        // std::endl flushes each answer at once, as the header promises for pipes.
        out << *answer << std::endl;
        // Every later answer would be lost as well; carrying on would only play a game nobody sees.
        if (!out) return errno != 0 ? std::strerror(errno) : "the stream is closed";
    }
    return std::nullopt;
}

std::optional<std::string> HeadlessDriver::execute(std::string_view line) {
    const Words words = splitWords(line);
    // Only a first word starting with '#' makes a comment, so "get root # note" is a get with
    // three arguments and is refused.
    if (words.empty() || words.front().starts_with('#')) return std::nullopt;

    const std::string_view name = words.front();
    const Words args(words.begin() + 1, words.end());
    for (const Command& command : commands()) {
        if (command.name != name) continue;
        // Because counts are checked here, every handler below may read args[0] and args[1]
        // without bounds checks.
        if (args.size() < command.minArgs || args.size() > command.maxArgs)
            return error("wrong number of arguments; use '" + std::string(command.usage) + "'");
        // The handler is a pointer to member, called on this driver.
        return (this->*command.handler)(args);
    }
    return error("unknown command " + std::string(name));
}

// --- the clock

std::string HeadlessDriver::frames(const Words& args) {
    // "-3" parses as an int, hence the check for counts below zero.
    auto count = parseWhole<int>(args[0]);
    if (!count || *count < 0)
        return error("frame count '" + std::string(args[0]) + "' is not a whole number from 0 up");
    // advanceFrames reporting false is taken as the clock running past its end.
    if (!game_.player().advanceFrames(*count))
        return error("playing " + std::string(args[0]) + " frames would run the clock past its end");
    return "ok";
}

std::string HeadlessDriver::wait(const Words& args) {
    // The same rule as frames, on 64-bit milliseconds passed to advance.
    auto ms = parseWhole<std::int64_t>(args[0]);
    if (!ms || *ms < 0)
        return error("time '" + std::string(args[0]) + "' is not a whole number of ms from 0 up");
    if (!game_.player().advance(*ms))
        return error("waiting " + std::string(args[0]) + " ms would run the clock past its end");
    return "ok";
}

// --- the finger

namespace {

// Only the first bad word is reported: for "move a b" the problem names 'a'. Both commands that
// call this are fixed at two arguments.
std::optional<rt::Point> parsePoint(const std::vector<std::string_view>& args, std::string& problem) {
    auto x = parseFinite(args[0]);
    auto y = parseFinite(args[1]);
    if (!x || !y) {
        problem = notANumber(!x ? args[0] : args[1]);
        return std::nullopt;
    }
    return rt::Point{*x, *y};
}

}  // namespace

std::string HeadlessDriver::down(const Words& args) {
    std::string problem;
    auto at = parsePoint(args, problem);
    if (!at) return problem;
    game_.player().pointerDown(*at);
    return "ok";
}

std::string HeadlessDriver::move(const Words& args) {
    std::string problem;
    auto at = parsePoint(args, problem);
    if (!at) return problem;
    game_.player().pointerMove(*at);
    return "ok";
}

std::string HeadlessDriver::up(const Words& args) {
    std::string problem;
    auto at = parsePoint(args, problem);
    if (!at) return problem;
    game_.player().pointerUp(*at);
    return "ok";
}

std::string HeadlessDriver::tap(const Words& args) {
    std::string problem;
    auto at = parsePoint(args, problem);
    if (!at) return problem;
    tapAt(*at);
    return "ok";
}

// A down and an up at the same point with no move and no time between them.
void HeadlessDriver::tapAt(rt::Point at) {
    game_.player().pointerDown(at);
    game_.player().pointerUp(at);
}

// Taps where a player would: the middle of what the button shows. Whatever lies on top there
// gets the tap, as it would under a real finger.
std::string HeadlessDriver::press(const Words& args) {
    const std::string name(args[0]);
    rt::MovieClip* root = game_.player().root();
    // The button must be a SimpleButton found by childByName on the root and attached to a stage.
    auto* button = root ? dynamic_cast<rt::SimpleButton*>(root->childByName(name)) : nullptr;
    if (!button || !button->stage()) return error("no button " + name + " on the stage");
    std::optional<rt::Rect> bounds = button->localBounds();
    if (!bounds) return error("button " + name + " shows nothing to press");
    // Local bounds are mapped to stage coordinates and the middle is tapped. If the matrix is a
    // plain move by (100, 50), bounds of 0..40 by 0..20 are tapped at (120, 60).
    rt::Rect onStage = button->concatenatedMatrix().apply(*bounds);
    tapAt({(onStage.xMin + onStage.xMax) / 2, (onStage.yMin + onStage.yMax) / 2});
    return "ok";
}

// --- values

std::string HeadlessDriver::get(const Words& args) {
    const std::string_view path = args[0];
    const std::vector<std::string_view> segments = splitPath(path);
    rt::MovieClip* root = game_.player().root();
    // A one-segment path works only when it is "root" and the root exists.
    if (segments.size() == 1) return segments[0] == "root" && root ? objectText(root) : unknownPath(path);
    // All but the last segment lead to objects; the last may also lead to a value.
    ObjectLookup owner = findObject(root, segments, segments.size() - 1);
    // A null owner (an empty child reference before the end) and a trailing dot are both unknown
    // paths.
    if (!owner.found || !owner.object || segments.back().empty()) return unknownPath(path);
    Step last = step(*owner.object, segments.back());
    switch (last.kind) {
        case Step::Kind::Object:
            return objectText(last.object);
        case Step::Kind::Answer:
            return last.answer;
        case Step::Kind::Unknown:
            break;
    }
    return unknownPath(path);
}

std::string HeadlessDriver::set(const Words& args) {
    const std::string_view path = args[0];
    // The value is checked before the path, so "set root.nope abc" reports the value, not the
    // path.
    auto value = parseValue(args[1]);
    if (!value) return notANumber(args[1]);
    const std::vector<std::string_view> segments = splitPath(path);
    // At least two segments are needed: the root itself has no property to write through "root".
    if (segments.size() < 2 || segments.back().empty()) return unknownPath(path);
    ObjectLookup owner = findObject(game_.player().root(), segments, segments.size() - 1);
    if (!owner.found || !owner.object) return unknownPath(path);
    if (auto problem = writeProperty(*owner.object, segments.back(), *value, path)) return *problem;
    return "ok";
}

std::string HeadlessDriver::random(const Words& args) {
    std::vector<double> draws;
    for (std::string_view word : args) {
        auto number = parseFinite(word);
        if (!number) return notANumber(word);
        // Each draw must lie in [0, 1): "0" and "0.999" pass, while "1" and "-0.1" are refused.
        if (*number < 0 || *number >= 1)
            return error("random number " + std::string(word) + " is not from 0 up to, not including, 1");
        draws.push_back(*number);
    }
    game_.random().queue(draws);  // only once all are good, so an error queues none
    return "ok";
}

// Answers the number of running timers as a bare count, not "ok".
std::string HeadlessDriver::timers(const Words&) { return std::to_string(game_.player().runningTimers()); }

// --- the picture and the end

std::string HeadlessDriver::screenshot(const Words& args) {
    std::string problem;
    // writeScreenshot fills `problem` when it fails; the file name is taken as written, and the
    // pictures use the driver's scale and caching.
    if (!writeScreenshot(game_.player(), std::string(args[0]), screenshotScale_, caching_, problem))
        return error(problem);
    return "ok";
}

std::string HeadlessDriver::quit(const Words&) {
    // run stops after this answer is written, since its loop tests finished_ before reading again.
    finished_ = true;
    return "ok";
}

// --- the whole run

std::optional<std::string> playHeadless(Game& game, double screenshotScale, std::istream& commands,
                                        std::ostream& out, std::ostream& err, render::Caching caching) {
    // Set before start so that errors of the first frame go to `err`. The lambda holds a reference
    // to `err`.
    game.player().setErrorReporter(
        [&err](const std::string& message) { err << "shootout: " << message << '\n'; });
    // The game is started before the driver is built, since the driver expects a started game.
    game.start();
    HeadlessDriver driver(game, screenshotScale, caching);
    return driver.run(commands, out);
}

int runHeadless(const CommandLine& options, std::istream& in, std::ostream& out, std::ostream& err) {
    std::ifstream scriptFile;
    if (options.script) {
        // A folder opens like a file here and then reads as empty: a run that silently does nothing.
        std::error_code ignored;
        // When the check itself fails, the error is ignored and it gives false; the open below
        // then reports the path.
        if (std::filesystem::is_directory(*options.script, ignored)) {
            err << "shootout: cannot read the script " << *options.script << ": it is a folder\n";
            return 1;
        }
        scriptFile.open(*options.script);
        if (!scriptFile) {
            err << "shootout: cannot open the script " << *options.script << '\n';
            return 1;
        }
    }
    std::unique_ptr<rt::MovieDef> movie = loadGameMovie(err);
    if (!movie) return 1;

    // Declared before the game, so it is destroyed after it, as the game needs its sound to
    // outlive it.
    rt::SilentSoundOutput silence;
    Game game(std::move(movie), options.seed, silence);
    std::istream& commands = options.script ? scriptFile : in;
    const render::Caching caching = options.noCache ? render::Caching::Off : render::Caching::On;
    if (std::optional<std::string> lost =
            playHeadless(game, options.scale.value_or(1), commands, out, err, caching)) {
        err << "shootout: cannot write the answers: " << *lost << '\n';
        return 1;
    }
    // The end of the input is the end of the run; a failed read is not.
    if (commands.bad()) {
        err << "shootout: cannot read the commands\n";
        return 1;
    }
    return 0;
}

}  // namespace app
