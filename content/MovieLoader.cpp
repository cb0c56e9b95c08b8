/*
 * Turns a set of JSON movie documents into one rt::MovieDef. Loader parses and walks the documents
 * in order. The movie header and the root timeline must each come from exactly one document, and
 * each character id may be defined only once across all of them. Links to other characters (fonts,
 * sounds, bitmaps, shown characters, symbol-class sprites) are only recorded while reading. They
 * are checked after every document is in, along with symbol-class frames against the root's frame
 * count and a loop search over what sprites and buttons contain. embeddedMovieDocuments gathers
 * the embedded "movie/….json" texts sorted by name, and loadEmbeddedMovie loads them.
 */
#include "content/MovieLoader.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <set>

#include "content/DisplayReader.h"
#include "content/EmbeddedResources.h"
#include "content/JsonReader.h"
#include "content/ShapeReader.h"
#include "content/TimelineBuilder.h"
#include "content/ValueReaders.h"

namespace content {

using nlohmann::json;
using rt::CharacterKind;

namespace {

// The open upper bound for the text margins, which may be any non-negative number.
constexpr double kInf = std::numeric_limits<double>::infinity();
// The upper bound for depths and frame numbers where only the lower bound matters or the real
// bound is checked elsewhere.
constexpr int kMaxInt = std::numeric_limits<int>::max();

// The members each kind of object may have.
constexpr std::string_view kDocumentMembers[] = {"movie", "root", "characters"};
// These lists go to JsonNode::object, often several at once. A key found in none of the lists
// passed for an object is an error at that key.
constexpr std::string_view kMovieMembers[] = {"width",   "height",   "frameRate", "background",
                                              "version", "byteSize", "scene",     "symbolClasses"};
constexpr std::string_view kSymbolClassMembers[] = {"frame", "character", "class"};
constexpr std::string_view kTimelineMembers[] = {"frames", "labels", "sounds", "placements"};
constexpr std::string_view kFrameSoundMembers[] = {"frame", "sound"};
constexpr std::string_view kPlacementMembers[] = {"depth", "character", "name", "frames", "keys"};
constexpr std::string_view kKeyMembers[] = {"frame", "tween", "character"};
constexpr std::string_view kCharacterMembers[] = {"id", "type"};
constexpr std::string_view kMorphMembers[] = {"start", "end"};
constexpr std::string_view kButtonMembers[] = {"records"};
constexpr std::string_view kButtonRecordMembers[] = {"states", "character", "depth"};
constexpr std::string_view kTextMembers[] = {"bounds",   "font",      "size",       "color",       "alpha",
                                             "align",    "leading",   "leftMargin", "rightMargin", "indent",
                                             "wordWrap", "multiline", "html",       "selectable",  "readOnly",
                                             "text",     "gridFit"};
constexpr std::string_view kStaticTextMembers[] = {"bounds", "matrix", "runs"};
constexpr std::string_view kTextRunMembers[] = {"font", "size", "color", "alpha", "x", "y", "text"};
constexpr std::string_view kFontMembers[] = {"name", "file", "bold", "italic", "layout"};
constexpr std::string_view kFontLayoutMembers[] = {"ascent", "descent", "leading"};
constexpr std::string_view kSoundMembers[] = {"rate", "samples", "stereo", "recipe"};
constexpr std::string_view kBitmapMembers[] = {"width", "height", "alpha", "source"};

// JSON names of enumerations, in the order of the enumerators.
constexpr std::string_view kAlignNames[] = {"left", "center", "right", "justify"};
// readEnum turns the index of the matching name into the enumerator, so the order here must follow
// the enumeration.
constexpr std::string_view kGridFitNames[] = {"pixel", "subpixel"};
// readButtonRecord turns the index into a state bit, 1 << index: up is 1, over is 2, down is 4 and
// hit is 8.
constexpr std::string_view kButtonStateNames[] = {"up", "over", "down", "hit"};
// readCharacter casts the index of the matched name to CharacterKind, and kindName indexes back,
// so this order must match CharacterKind exactly.
constexpr std::string_view kKindNames[] = {"shape",      "morph", "sprite", "button", "text",
                                           "statictext", "font",  "sound",  "bitmap"};

using KindMask = unsigned;
// One bit per kind, so a reference can accept several kinds at once; a kind whose value is 2 gives
// 4. The enumerator value must stay below the bit width of unsigned.
constexpr KindMask kindBit(CharacterKind kind) { return 1u << static_cast<unsigned>(kind); }
// The six kinds that may sit on a display list. Fonts, sounds and bitmaps are left out, and
// readShownCharacter rejects them.
constexpr KindMask kDisplayKinds = kindBit(CharacterKind::Shape) | kindBit(CharacterKind::MorphShape) |
                                   kindBit(CharacterKind::Sprite) | kindBit(CharacterKind::Button) |
                                   kindBit(CharacterKind::TextField) | kindBit(CharacterKind::StaticText);

// Used only to word error messages; it relies on the order of kKindNames.
std::string_view kindName(CharacterKind kind) { return kKindNames[static_cast<int>(kind)]; }

// The embedded file of that name, or nothing (the renderer then has a face or picture of its own).
std::span<const unsigned char> embeddedFile(std::string_view name) {
    // When the lookup gives a null pointer, the caller gets an empty span.
    const EmbeddedResource* file = findEmbeddedResource(name);
    return file ? file->bytes : std::span<const unsigned char>{};
}

// Names every document for errors that belong to none of them, e.g. "a.json, b.json". An empty
// list gives "(no documents)".
std::string joinNames(const std::vector<MovieDocument>& documents) {
    std::string names;
    for (const MovieDocument& document : documents) names += (names.empty() ? "" : ", ") + document.name;
    return names.empty() ? "(no documents)" : names;
}

// Reads the documents into one MovieDef. References between characters are checked once every
// document is in, since a timeline may name a character defined in a later document.
class Loader {
public:
    // parsed_ is sized once and never resized, so its elements keep their addresses while the
    // stored JsonNodes point into them. Each JsonNode also points at a name inside the caller's
    // documents, so those must outlive the Loader.
    explicit Loader(const std::vector<MovieDocument>& documents)
        : documents_(documents), parsed_(documents.size()), movie_(std::make_unique<rt::MovieDef>()) {}

