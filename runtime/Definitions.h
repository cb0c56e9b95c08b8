#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "runtime/Geometry.h"
#include "runtime/Graphics.h"

namespace rt {

// What the movie's dictionary holds: one definition per character id, shared by every instance.

enum class CharacterKind { Shape, MorphShape, Sprite, Button, TextField, StaticText, Font, Sound, Bitmap };

struct CharacterDef {
    int id = 0;
    explicit CharacterDef(int characterId) : id(characterId) {}
    virtual ~CharacterDef() = default;
    virtual CharacterKind kind() const = 0;
};

struct Filter {
    enum class Kind { Blur, ColorMatrix };
    Kind kind = Kind::Blur;
    double blurX = 0;  // points
    double blurY = 0;
    int passes = 1;
    std::array<double, 20> matrix{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};  // 4×5, offsets 0..255
    friend bool operator==(const Filter&, const Filter&) = default;
};

enum class BlendMode { Normal, Layer, Multiply, Screen, Lighten, Darken, Difference, Add, Subtract, Invert,
                       Alpha, Erase, Overlay, HardLight };

// Display properties that a timeline sets on an instance. A placement carries all of them; a move
// carries the full set again as they stand at that frame, so applying a tag never needs history.
struct PlaceProps {
    Matrix matrix;
    ColorTransform colorTransform;
    std::vector<Filter> filters;
    BlendMode blend = BlendMode::Normal;
    bool cacheAsBitmap = false;
    double ratio = 0;     // morph position, 0..1
    int clipDepth = 0;    // > 0: this instance masks the depths above it up to clipDepth
    bool visible = true;
    friend bool operator==(const PlaceProps&, const PlaceProps&) = default;
};

// One change of the display list on entering a frame.
struct FrameTag {
    enum class Op { Place, Move, Remove };
    Op op = Op::Place;
    int depth = 0;
    int character = 0;  // Place
    std::string name;   // Place: instance name, empty for none
    PlaceProps props;   // Place, Move
};

struct FrameDef {
    std::vector<FrameTag> tags;
    std::vector<int> sounds;  // sound characters started on entering this frame
};

struct TimelineDef {
    std::vector<FrameDef> frames;           // frames[0] is frame 1
    std::map<std::string, int> labels;      // label → one-based frame
    int frameCount() const { return static_cast<int>(frames.size()); }
    std::optional<int> frameOfLabel(const std::string& label) const {
        auto it = labels.find(label);
        if (it == labels.end()) return std::nullopt;
        return it->second;
    }
    // The label of the frame, or of the nearest labelled frame before it; empty before the first.
    std::string labelAt(int frame) const {
        std::string best;
        int bestFrame = 0;
        for (const auto& [name, at] : labels)
            if (at <= frame && at > bestFrame) {
                best = name;
                bestFrame = at;
            }
        return best;
    }
};

struct ShapeDef final : CharacterDef {
    using CharacterDef::CharacterDef;
    CharacterKind kind() const override { return CharacterKind::Shape; }
    ShapeGraphics graphics;
};

// A shape that blends between two drawings of the same outline structure by a ratio from 0 to 1.
struct MorphShapeDef final : CharacterDef {
    using CharacterDef::CharacterDef;
    CharacterKind kind() const override { return CharacterKind::MorphShape; }
    ShapeGraphics start;
    ShapeGraphics end;
};

struct SpriteDef final : CharacterDef {
    using CharacterDef::CharacterDef;
    CharacterKind kind() const override { return CharacterKind::Sprite; }
    TimelineDef timeline;
};

struct ButtonRecord {
    enum State : std::uint8_t { Up = 1, Over = 2, Down = 4, Hit = 8 };
    std::uint8_t states = 0;
    int character = 0;
    int depth = 0;
    PlaceProps props;
};

struct ButtonDef final : CharacterDef {
    using CharacterDef::CharacterDef;
    CharacterKind kind() const override { return CharacterKind::Button; }
    std::vector<ButtonRecord> records;  // in depth order
};

enum class TextAlign { Left, Center, Right, Justify };

struct TextFormat {
    int font = 0;          // font character id
    double size = 12;      // points
    Argb color = 0xff000000;
    TextAlign align = TextAlign::Left;
    double leading = 2;    // points between lines
    double leftMargin = 0;
    double rightMargin = 0;
    double indent = 0;
    friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

// How a field's glyphs meet the pixel grid: snapped to whole pixels (crisp, for small left-aligned
// labels) or placed and shaped exactly where the layout puts them (smooth).
enum class GridFit { Pixel, Subpixel };

struct TextFieldDef final : CharacterDef {
    using CharacterDef::CharacterDef;
    CharacterKind kind() const override { return CharacterKind::TextField; }
    Rect bounds;
    TextFormat format;
    GridFit gridFit = GridFit::Subpixel;
    bool wordWrap = false;
    bool multiline = false;
    bool html = true;
    bool selectable = false;
    bool readOnly = true;
    std::string text;  // initial text, UTF-8, "\n" between paragraphs
};

struct TextRun {
    TextFormat format;
    Point origin;  // baseline start in the text's own points
    std::string text;
};

struct StaticTextDef final : CharacterDef {
    using CharacterDef::CharacterDef;
    CharacterKind kind() const override { return CharacterKind::StaticText; }
    Rect bounds;
    Matrix matrix;
    std::vector<TextRun> runs;
};

struct FontLayout {
    double ascent = 0;   // ems above the baseline
    double descent = 0;  // ems below it
    double leading = 0;  // ems between one line's descent and the next line's ascent
    friend bool operator==(const FontLayout&, const FontLayout&) = default;
};

struct FontDef final : CharacterDef {
    using CharacterDef::CharacterDef;
    CharacterKind kind() const override { return CharacterKind::Font; }
    std::string name;
    std::string file;  // embedded font file, path below content/; empty: the renderer's fallback face
    // The file's contents, found by the loader; empty when there is no such file. They live as long
    // as the program, as FreeType needs of a face read from memory.
    std::span<const unsigned char> bytes;
    bool bold = false;
    bool italic = false;
    // The font's own line layout in ems, apart from its outlines: text fields put the first baseline
    // `ascent` below the top of the text area and step lines by ascent + descent + leading (plus the
    // field's own leading). Unset, the outline file's figures are used.
    std::optional<FontLayout> layout;
};

struct SoundDef final : CharacterDef {
    using CharacterDef::CharacterDef;
    CharacterKind kind() const override { return CharacterKind::Sound; }
    int sampleRate = 44100;
    std::int64_t sampleCount = 0;
    bool stereo = true;
    std::string recipe;  // how our own sound is made
    double seconds() const { return sampleRate > 0 ? double(sampleCount) / sampleRate : 0; }
};

struct BitmapDef final : CharacterDef {
    using CharacterDef::CharacterDef;
    CharacterKind kind() const override { return CharacterKind::Bitmap; }
    int width = 0;   // pixels
    int height = 0;
    bool hasAlpha = false;
    std::string source;  // embedded image file or a named picture recipe
    // The image file's contents, found by the loader and living as long as the program; empty for a
    // recipe or a file that is not there.
    std::span<const unsigned char> bytes;
};

struct SymbolClass {
    int frame = 1;       // root frame whose table names it
    int character = 0;
    std::string className;
};

// The whole movie: header, dictionary, root timeline and the class bindings.
struct MovieDef {
    double width = 320;   // stage, points
    double height = 480;
    double frameRate = 24;
    Argb background = 0xffffffff;
    int version = 11;
    std::uint32_t byteSize = 0;  // what the load counters report as the total
    std::string sceneName;
    std::map<int, std::unique_ptr<CharacterDef>> dictionary;
    TimelineDef root;
    std::vector<SymbolClass> symbolClasses;

    const CharacterDef* find(int id) const {
        auto it = dictionary.find(id);
        return it == dictionary.end() ? nullptr : it->second.get();
    }
    template <typename T>
    const T* findAs(int id) const {
        return dynamic_cast<const T*>(find(id));
    }
    // The qualified class name bound to a character, empty when none.
    std::string classOf(int character) const {
        for (const SymbolClass& s : symbolClasses)
            if (s.character == character) return s.className;
        return {};
    }
    // Frame interval in whole milliseconds, at least 1.
    int frameIntervalMs() const;
};

}  // namespace rt
