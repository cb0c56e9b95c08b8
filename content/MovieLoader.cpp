#include "content/MovieLoader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>

#include "content/EmbeddedResources.h"
#include "content/JsonReader.h"
#include "content/PathData.h"
#include "content/TimelineBuilder.h"

namespace content {

using nlohmann::json;
using rt::CharacterKind;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kMaxCharacterId = 65535;
constexpr int kMaxInt = std::numeric_limits<int>::max();

// The members each kind of object may have.
constexpr std::string_view kDocumentMembers[] = {"movie", "root", "characters"};
constexpr std::string_view kMovieMembers[] = {"width",   "height",   "frameRate", "background",
                                              "version", "byteSize", "scene",     "symbolClasses"};
constexpr std::string_view kSymbolClassMembers[] = {"frame", "character", "class"};
constexpr std::string_view kTimelineMembers[] = {"frames", "labels", "sounds", "placements"};
constexpr std::string_view kFrameSoundMembers[] = {"frame", "sound"};
constexpr std::string_view kPlacementMembers[] = {"depth", "character", "name", "frames", "keys"};
constexpr std::string_view kKeyMembers[] = {"frame", "tween", "character"};
constexpr std::string_view kTransformMembers[] = {"x", "y", "scaleX", "scaleY", "rotation", "skewX", "skewY"};
constexpr std::string_view kMatrixMember[] = {"matrix"};
constexpr std::string_view kDisplayMembers[] = {"alpha",         "color", "clipDepth", "blend",
                                                "cacheAsBitmap", "ratio", "visible",   "filters"};
constexpr std::string_view kColorTransformMembers[] = {"mul", "add"};
constexpr std::string_view kBlurMembers[] = {"type", "x", "y", "passes"};
constexpr std::string_view kColorMatrixMembers[] = {"type", "matrix"};
constexpr std::string_view kCharacterMembers[] = {"id", "type"};
constexpr std::string_view kShapeBodyMembers[] = {"bounds", "fills", "strokes", "paths"};
constexpr std::string_view kMorphMembers[] = {"start", "end"};
constexpr std::string_view kSolidMembers[] = {"type", "color", "alpha"};
constexpr std::string_view kLinearMembers[] = {"type", "from", "to", "stops", "spread"};
constexpr std::string_view kRadialMembers[] = {"type", "center", "radius", "focal", "stops", "spread"};
constexpr std::string_view kBitmapFillMembers[] = {"type", "bitmap", "matrix", "smooth", "repeat"};
constexpr std::string_view kStrokeMembers[] = {"width", "color", "alpha", "cap", "join", "miterLimit"};
constexpr std::string_view kPathMembers[] = {"fill", "stroke", "evenOdd", "d", "rect"};
constexpr std::string_view kButtonMembers[] = {"records"};
constexpr std::string_view kButtonRecordMembers[] = {"states", "character", "depth"};
constexpr std::string_view kTextMembers[] = {
    "bounds",      "font",   "size",     "color",     "alpha", "align",      "leading",  "leftMargin",
    "rightMargin", "indent", "wordWrap", "multiline", "html",  "selectable", "readOnly", "text",
    "gridFit"};
constexpr std::string_view kStaticTextMembers[] = {"bounds", "matrix", "runs"};
constexpr std::string_view kTextRunMembers[] = {"font", "size", "color", "alpha", "x", "y", "text"};
constexpr std::string_view kFontMembers[] = {"name", "file", "bold", "italic", "layout"};
constexpr std::string_view kFontLayoutMembers[] = {"ascent", "descent", "leading"};
constexpr std::string_view kSoundMembers[] = {"rate", "samples", "stereo", "recipe"};
constexpr std::string_view kBitmapMembers[] = {"width", "height", "alpha", "source"};

// JSON names of enumerations, in the order of the enumerators.
constexpr std::string_view kBlendNames[] = {"normal", "layer",      "multiply", "screen",   "lighten",
                                            "darken", "difference", "add",      "subtract", "invert",
                                            "alpha",  "erase",      "overlay",  "hardlight"};
constexpr std::string_view kFillNames[] = {"solid", "linear", "radial", "bitmap"};
constexpr std::string_view kSpreadNames[] = {"pad", "reflect", "repeat"};
constexpr std::string_view kCapNames[] = {"round", "butt", "square"};
constexpr std::string_view kJoinNames[] = {"round", "bevel", "miter"};
constexpr std::string_view kAlignNames[] = {"left", "center", "right", "justify"};
constexpr std::string_view kGridFitNames[] = {"pixel", "subpixel"};
constexpr std::string_view kButtonStateNames[] = {"up", "over", "down", "hit"};
constexpr std::string_view kKindNames[] = {"shape",      "morph", "sprite", "button", "text",
                                           "statictext", "font",  "sound",  "bitmap"};

using KindMask = unsigned;
constexpr KindMask kindBit(CharacterKind kind) { return 1u << static_cast<unsigned>(kind); }
constexpr KindMask kDisplayKinds = kindBit(CharacterKind::Shape) | kindBit(CharacterKind::MorphShape) |
                                   kindBit(CharacterKind::Sprite) | kindBit(CharacterKind::Button) |
                                   kindBit(CharacterKind::TextField) | kindBit(CharacterKind::StaticText);

std::string_view kindName(CharacterKind kind) { return kKindNames[static_cast<int>(kind)]; }

// The index of the node's string among the names, or a complaint listing them.
template <std::size_t N>
int readChoice(const JsonNode& node, const std::string_view (&names)[N], std::string_view what) {
    const std::string& text = node.string();
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == text) return static_cast<int>(i);
    std::string choices;
    for (std::string_view name : names) choices += (choices.empty() ? "" : ", ") + std::string(name);
    node.fail("unknown " + std::string(what) + " \"" + text + "\" (one of: " + choices + ")");
}