    // load moves movie_ out at the end, so a Loader serves a single call. The first error anywhere
    // throws MovieError and stops loading.
    std::unique_ptr<rt::MovieDef> load() {
        for (std::size_t i = 0; i < documents_.size(); ++i) {
            // Each document is parsed, then read at once. Its root node has the empty pointer "",
            // so member pointers start from the document itself.
            parsed_[i] = parseDocument(documents_[i]);
            readDocument(JsonNode(parsed_[i], documents_[i].name, ""));
        }
        // These can only be decided after the last document, because either member may come from
        // any one of them.
        if (!movieNode_) throw MovieError(joinNames(documents_) + ": /movie: no document has it");
        if (!rootNode_) throw MovieError(joinNames(documents_) + ": /root: no document has it");
        // Symbol-class frames wait until here because the root timeline, which gives the frame
        // count, may be in a later document than the header.
        checkSymbolClassFrames();
        checkReferences();
        checkContainment();
        return std::move(movie_);
    }

private:
    // A character named somewhere, and what it must be.
    struct Reference {
        // Where the id was written, so the complaint points there.
        JsonNode node;
        int id;
        // The kinds the id may name, as kindBit bits ORed together.
        KindMask kinds;
        // A phrase finishing the message "expected …", e.g. "a font".
        std::string expected;
    };

    // A sprite or button that shows another character: these must not loop back.
    struct Containment {
        // The sprite or button doing the showing.
        int owner;
        int child;
        // The place the child id was written, named if a loop is found.
        JsonNode node;
    };

    // Every member is optional in a single document; load checks afterwards that movie and root
    // turned up somewhere.
    void readDocument(const JsonNode& node) {
        JsonObject document = node.object({kDocumentMembers});
        if (auto movie = document.find("movie")) readMovieHeader(*movie);
        if (auto root = document.find("root")) readRoot(*root);
        if (auto characters = document.find("characters"))
            for (const JsonNode& character : characters->array()) readCharacter(character);
    }

    // Remembers the first document that gave a unique member, and refuses a second.
    void claimUnique(std::optional<JsonNode>& first, const JsonNode& node) {
        // The error names the document that gave the member first, so both places can be found.
        if (first) node.fail("already given in " + first->file());
        first = node;
    }

    void readMovieHeader(const JsonNode& node) {
        claimUnique(movieNode_, node);
        JsonObject header = node.object({kMovieMembers});
        // Width and height may each be 1 to 100000, and the frame rate 0.01 to 1000, all
        // inclusive.
        movie_->width = header.get("width").number(1, 100000);
        movie_->height = header.get("height").number(1, 100000);
        movie_->frameRate = header.get("frameRate").number(0.01, 1000);
        if (auto background = header.find("background"))
            movie_->background = withAlpha(readRgb(*background), 1);
        // When absent, the version keeps whatever default MovieDef already holds; when given, it
        // must be 1 to 100.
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
        // The frame must be at least 1, but the root's frame count may not be known yet. The node
        // is therefore kept and checked again in checkSymbolClassFrames.
        if (auto frame = entry.find("frame")) {
            binding.frame = frame->integer(1, kMaxInt);
            symbolClassFrames_.push_back(*frame);
        }
        JsonNode character = entry.get("character");
        binding.character = character.integer(0, kMaxCharacterId);
        // Character 0 is accepted without a reference check. Any other id must turn out to be a
        // sprite once all documents are read.
        if (binding.character != 0)
            refer(character, binding.character, kindBit(CharacterKind::Sprite), "a sprite");
        // No two entries may name the same character, 0 included, so only one entry can use
        // character 0.
        for (const rt::SymbolClass& other : movie_->symbolClasses)
            if (other.character == binding.character)
                character.fail("character " + std::to_string(binding.character) + " already has a class");
        // The class name is required and may not be empty.
        binding.className = entry.get("class").nonEmptyString();
        movie_->symbolClasses.push_back(std::move(binding));
    }

    void readRoot(const JsonNode& node) {
        claimUnique(rootNode_, node);
        // Owner 0 marks the root, so characters shown on it record no containment link.
        movie_->root = readTimeline(node.object({kTimelineMembers}), 0);
    }

    // --- timelines ---

    // `owner` is the sprite being read, 0 for the root.
    rt::TimelineDef readTimeline(const JsonObject& object, int owner) {
        rt::TimelineDef timeline;
        // The frames value (1 to 100000) sizes the timeline, and the labels, sounds and placements
        // below are range-checked against that count.
        timeline.frames.resize(object.get("frames").integer(1, 100000));
        int frameCount = timeline.frameCount();
        if (auto labels = object.find("labels"))
            for (const auto& [name, frame] : labels->anyObject().members()) {
                if (name.empty()) frame.fail("a label needs a name");
                timeline.labels[name] = frame.integer(1, frameCount);
            }
        if (auto sounds = object.find("sounds"))
            for (const JsonNode& node : sounds->array()) readFrameSound(node, timeline);
        // Each placement is kept with its node only while this timeline is read, so a depth clash
        // can be reported at the newer placement.
        std::vector<std::pair<PlacementSpec, JsonNode>> placements;
        if (auto list = object.find("placements"))
            for (const JsonNode& node : list->array()) {
                placements.emplace_back(readPlacement(node, frameCount, owner), node);
                // The newest placement is checked before it is added, so the timeline never
                // receives two placements sharing a depth in the same frame.
                checkDepthFree(placements);
                addPlacement(timeline, placements.back().first);
            }
        orderFrameTags(timeline);
        return timeline;
    }

    void readFrameSound(const JsonNode& node, rt::TimelineDef& timeline) {
        JsonObject entry = node.object({kFrameSoundMembers});
        // Frames are 1-based in JSON and 0-based in the vector: frame 1 goes into frames[0]. One
        // frame may collect several sounds.
        int frame = entry.get("frame").integer(1, timeline.frameCount());
        JsonNode sound = entry.get("sound");
        int id = sound.integer(1, kMaxCharacterId);
        refer(sound, id, kindBit(CharacterKind::Sound), "a sound");
        timeline.frames[frame - 1].sounds.push_back(id);
    }

    // The newest placement against all earlier ones of the timeline.
    static void checkDepthFree(const std::vector<std::pair<PlacementSpec, JsonNode>>& placements) {
        // Running after each push compares every pair exactly once. Spans are inclusive: 1..5 and
        // 5..9 at one depth clash on frame 5, while 1..4 and 5..9 do not. The reported index is
        // the earlier placement's 0-based position in this timeline.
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
        // Without frames, the placement covers 1..frameCount.
        std::optional<JsonNode> frames = object.find("frames");
        spec.first = 1;
        spec.last = frameCount;
        if (!frames) return;
        if (frames->json().is_number()) {
            spec.first = spec.last = frames->integer(1, frameCount);
            return;
        }
        // The shape is checked on the raw JSON first so that [], [1, 2, 3] or a string all get one
        // clear message.
        if (!frames->json().is_array() || frames->json().empty() || frames->json().size() > 2)
            frames->fail("expected a frame number, [first] or [first, last]");
        std::vector<JsonNode> ends = frames->array();
        spec.first = ends[0].integer(1, frameCount);
        // The last frame may range only from first to frameCount. [3] means 3 to the end, and [3,
        // 2] fails at the second number.
        if (ends.size() == 2) spec.last = ends[1].integer(spec.first, frameCount);
    }