template <typename Enum, std::size_t N>
Enum readEnum(const JsonObject& object, std::string_view key, Enum fallback,
              const std::string_view (&names)[N], std::string_view what) {
    std::optional<JsonNode> member = object.find(key);
    return member ? static_cast<Enum>(readChoice(*member, names, what)) : fallback;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// "#rrggbb" → 0x00rrggbb.
std::uint32_t readRgb(const JsonNode& node) {
    const std::string& text = node.string();
    bool valid = text.size() == 7 && text[0] == '#';
    std::uint32_t rgb = 0;
    for (std::size_t i = 1; valid && i < text.size(); ++i) {
        int digit = hexDigit(text[i]);
        valid = digit >= 0;
        rgb = rgb << 4 | static_cast<std::uint32_t>(digit);
    }
    if (!valid) node.fail("expected a colour \"#rrggbb\", not \"" + text + "\"");
    return rgb;
}

rt::Argb withAlpha(std::uint32_t rgb, double alpha) {
    return static_cast<rt::Argb>(std::lround(alpha * 255)) << 24 | rgb;
}

// A "color" member with its optional "alpha" beside it.
rt::Argb readArgb(const JsonObject& object, rt::Argb fallback) {
    std::optional<JsonNode> color = object.find("color");
    std::uint32_t rgb = color ? readRgb(*color) : fallback & 0xffffff;
    double fallbackAlpha = (fallback >> 24) / 255.0;
    return withAlpha(rgb, object.number("alpha", fallbackAlpha, 0, 1));
}

rt::Point readPoint(const JsonNode& node) {
    std::vector<double> xy = node.numbers(2);
    return {xy[0], xy[1]};
}

rt::Rect readBounds(const JsonNode& node) {
    std::vector<double> v = node.numbers(4);
    if (v[0] > v[2] || v[1] > v[3]) node.fail("expected [xMin, yMin, xMax, yMax] with the minimums first");
    return {v[0], v[1], v[2], v[3]};
}

// [a, b, c, d, tx, ty] with the translation in points.
std::array<double, 6> readMatrixNumbers(const JsonNode& node) {
    std::vector<double> v = node.numbers(6);
    return {v[0], v[1], v[2], v[3], v[4], v[5]};
}

rt::Matrix readMatrix(const JsonNode& node) {
    std::array<double, 6> v = readMatrixNumbers(node);
    return {v[0], v[1], v[2], v[3], rt::pointsToTwipsRounded(v[4]), rt::pointsToTwipsRounded(v[5])};
}

// An index into a shape's fills or strokes.
int readIndex(const JsonNode& node, std::size_t count, const std::string& list) {
    if (count == 0) node.fail("the shape has no " + list);
    return node.integer(0, static_cast<int>(count) - 1);
}

std::vector<rt::GradientStop> readStops(const JsonNode& node) {
    std::vector<rt::GradientStop> stops;
    for (const JsonNode& element : node.array()) {
        std::vector<JsonNode> parts = element.array();
        if (parts.size() != 2 && parts.size() != 3)
            element.fail("expected [offset, \"#rrggbb\"] or [offset, \"#rrggbb\", alpha]");
        double offset = parts[0].number(0, 1);
        if (!stops.empty() && offset < stops.back().offset) parts[0].fail("stop offsets must not decrease");
        double alpha = parts.size() == 3 ? parts[2].number(0, 1) : 1;
        stops.push_back({offset, withAlpha(readRgb(parts[1]), alpha)});
    }
    if (stops.empty()) node.fail("a gradient needs at least one stop");
    return stops;
}

std::vector<rt::PathCommand> rectangle(const JsonNode& node) {
    std::vector<double> v = node.numbers(4);
    if (v[2] < 0 || v[3] < 0) node.fail("expected [x, y, width, height] with a size of at least 0");
    double x0 = v[0], y0 = v[1], x1 = v[0] + v[2], y1 = v[1] + v[3];
    using Op = rt::PathCommand::Op;
    return {{Op::Move, {x0, y0}},
            {Op::Line, {x1, y0}},
            {Op::Line, {x1, y1}},
            {Op::Line, {x0, y1}},
            {Op::Close, {}}};
}

std::vector<rt::PathCommand> readPathData(const JsonNode& node) {
    try {
        return parsePathData(node.string());
    } catch (const PathDataError& e) {
        node.fail(e.what());
    }
}

// The box of every point of the outlines, widened by half the widest stroke any of them uses.
rt::Rect boundsOfPaths(const rt::ShapeGraphics& graphics) {
    std::optional<rt::Rect> box;
    double halfStroke = 0;
    for (const rt::Path& path : graphics.paths) {
        if (path.stroke >= 0) halfStroke = std::max(halfStroke, graphics.strokes[path.stroke].width / 2);
        for (const rt::PathCommand& command : path.commands) {
            int points = command.op == rt::PathCommand::Op::Close   ? 0
                         : command.op == rt::PathCommand::Op::Quad  ? 2
                         : command.op == rt::PathCommand::Op::Cubic ? 3
                                                                    : 1;
            for (int i = 0; i < points; ++i) {
                double x = command.p[2 * i], y = command.p[2 * i + 1];
                box = rt::unite(box, rt::Rect{x, y, x, y});
            }
        }
    }
    if (!box) return {};
    return {box->xMin - halfStroke, box->yMin - halfStroke, box->xMax + halfStroke, box->yMax + halfStroke};
}

std::string joinNames(const std::vector<MovieDocument>& documents) {
    std::string names;
    for (const MovieDocument& document : documents) names += (names.empty() ? "" : ", ") + document.name;
    return names.empty() ? "(no documents)" : names;
}

// Reads the documents into one MovieDef. References between characters are checked once every
// document is in, since a timeline may name a character defined in a later document.
class Loader {
public:
    explicit Loader(const std::vector<MovieDocument>& documents)
        : documents_(documents), parsed_(documents.size()), movie_(std::make_unique<rt::MovieDef>()) {}

    std::unique_ptr<rt::MovieDef> load() {
        for (std::size_t i = 0; i < documents_.size(); ++i) {
            parsed_[i] = parseDocument(documents_[i]);
            readDocument(JsonNode(parsed_[i], documents_[i].name, ""));
        }
        if (!movieNode_) throw MovieError(joinNames(documents_) + ": /movie: no document has it");
        if (!rootNode_) throw MovieError(joinNames(documents_) + ": /root: no document has it");
        checkSymbolClassFrames();
        checkReferences();
        checkContainment();
        return std::move(movie_);
    }

private:
    // A character named somewhere, and what it must be.
    struct Reference {
        JsonNode node;
        int id;
        KindMask kinds;
        std::string expected;
    };

    // A sprite or button that shows another character: these must not loop back.
    struct Containment {
        int owner;
        int child;
        JsonNode node;
    };

    void readDocument(const JsonNode& node) {
        JsonObject document = node.object({kDocumentMembers});
        if (auto movie = document.find("movie")) readMovieHeader(*movie);
        if (auto root = document.find("root")) readRoot(*root);
        if (auto characters = document.find("characters"))
            for (const JsonNode& character : characters->array()) readCharacter(character);
    }

    // Remembers the first document that gave a unique member, and refuses a second.
    void claimUnique(std::optional<JsonNode>& first, const JsonNode& node) {
        if (first) node.fail("already given in " + first->file());
        first = node;
    }

    void readMovieHeader(const JsonNode& node) {
        claimUnique(movieNode_, node);
        JsonObject header = node.object({kMovieMembers});
        movie_->width = header.get("width").number(1, 100000);
        movie_->height = header.get("height").number(1, 100000);
        movie_->frameRate = header.get("frameRate").number(0.01, 1000);
        if (auto background = header.find("background"))
            movie_->background = withAlpha(readRgb(*background), 1);
        movie_->version = header.integer("version", movie_->version, 1, 100);
        if (auto byteSize = header.find("byteSize"))
            movie_->byteSize = static_cast<std::uint32_t>(byteSize->integer64(0, 0xffffffff));
        movie_->sceneName = header.string("scene", "");
        if (auto classes = header.find("symbolClasses"))
            for (const JsonNode& entry : classes->array()) readSymbolClass(entry);
    }

    void readSymbolClass(const JsonNode& node) {
        JsonObject entry = node.object({kSymbolClassMembers});
        rt::SymbolClass binding;
        if (auto frame = entry.find("frame")) {
            binding.frame = frame->integer(1, kMaxInt);
            symbolClassFrames_.push_back(*frame);
        }
        JsonNode character = entry.get("character");
        binding.character = character.integer(0, kMaxCharacterId);
        if (binding.character != 0)
            refer(character, binding.character, kindBit(CharacterKind::Sprite), "a sprite");
        for (const rt::SymbolClass& other : movie_->symbolClasses)
            if (other.character == binding.character)
                character.fail("character " + std::to_string(binding.character) + " already has a class");
        binding.className = entry.get("class").nonEmptyString();
        movie_->symbolClasses.push_back(std::move(binding));
    }

    void readRoot(const JsonNode& node) {
        claimUnique(rootNode_, node);
        movie_->root = readTimeline(node.object({kTimelineMembers}), 0);
    }

    // --- timelines ---

    // `owner` is the sprite being read, 0 for the root.
    rt::TimelineDef readTimeline(const JsonObject& object, int owner) {
        rt::TimelineDef timeline;
        timeline.frames.resize(object.get("frames").integer(1, 100000));
        int frameCount = timeline.frameCount();
        if (auto labels = object.find("labels"))
            for (const auto& [name, frame] : labels->anyObject().members()) {
                if (name.empty()) frame.fail("a label needs a name");
                timeline.labels[name] = frame.integer(1, frameCount);
            }
        if (auto sounds = object.find("sounds"))
            for (const JsonNode& node : sounds->array()) readFrameSound(node, timeline);
        std::vector<std::pair<PlacementSpec, JsonNode>> placements;
        if (auto list = object.find("placements"))
            for (const JsonNode& node : list->array()) {
                placements.emplace_back(readPlacement(node, frameCount, owner), node);
                checkDepthFree(placements);
                addPlacement(timeline, placements.back().first);
            }
        orderFrameTags(timeline);
        return timeline;
    }

    void readFrameSound(const JsonNode& node, rt::TimelineDef& timeline) {
        JsonObject entry = node.object({kFrameSoundMembers});
        int frame = entry.get("frame").integer(1, timeline.frameCount());
        JsonNode sound = entry.get("sound");
        int id = sound.integer(1, kMaxCharacterId);
        refer(sound, id, kindBit(CharacterKind::Sound), "a sound");
        timeline.frames[frame - 1].sounds.push_back(id);
    }

    // The newest placement against all earlier ones of the timeline.
    static void checkDepthFree(const std::vector<std::pair<PlacementSpec, JsonNode>>& placements) {
        const auto& [added, node] = placements.back();
        for (std::size_t i = 0; i + 1 < placements.size(); ++i) {
            const PlacementSpec& other = placements[i].first;
            if (other.depth == added.depth && other.first <= added.last && added.first <= other.last)
                node.fail("depth " + std::to_string(added.depth) + " is already taken by placement " +
                          std::to_string(i) + " over frames " + std::to_string(other.first) + ".." +
                          std::to_string(other.last));
        }
    }

    // `frames`: [first, last], [first] (to the end), a single frame, or left out for the whole timeline.
    static void readSpan(const JsonObject& object, int frameCount, PlacementSpec& spec) {
        std::optional<JsonNode> frames = object.find("frames");
        spec.first = 1;
        spec.last = frameCount;
        if (!frames) return;
        if (frames->json().is_number()) {
            spec.first = spec.last = frames->integer(1, frameCount);
            return;
        }
        if (!frames->json().is_array() || frames->json().empty() || frames->json().size() > 2)
            frames->fail("expected a frame number, [first] or [first, last]");
        std::vector<JsonNode> ends = frames->array();
        spec.first = ends[0].integer(1, frameCount);
        if (ends.size() == 2) spec.last = ends[1].integer(spec.first, frameCount);
    }

    PlacementSpec readPlacement(const JsonNode& node, int frameCount, int owner) {
        JsonObject object =
            node.object({kPlacementMembers, kTransformMembers, kMatrixMember, kDisplayMembers});
        PlacementSpec spec;
        spec.depth = object.get("depth").integer(1, kMaxInt);
        spec.character = readShownCharacter(object.get("character"), owner);
        spec.name = object.string("name", "");
        readSpan(object, frameCount, spec);
        spec.change = readDisplayChange(object, spec.depth);
        if (auto keys = object.find("keys"))
            for (const JsonNode& key : keys->array()) spec.keys.push_back(readKey(key, spec, owner));
        return spec;
    }

    KeySpec readKey(const JsonNode& node, const PlacementSpec& placement, int owner) {
        JsonObject object = node.object({kKeyMembers, kTransformMembers, kMatrixMember, kDisplayMembers});
        KeySpec key;
        JsonNode frame = object.get("frame");
        key.frame = frame.integer(1, kMaxInt);
        if (key.frame <= placement.first || key.frame > placement.last)
            frame.fail("frame " + std::to_string(key.frame) + " is outside the placement's frames " +
                       std::to_string(placement.first) + ".." + std::to_string(placement.last) +
                       " (a key's frame comes after the first)");
        if (!placement.keys.empty() && key.frame <= placement.keys.back().frame)
            frame.fail("frame " + std::to_string(key.frame) +
                       " does not come after the previous key's frame " +
                       std::to_string(placement.keys.back().frame));
        key.tween = object.boolean("tween", true);
        if (auto character = object.find("character")) key.character = readShownCharacter(*character, owner);
        key.change = readDisplayChange(object, placement.depth);
        return key;
    }

    // A character put on a display list: a placement's, a key's or a button record's.
    int readShownCharacter(const JsonNode& node, int owner) {
        int id = node.integer(1, kMaxCharacterId);
        refer(node, id, kDisplayKinds, "a character that can be shown (not a font, sound or bitmap)");
        if (owner != 0) containments_.push_back({owner, id, node});
        return id;
    }

    // --- display properties ---

    DisplayChange readDisplayChange(const JsonObject& object, int depth) {
        DisplayChange change;
        readTransform(object, change);
        auto& n = change.numbers;
        if (auto alpha = object.find("alpha")) n[kAlpha] = alpha->number(0, 1);
        if (auto ratio = object.find("ratio")) n[kRatio] = ratio->number(0, 1);
        if (auto color = object.find("color")) readColorTransform(*color, change);
        if (auto clipDepth = object.find("clipDepth")) {
            change.clipDepth = clipDepth->integer(0, kMaxInt);
            if (*change.clipDepth != 0 && *change.clipDepth <= depth)
                clipDepth->fail("a mask's clipDepth must be above its own depth " + std::to_string(depth));
        }
        if (auto blend = object.find("blend"))
            change.blend = static_cast<rt::BlendMode>(readChoice(*blend, kBlendNames, "blend mode"));
        if (auto cache = object.find("cacheAsBitmap")) change.cacheAsBitmap = cache->boolean();
        if (auto visible = object.find("visible")) change.visible = visible->boolean();
        if (auto filters = object.find("filters")) {
            change.filters.emplace();
            for (const JsonNode& filter : filters->array()) change.filters->push_back(readFilter(filter));
        }
        return change;
    }

    static void readTransform(const JsonObject& object, DisplayChange& change) {
        static constexpr Numeric kSlots[] = {kX, kY, kScaleX, kScaleY, kRotation, kSkewX, kSkewY};
        std::optional<JsonNode> matrix = object.find("matrix");
        for (std::size_t i = 0; i < std::size(kTransformMembers); ++i)
            if (auto member = object.find(kTransformMembers[i])) {
                if (matrix)
                    matrix->fail(
                        "a matrix replaces x, y, scaleX, scaleY, rotation, skewX and skewY: give one or the "
                        "other");
                change.numbers[kSlots[i]] = member->number();
            }
        if (matrix) setMatrix(change, readMatrixNumbers(*matrix));
    }

    static void readColorTransform(const JsonNode& node, DisplayChange& change) {
        JsonObject color = node.object({kColorTransformMembers});
        if (auto mul = color.find("mul")) {
            std::vector<double> v = mul->numbers(3);
            for (int i = 0; i < 3; ++i) change.numbers[kMulRed + i] = v[i];
        }
        if (auto add = color.find("add")) {
            std::vector<JsonNode> v = add->array(3);
            for (int i = 0; i < 3; ++i) change.numbers[kAddRed + i] = v[i].number(-255, 255);
        }
    }

    static rt::Filter readFilter(const JsonNode& node) {
        rt::Filter filter;
        JsonNode type = node.anyObject().get("type");
        if (type.string() == "blur") {
            JsonObject blur = node.object({kBlurMembers});
            filter.kind = rt::Filter::Kind::Blur;
            filter.blurX = blur.get("x").number(0, 255);
            filter.blurY = blur.get("y").number(0, 255);
            filter.passes = blur.integer("passes", 1, 1, 15);
        } else if (type.string() == "colorMatrix") {
            JsonObject matrix = node.object({kColorMatrixMembers});
            filter.kind = rt::Filter::Kind::ColorMatrix;
            std::vector<double> v = matrix.get("matrix").numbers(20);
            std::copy(v.begin(), v.end(), filter.matrix.begin());
        } else {
            type.fail("unknown filter type \"" + type.string() + "\" (one of: blur, colorMatrix)");
        }
        return filter;
    }

    // --- characters ---

    void readCharacter(const JsonNode& node) {
        JsonObject any = node.anyObject();
        JsonNode type = any.get("type");
        int kind = readChoice(type, kKindNames, "character type");
        JsonNode idNode = any.get("id");
        int id = idNode.integer(1, kMaxCharacterId);
        auto [defined, fresh] = definedAt_.emplace(id, node.file() + " " + node.pointer());
        if (!fresh)
            idNode.fail("character " + std::to_string(id) + " is already defined at " + defined->second);
        movie_->dictionary[id] = readCharacterBody(static_cast<CharacterKind>(kind), node, id);
    }

    std::unique_ptr<rt::CharacterDef> readCharacterBody(CharacterKind kind, const JsonNode& node, int id) {
        switch (kind) {
            case CharacterKind::Shape:
                return readShape(node, id);
            case CharacterKind::MorphShape:
                return readMorph(node, id);
            case CharacterKind::Sprite:
                return readSprite(node, id);
            case CharacterKind::Button:
                return readButton(node, id);
            case CharacterKind::TextField:
                return readTextField(node, id);
            case CharacterKind::StaticText:
                return readStaticText(node, id);
            case CharacterKind::Font:
                return readFont(node, id);
            case CharacterKind::Sound:
                return readSound(node, id);
            case CharacterKind::Bitmap:
                return readBitmap(node, id);
        }
        node.fail("unknown character type");
    }

    std::unique_ptr<rt::CharacterDef> readShape(const JsonNode& node, int id) {
        auto shape = std::make_unique<rt::ShapeDef>(id);
        shape->graphics = readShapeBody(node.object({kCharacterMembers, kShapeBodyMembers}));
        return shape;
    }

    std::unique_ptr<rt::CharacterDef> readMorph(const JsonNode& node, int id) {
        JsonObject object = node.object({kCharacterMembers, kMorphMembers});
        auto morph = std::make_unique<rt::MorphShapeDef>(id);
        morph->start = readShapeBody(object.get("start").object({kShapeBodyMembers}));
        JsonNode end = object.get("end");
        morph->end = readShapeBody(end.object({kShapeBodyMembers}));
        checkMorphEnds(morph->start, morph->end, end);
        return morph;
    }

    std::unique_ptr<rt::CharacterDef> readSprite(const JsonNode& node, int id) {
        auto sprite = std::make_unique<rt::SpriteDef>(id);
        sprite->timeline = readTimeline(node.object({kCharacterMembers, kTimelineMembers}), id);
        return sprite;
    }

    std::unique_ptr<rt::CharacterDef> readButton(const JsonNode& node, int id) {
        JsonObject object = node.object({kCharacterMembers, kButtonMembers});
        auto button = std::make_unique<rt::ButtonDef>(id);
        for (const JsonNode& record : object.get("records").array())
            button->records.push_back(readButtonRecord(record, button->records, id));
        std::stable_sort(
            button->records.begin(), button->records.end(),
            [](const rt::ButtonRecord& a, const rt::ButtonRecord& b) { return a.depth < b.depth; });
        return button;
    }

    rt::ButtonRecord readButtonRecord(const JsonNode& node, const std::vector<rt::ButtonRecord>& earlier,
                                      int owner) {
        JsonObject object =
            node.object({kButtonRecordMembers, kTransformMembers, kMatrixMember, kDisplayMembers});
        rt::ButtonRecord record;
        JsonNode states = object.get("states");
        for (const JsonNode& state : states.array()) {
            auto bit = static_cast<std::uint8_t>(1u << readChoice(state, kButtonStateNames, "button state"));
            if (record.states & bit) state.fail("state \"" + state.string() + "\" is listed twice");
            record.states |= bit;
        }
        if (record.states == 0) states.fail("a record needs at least one state");
        record.character = readShownCharacter(object.get("character"), owner);
        JsonNode depth = object.get("depth");
        record.depth = depth.integer(1, kMaxInt);
        for (const rt::ButtonRecord& other : earlier)
            if (other.depth == record.depth && (other.states & record.states))
                depth.fail("another record shows depth " + std::to_string(record.depth) +
                           " in the same state");
        DisplayState state;
        readDisplayChange(object, record.depth).applyTo(state);
        record.props = toPlaceProps(state);
        return record;
    }

    std::unique_ptr<rt::CharacterDef> readTextField(const JsonNode& node, int id) {
        JsonObject object = node.object({kCharacterMembers, kTextMembers});
        auto field = std::make_unique<rt::TextFieldDef>(id);
        field->bounds = readBounds(object.get("bounds"));
        rt::TextFormat& format = field->format;
        format.font = readFontId(object.get("font"));
        format.size = object.number("size", format.size, 1, 1000);
        format.color = readArgb(object, format.color);
        format.align = readEnum(object, "align", format.align, kAlignNames, "alignment");
        format.leading = object.number("leading", format.leading);
        format.leftMargin = object.number("leftMargin", 0, 0, kInf);
        format.rightMargin = object.number("rightMargin", 0, 0, kInf);
        format.indent = object.number("indent", 0);
        field->wordWrap = object.boolean("wordWrap", field->wordWrap);
        field->multiline = object.boolean("multiline", field->multiline);
        field->html = object.boolean("html", field->html);
        field->selectable = object.boolean("selectable", field->selectable);
        field->readOnly = object.boolean("readOnly", field->readOnly);
        field->text = object.string("text", "");
        field->gridFit = readEnum(object, "gridFit", field->gridFit, kGridFitNames, "grid fit");
        return field;
    }

    std::unique_ptr<rt::CharacterDef> readStaticText(const JsonNode& node, int id) {
        JsonObject object = node.object({kCharacterMembers, kStaticTextMembers});
        auto text = std::make_unique<rt::StaticTextDef>(id);
        text->bounds = readBounds(object.get("bounds"));
        if (auto matrix = object.find("matrix")) text->matrix = readMatrix(*matrix);
        for (const JsonNode& runNode : object.get("runs").array()) {
            JsonObject runObject = runNode.object({kTextRunMembers});
            rt::TextRun run;
            run.format.font = readFontId(runObject.get("font"));
            run.format.size = runObject.number("size", run.format.size, 1, 1000);
            run.format.color = readArgb(runObject, run.format.color);
            run.origin = {runObject.number("x", 0), runObject.number("y", 0)};
            run.text = runObject.get("text").string();
            text->runs.push_back(std::move(run));
        }
        return text;
    }

    int readFontId(const JsonNode& node) {
        int id = node.integer(1, kMaxCharacterId);
        refer(node, id, kindBit(CharacterKind::Font), "a font");
        return id;
    }

    std::unique_ptr<rt::CharacterDef> readFont(const JsonNode& node, int id) {
        JsonObject object = node.object({kCharacterMembers, kFontMembers});
        auto font = std::make_unique<rt::FontDef>(id);
        font->name = object.get("name").nonEmptyString();
        font->file = object.string("file", "");
        font->bold = object.boolean("bold", false);
        font->italic = object.boolean("italic", false);
        if (auto layoutNode = object.find("layout")) {
            JsonObject layoutObject = layoutNode->object({kFontLayoutMembers});
            rt::FontLayout layout;
            // Ems: a line taller than a few ems or an ascent below the baseline is a slip of the pen.
            layout.ascent = layoutObject.get("ascent").number(0, 4);
            layout.descent = layoutObject.get("descent").number(0, 4);
            layout.leading = layoutObject.number("leading", 0, -1, 4);
            font->layout = layout;
        }
        return font;
    }

    std::unique_ptr<rt::CharacterDef> readSound(const JsonNode& node, int id) {
        JsonObject object = node.object({kCharacterMembers, kSoundMembers});
        auto sound = std::make_unique<rt::SoundDef>(id);
        sound->sampleRate = object.integer("rate", sound->sampleRate, 1, 192000);
        sound->sampleCount = object.get("samples").integer64(0, std::numeric_limits<std::int64_t>::max() / 2);
        sound->stereo = object.boolean("stereo", sound->stereo);
        sound->recipe = object.string("recipe", "");
        return sound;
    }

    std::unique_ptr<rt::CharacterDef> readBitmap(const JsonNode& node, int id) {
        JsonObject object = node.object({kCharacterMembers, kBitmapMembers});
        auto bitmap = std::make_unique<rt::BitmapDef>(id);
        bitmap->width = object.get("width").integer(1, 8192);
        bitmap->height = object.get("height").integer(1, 8192);
        bitmap->hasAlpha = object.boolean("alpha", false);
        bitmap->source = object.get("source").nonEmptyString();
        return bitmap;
    }

    // --- shapes ---

    rt::ShapeGraphics readShapeBody(const JsonObject& object) {
        rt::ShapeGraphics graphics;
        if (auto fills = object.find("fills"))
            for (const JsonNode& fill : fills->array()) graphics.fills.push_back(readFill(fill));
        if (auto strokes = object.find("strokes"))
            for (const JsonNode& stroke : strokes->array()) graphics.strokes.push_back(readStroke(stroke));
        if (auto paths = object.find("paths"))
            for (const JsonNode& path : paths->array()) graphics.paths.push_back(readPath(path, graphics));
        auto bounds = object.find("bounds");
        graphics.bounds = bounds ? readBounds(*bounds) : boundsOfPaths(graphics);
        return graphics;
    }

    rt::Fill readFill(const JsonNode& node) {
        rt::Fill fill;
        fill.kind =
            static_cast<rt::Fill::Kind>(readChoice(node.anyObject().get("type"), kFillNames, "fill type"));
        switch (fill.kind) {
            case rt::Fill::Kind::Solid: {
                JsonObject object = node.object({kSolidMembers});
                fill.color = withAlpha(readRgb(object.get("color")), object.number("alpha", 1, 0, 1));
                break;
            }
            case rt::Fill::Kind::Linear: {
                JsonObject object = node.object({kLinearMembers});
                fill.from = readPoint(object.get("from"));
                fill.to = readPoint(object.get("to"));
                readGradient(object, fill);
                break;
            }
            case rt::Fill::Kind::Radial: {
                JsonObject object = node.object({kRadialMembers});
                fill.center = readPoint(object.get("center"));
                fill.radius = object.get("radius").number(0, kInf);
                auto focal = object.find("focal");
                fill.focal = focal ? readPoint(*focal) : fill.center;
                readGradient(object, fill);
                break;
            }
            case rt::Fill::Kind::Bitmap: {
                JsonObject object = node.object({kBitmapFillMembers});
                JsonNode bitmap = object.get("bitmap");
                fill.bitmap = bitmap.integer(1, kMaxCharacterId);
                refer(bitmap, fill.bitmap, kindBit(CharacterKind::Bitmap), "a bitmap");
                if (auto matrix = object.find("matrix")) fill.bitmapMatrix = readMatrix(*matrix);
                fill.smooth = object.boolean("smooth", fill.smooth);
                fill.repeat = object.boolean("repeat", fill.repeat);
                break;
            }
        }
        return fill;
    }

    static void readGradient(const JsonObject& object, rt::Fill& fill) {
        fill.stops = readStops(object.get("stops"));
        fill.spread = readEnum(object, "spread", fill.spread, kSpreadNames, "spread");
    }

    static rt::Stroke readStroke(const JsonNode& node) {
        JsonObject object = node.object({kStrokeMembers});
        rt::Stroke stroke;
        stroke.width = object.number("width", stroke.width, 0, 255);
        stroke.color = readArgb(object, stroke.color);
        stroke.cap = readEnum(object, "cap", stroke.cap, kCapNames, "cap");
        stroke.join = readEnum(object, "join", stroke.join, kJoinNames, "join");
        stroke.miterLimit = object.number("miterLimit", stroke.miterLimit, 1, 255);
        return stroke;
    }

    static rt::Path readPath(const JsonNode& node, const rt::ShapeGraphics& graphics) {
        JsonObject object = node.object({kPathMembers});
        rt::Path path;
        if (auto fill = object.find("fill")) path.fill = readIndex(*fill, graphics.fills.size(), "fills");
        if (auto stroke = object.find("stroke"))
            path.stroke = readIndex(*stroke, graphics.strokes.size(), "strokes");
        path.evenOdd = object.boolean("evenOdd", false);
        auto d = object.find("d");
        auto rect = object.find("rect");
        if (d && rect) rect->fail("give either d or rect, not both");
        if (!d && !rect) object.fail("missing member \"d\" (or \"rect\")");
        path.commands = d ? readPathData(*d) : rectangle(*rect);
        return path;
    }

    // A morph blends the ends point by point, so they must line up one to one.
    static void checkMorphEnds(const rt::ShapeGraphics& start, const rt::ShapeGraphics& end,
                               const JsonNode& node) {
        JsonObject object = node.anyObject();
        auto mismatch = [&](const std::string& key, const std::string& what) {
            std::optional<JsonNode> member = object.find(key);
            (member ? *member : node).fail(what + " differ from the start's");
        };
        if (end.fills.size() != start.fills.size()) mismatch("fills", "the number of fills");
        for (std::size_t i = 0; i < end.fills.size(); ++i)
            if (end.fills[i].kind != start.fills[i].kind ||
                end.fills[i].stops.size() != start.fills[i].stops.size())
                mismatch("fills", "the kind or stops of fill " + std::to_string(i));
        if (end.strokes.size() != start.strokes.size()) mismatch("strokes", "the number of strokes");
        if (end.paths.size() != start.paths.size()) mismatch("paths", "the number of paths");
        for (std::size_t i = 0; i < end.paths.size(); ++i)
            checkMorphPath(start.paths[i], end.paths[i], object, i);
    }

    static void checkMorphPath(const rt::Path& start, const rt::Path& end, const JsonObject& endObject,
                               std::size_t i) {
        JsonNode node = endObject.get("paths").array()[i];
        if (end.fill != start.fill || end.stroke != start.stroke || end.evenOdd != start.evenOdd)
            node.fail("fill, stroke and evenOdd must be those of the start's path " + std::to_string(i));
        bool same = end.commands.size() == start.commands.size();
        for (std::size_t c = 0; same && c < end.commands.size(); ++c)
            same = end.commands[c].op == start.commands[c].op;
        if (!same)
            node.fail("the commands differ from the start's path " + std::to_string(i) +
                      " (arcs become one cubic per quarter turn, so equal arcs must sweep alike)");
    }

    // --- checks once everything is read ---

    void refer(const JsonNode& node, int id, KindMask kinds, std::string expected) {
        references_.push_back({node, id, kinds, std::move(expected)});
    }

    void checkReferences() const {
        for (const Reference& reference : references_) {
            const rt::CharacterDef* character = movie_->find(reference.id);
            if (!character) reference.node.fail("no character " + std::to_string(reference.id));
            if (!(kindBit(character->kind()) & reference.kinds))
                reference.node.fail("character " + std::to_string(reference.id) + " is a " +
                                    std::string(kindName(character->kind())) + "; expected " +
                                    reference.expected);
        }
    }

    void checkSymbolClassFrames() const {
        for (const JsonNode& frame : symbolClassFrames_) frame.integer(1, movie_->root.frameCount());
    }

    // A sprite or button inside itself would be instantiated without end.
    void checkContainment() const {
        std::map<int, std::vector<const Containment*>> children;
        for (const Containment& link : containments_) children[link.owner].push_back(&link);
        std::set<int> finished;
        std::vector<int> chain;
        for (const auto& [owner, links] : children) visit(owner, children, finished, chain);
    }

    void visit(int id, const std::map<int, std::vector<const Containment*>>& children,
               std::set<int>& finished, std::vector<int>& chain) const {
        if (finished.count(id)) return;
        chain.push_back(id);
        auto it = children.find(id);
        if (it != children.end())
            for (const Containment* link : it->second) {
                auto loop = std::find(chain.begin(), chain.end(), link->child);
                if (loop != chain.end()) {
                    std::string path;
                    for (auto step = loop; step != chain.end(); ++step)
                        path += std::to_string(*step) + " -> ";
                    link->node.fail("character " + std::to_string(link->child) + " contains itself: " + path +
                                    std::to_string(link->child));
                }
                visit(link->child, children, finished, chain);
            }
        chain.pop_back();
        finished.insert(id);
    }

    const std::vector<MovieDocument>& documents_;
    std::vector<json> parsed_;  // kept alive: every JsonNode points into them
    std::unique_ptr<rt::MovieDef> movie_;
    std::optional<JsonNode> movieNode_;
    std::optional<JsonNode> rootNode_;
    std::map<int, std::string> definedAt_;  // character id → "file pointer"
    std::vector<JsonNode> symbolClassFrames_;
    std::vector<Reference> references_;
    std::vector<Containment> containments_;
};

}  // namespace

std::unique_ptr<rt::MovieDef> loadMovie(const std::vector<MovieDocument>& documents) {
    return Loader(documents).load();
}

std::vector<MovieDocument> embeddedMovieDocuments() {
    std::vector<MovieDocument> documents;
    for (const EmbeddedResource& resource : embeddedResources())
        if (resource.name.starts_with("movie/") && resource.name.ends_with(".json"))
            documents.push_back(
                {std::string(resource.name),
                 std::string(reinterpret_cast<const char*>(resource.bytes.data()), resource.bytes.size())});
    std::sort(documents.begin(), documents.end(),
              [](const MovieDocument& a, const MovieDocument& b) { return a.name < b.name; });
    return documents;
}

std::unique_ptr<rt::MovieDef> loadEmbeddedMovie() { return loadMovie(embeddedMovieDocuments()); }

}  // namespace content