    PlacementSpec readPlacement(const JsonNode& node, int frameCount, int owner) {
        // Besides its own members, a placement accepts the transform, matrix and display members
        // read by readDisplayChange.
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
        // A key's frame must lie after the placement's first frame and at or before its last. For
        // a placement over 1..10, frames 2 to 10 are accepted and 1 or 11 fail.
        if (key.frame <= placement.first || key.frame > placement.last)
            frame.fail("frame " + std::to_string(key.frame) + " is outside the placement's frames " +
                       std::to_string(placement.first) + ".." + std::to_string(placement.last) +
                       " (a key's frame comes after the first)");
        // Keys must have strictly rising frames: after a key at 5, another at 5 or 4 fails.
        if (!placement.keys.empty() && key.frame <= placement.keys.back().frame)
            frame.fail("frame " + std::to_string(key.frame) +
                       " does not come after the previous key's frame " +
                       std::to_string(placement.keys.back().frame));
        // A key tweens unless it says "tween": false.
        key.tween = object.boolean("tween", true);
        // A key may swap the shown character; the new id gets the same kind check and containment
        // record.
        if (auto character = object.find("character")) key.character = readShownCharacter(*character, owner);
        key.change = readDisplayChange(object, placement.depth);
        return key;
    }

    // A character put on a display list: a placement's, a key's or a button record's.
    int readShownCharacter(const JsonNode& node, int owner) {
        // Only the id range is checked now. Existence and kind are checked in checkReferences,
        // since the character may be defined later.
        int id = node.integer(1, kMaxCharacterId);
        refer(node, id, kDisplayKinds, "a character that can be shown (not a font, sound or bitmap)");
        // Links are recorded only inside sprites and buttons, which are the only places a loop can
        // form.
        if (owner != 0) containments_.push_back({owner, id, node});
        return id;
    }

    // --- characters ---

    void readCharacter(const JsonNode& node) {
        // The object is first read unchecked because the type decides which members are allowed.
        // Each body reader then checks it again with the full member lists, kCharacterMembers
        // included.
        JsonObject any = node.anyObject();
        JsonNode type = any.get("type");
        int kind = readChoice(type, kKindNames, "character type");
        JsonNode idNode = any.get("id");
        int id = idNode.integer(1, kMaxCharacterId);
        // emplace keeps the first definition when the id repeats, so the message can name where it
        // was first defined, even in another document.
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
        // This follows the switch so that every path returns or throws.
        node.fail("unknown character type");
    }

    std::unique_ptr<rt::CharacterDef> readShape(const JsonNode& node, int id) {
        auto shape = std::make_unique<rt::ShapeDef>(id);
        // useBitmap lets the shape reader record each bitmap id it meets, to be checked with the
        // other references.
        shape->graphics = readShapeBody(node.object({kCharacterMembers, kShapeBodyMembers}), useBitmap());
        return shape;
    }

    std::unique_ptr<rt::CharacterDef> readMorph(const JsonNode& node, int id) {
        JsonObject object = node.object({kCharacterMembers, kMorphMembers});
        auto morph = std::make_unique<rt::MorphShapeDef>(id);
        morph->start = readShapeBody(object.get("start").object({kShapeBodyMembers}), useBitmap());
        JsonNode end = object.get("end");
        morph->end = readShapeBody(end.object({kShapeBodyMembers}), useBitmap());
        // The end node is passed so that a mismatch between the two shapes is reported at "end".
        checkMorphEnds(morph->start, morph->end, end);
        return morph;
    }

    std::unique_ptr<rt::CharacterDef> readSprite(const JsonNode& node, int id) {
        auto sprite = std::make_unique<rt::SpriteDef>(id);
        // The sprite's own id is the owner, so what its placements show is linked to it for the
        // loop check.
        sprite->timeline = readTimeline(node.object({kCharacterMembers, kTimelineMembers}), id);
        return sprite;
    }

    std::unique_ptr<rt::CharacterDef> readButton(const JsonNode& node, int id) {
        JsonObject object = node.object({kCharacterMembers, kButtonMembers});
        auto button = std::make_unique<rt::ButtonDef>(id);
        // Each record is checked against those already read. The stable sort then orders records
        // by depth and keeps file order among equal depths.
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
            // A state listed twice in one record fails, e.g. ["up", "up"] fails at the second
            // entry.
            auto bit = static_cast<std::uint8_t>(1u << readChoice(state, kButtonStateNames, "button state"));
            if (record.states & bit) state.fail("state \"" + state.string() + "\" is listed twice");
            record.states |= bit;
        }
        // An empty states list would leave the record shown in no state, so it is refused.
        if (record.states == 0) states.fail("a record needs at least one state");
        record.character = readShownCharacter(object.get("character"), owner);
        JsonNode depth = object.get("depth");
        record.depth = depth.integer(1, kMaxInt);
        // Records may share a depth only if their state sets do not overlap: up at depth 1 and
        // over at depth 1 are accepted, but up+down followed by down is not.
        for (const rt::ButtonRecord& other : earlier)
            if (other.depth == record.depth && (other.states & record.states))
                depth.fail("another record shows depth " + std::to_string(record.depth) +
                           " in the same state");
        // A record has no frames, so its display change is applied once to a fresh DisplayState
        // and stored as fixed properties.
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
        // The font is required and must name a font character.
        format.font = readFontId(object.get("font"));
        // Size keeps the TextFormat default when absent and must be 1 to 1000 when given.
        format.size = object.number("size", format.size, 1, 1000);
        format.color = readArgb(object, format.color);
        format.align = readEnum(object, "align", format.align, kAlignNames, "alignment");
        // Leading and indent take any number, while the margins must not be negative.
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
        // The bytes are looked up by the file name; a name with no embedded file gives an empty
        // span.
        font->bytes = embeddedFile(font->file);
        font->bold = object.boolean("bold", false);
        font->italic = object.boolean("italic", false);
        if (auto layoutNode = object.find("layout")) {
            JsonObject layoutObject = layoutNode->object({kFontLayoutMembers});
            rt::FontLayout layout;
            // Ems: a line taller than a few ems or an ascent below the baseline is a slip of the pen.
            layout.ascent = layoutObject.get("ascent").number(0, 4);
            layout.descent = layoutObject.get("descent").number(0, 4);
            // Leading is optional and may go slightly negative, down to -1 em.
            layout.leading = layoutObject.number("leading", 0, -1, 4);
            font->layout = layout;
        }
        return font;
    }

    std::unique_ptr<rt::CharacterDef> readSound(const JsonNode& node, int id) {
        JsonObject object = node.object({kCharacterMembers, kSoundMembers});
        auto sound = std::make_unique<rt::SoundDef>(id);
        // The sample rate keeps SoundDef's default when absent and must be 1 to 192000 when given.
        sound->sampleRate = object.integer("rate", sound->sampleRate, 1, 192000);
        sound->sampleCount = object.get("samples").integer64(0, std::numeric_limits<std::int64_t>::max() / 2);
        sound->stereo = object.boolean("stereo", sound->stereo);
        sound->recipe = object.string("recipe", "");
        return sound;
    }

    std::unique_ptr<rt::CharacterDef> readBitmap(const JsonNode& node, int id) {
        JsonObject object = node.object({kCharacterMembers, kBitmapMembers});
        auto bitmap = std::make_unique<rt::BitmapDef>(id);
        // Width and height are each 1 to 8192 pixels.
        bitmap->width = object.get("width").integer(1, 8192);
        bitmap->height = object.get("height").integer(1, 8192);
        bitmap->hasAlpha = object.boolean("alpha", false);
        bitmap->source = object.get("source").nonEmptyString();
        // The source is required, but a source with no embedded file still loads, with empty
        // bytes.
        bitmap->bytes = embeddedFile(bitmap->source);
        return bitmap;
    }

    // --- checks once everything is read ---

    void refer(const JsonNode& node, int id, KindMask kinds, std::string expected) {
        // Only recorded here; nothing is resolved until checkReferences, after every document is
        // read.
        references_.push_back({node, id, kinds, std::move(expected)});
    }

    BitmapUse useBitmap() {
        // The callback captures this, so it may be used only while the Loader lives; readShapeBody
        // calls it during the read.
        return [this](const JsonNode& node, int id) {
            refer(node, id, kindBit(CharacterKind::Bitmap), "a bitmap");
        };
    }

    void checkReferences() const {
        for (const Reference& reference : references_) {
            // find gives null for an unknown id. fail never returns, so the kind test below is
            // never reached with a null pointer.
            const rt::CharacterDef* character = movie_->find(reference.id);
            if (!character) reference.node.fail("no character " + std::to_string(reference.id));
            // The message reads e.g. "character 7 is a sound; expected a font".
            if (!(kindBit(character->kind()) & reference.kinds))
                reference.node.fail("character " + std::to_string(reference.id) + " is a " +
                                    std::string(kindName(character->kind())) + "; expected " +
                                    reference.expected);
        }
    }

    void checkSymbolClassFrames() const {
        // The same range check as at read time, now with the root's true frame count: with 10 root
        // frames, frame 12 fails at its own pointer.
        for (const JsonNode& frame : symbolClassFrames_) frame.integer(1, movie_->root.frameCount());
    }

    // A sprite or button inside itself would be instantiated without end.
    void checkContainment() const {
        // Links are grouped by owner. The pointers point into containments_, which no longer
        // changes, and the std::map visits owners in ascending id order.
        std::map<int, std::vector<const Containment*>> children;
        for (const Containment& link : containments_) children[link.owner].push_back(&link);
        // finished holds ids whose whole subtree has been searched without a loop, so each is
        // walked once. chain is the current path from the starting owner.
        std::set<int> finished;
        std::vector<int> chain;
        for (const auto& [owner, links] : children) visit(owner, children, finished, chain);
    }

    void visit(int id, const std::map<int, std::vector<const Containment*>>& children,
               std::set<int>& finished, std::vector<int>& chain) const {
        // A finished id has already been searched, so it is skipped.
        if (finished.count(id)) return;
        chain.push_back(id);
        auto it = children.find(id);
        if (it != children.end())
            for (const Containment* link : it->second) {
                // A child already on the chain closes a loop. The path starts at its first
                // occurrence: chain [3, 5] with child 3 gives "3 -> 5 -> 3", and a sprite 4
                // placing itself gives "4 -> 4".
                auto loop = std::find(chain.begin(), chain.end(), link->child);
                if (loop != chain.end()) {
                    std::string path;
                    for (auto step = loop; step != chain.end(); ++step)
                        path += std::to_string(*step) + " -> ";
                    link->node.fail("character " + std::to_string(link->child) + " contains itself: " + path +
                                    std::to_string(link->child));
                }
                // Recursion goes as deep as the longest chain of nested sprites and buttons.
                visit(link->child, children, finished, chain);
            }
        // The id leaves the chain only after all its children are searched, and only then counts
        // as finished.
        chain.pop_back();
        finished.insert(id);
    }

    const std::vector<MovieDocument>& documents_;
    std::vector<json> parsed_;  // kept alive: every JsonNode points into them
    std::unique_ptr<rt::MovieDef> movie_;
    // The first header node claimed, kept so that a second one can name its file. load also tests
    // it afterwards.
    std::optional<JsonNode> movieNode_;
    std::optional<JsonNode> rootNode_;
    std::map<int, std::string> definedAt_;  // character id → "file pointer"
    // Symbol-class frame nodes waiting for the root's frame count.
    std::vector<JsonNode> symbolClassFrames_;
    std::vector<Reference> references_;
    std::vector<Containment> containments_;
};

}  // namespace

std::unique_ptr<rt::MovieDef> loadMovie(const std::vector<MovieDocument>& documents) {
    // The Loader is a temporary, and the documents outlive it for the whole call.
    return Loader(documents).load();
}

std::vector<MovieDocument> embeddedMovieDocuments() {
    std::vector<MovieDocument> documents;
    // Only resources named "movie/….json" are taken, and their bytes are copied into the text.
    for (const EmbeddedResource& resource : embeddedResources())
        if (resource.name.starts_with("movie/") && resource.name.ends_with(".json"))
            documents.push_back(
                {std::string(resource.name),
                 std::string(reinterpret_cast<const char*>(resource.bytes.data()), resource.bytes.size())});
    // Sorting by name fixes the reading order, and with it which of two clashing definitions is
    // reported as the first.
    std::sort(documents.begin(), documents.end(),
              [](const MovieDocument& a, const MovieDocument& b) { return a.name < b.name; });
    return documents;
}

std::unique_ptr<rt::MovieDef> loadEmbeddedMovie() { return loadMovie(embeddedMovieDocuments()); }

}  // namespace content
