/*
 * Checks that loadMovie turns JSON movie documents into runtime definitions. A root timeline's
 * placements become per-frame place, move and remove tags with tweened or stepped properties. The
 * header, labels, sounds, symbol classes and each character type are read. Malformed input raises
 * a MovieError naming the document and JSON path, fonts and bitmaps point at embedded bytes, and
 * the shipped movie loads. Most tests use one fixture split over two documents, so a timeline
 * names characters defined in the other.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "content/EmbeddedResources.h"
#include "content/MovieLoader.h"

namespace {

using content::loadMovie;
using content::MovieDocument;
using content::MovieError;
using rt::FrameTag;

// The stage and root timeline, in one document.
const char* kRootDocument = R"({
  "movie": { "width": 320, "height": 480, "frameRate": 24, "background": "#102030", "scene": "Escena 1",
             "symbolClasses": [ { "frame": 1, "character": 0, "class": "game.Main" },
                                { "character": 20, "class": "game.Ball" } ] },
  "root": {
    "frames": 12,
    "labels": { "start": 1, "play": 10 },
    "sounds": [ { "frame": 3, "sound": 40 } ],
    "placements": [
      { "depth": 1, "character": 10, "frames": [1, 6], "x": 10, "y": 20,
        "keys": [ { "frame": 5, "x": 50, "alpha": 0.5, "color": { "add": [40, 0, -40] } } ] },
      { "depth": 2, "character": 20, "name": "ball", "frames": [2],
        "keys": [ { "frame": 4, "rotation": 90, "tween": false },
                  { "frame": 8, "character": 21, "scaleX": 2, "ratio": 1 } ] },
      { "depth": 1, "character": 11, "frames": 7, "matrix": [0, 1, -1, 0, 5, 6], "clipDepth": 2,
        "blend": "multiply", "filters": [ { "type": "blur", "x": 4, "y": 2 } ] }
    ]
  }
})";

// The dictionary, in a second document: timelines may name characters defined anywhere.
const char* kCharactersDocument = R"({
  "characters": [
    { "id": 10, "type": "shape", "fills": [ { "type": "solid", "color": "#FF0000", "alpha": 0.5 } ],
      "strokes": [ { "width": 2, "color": "#000000", "cap": "square" } ],
      "paths": [ { "fill": 0, "stroke": 0, "rect": [0, 0, 10, 5] } ] },
    { "id": 11, "type": "shape", "bounds": [-1, -2, 30, 40],
      "fills": [ { "type": "linear", "from": [0, 0], "to": [10, 0], "spread": "reflect",
                   "stops": [ [0, "#666666"], [1, "#d8d8d8", 0.5] ] },
                 { "type": "bitmap", "bitmap": 70, "matrix": [1, 0, 0, 1, 2, 3] } ],
      "paths": [ { "fill": 1, "evenOdd": true, "d": "M 0 0 L 10 0 l 0 10 Z" } ] },
    { "id": 20, "type": "sprite", "frames": 2, "placements": [ { "depth": 1, "character": 10 } ] },
    { "id": 21, "type": "morph",
      "start": { "fills": [ { "type": "solid", "color": "#000000" } ],
                 "paths": [ { "fill": 0, "d": "M 0 0 L 10 0 Q 5 5 0 0" } ] },
      "end": { "fills": [ { "type": "solid", "color": "#ffffff" } ],
               "paths": [ { "fill": 0, "d": "M 0 0 L 20 0 Q 10 10 0 0" } ] } },
    { "id": 30, "type": "button", "records": [
        { "states": ["hit"], "character": 10, "depth": 2, "scaleX": 3 },
        { "states": ["up", "over", "down"], "character": 11, "depth": 1 } ] },
    { "id": 40, "type": "sound", "rate": 22050, "samples": 44100, "stereo": false, "recipe": "whistle" },
    { "id": 50, "type": "font", "name": "Arial", "bold": true,
      "layout": { "ascent": 0.88, "descent": 0.37 } },
    { "id": 51, "type": "text", "bounds": [0, 0, 100, 20], "font": 50, "size": 18, "color": "#a13258",
      "align": "center", "text": "Hola", "gridFit": "pixel" },
    { "id": 52, "type": "font", "name": "Plain" },
    { "id": 70, "type": "bitmap", "width": 4, "height": 2, "source": "grass" }
  ]
})";

// Character ids resolve across both documents, so the root's placements of 10, 11, 20 and 21 find
// their definitions in the second one.
std::unique_ptr<rt::MovieDef> loadFixture() {
    return loadMovie({{"movie/root.json", kRootDocument}, {"movie/characters.json", kCharactersDocument}});
}

// "remove 1", "move 2", "place 2 #20 ball": what a frame does, in order.
std::vector<std::string> describe(const rt::FrameDef& frame) {
    std::vector<std::string> out;
    for (const FrameTag& tag : frame.tags) {
        std::string depth = std::to_string(tag.depth);
        // The strings keep the tags' stored order, so the tests also check that a frame's removals
        // come before its placements.
        switch (tag.op) {
            case FrameTag::Op::Remove:
                out.push_back("remove " + depth);
                break;
            case FrameTag::Op::Move:
                out.push_back("move " + depth);
                break;
            case FrameTag::Op::Place:
                out.push_back("place " + depth + " #" + std::to_string(tag.character) +
                              (tag.name.empty() ? "" : " " + tag.name));
                break;
        }
    }
    return out;
}

// Looks up a 1-based frame. Throwing rather than returning null makes a missing tag fail the test
// as an uncaught exception instead of a null dereference.
const FrameTag& tagAt(const rt::TimelineDef& timeline, int frame, FrameTag::Op op, int depth) {
    for (const FrameTag& tag : timeline.frames[frame - 1].tags)
        if (tag.op == op && tag.depth == depth) return tag;
    throw std::runtime_error("no such tag in frame " + std::to_string(frame));
}

// Depth 1 spans frames 1..6 with a tweened key at 5, so frames 2 to 5 each move it and frame 6,
// past the key, needs no tag; frame 7 removes it. Depth 2 steps to its key at 4, so frame 3 has no
// move for it. The placement given as the lone number 7 covers that frame only and is removed at
// 8. At frame 8, depth 2's key with a new character removes the ball and places a replacement
// under the same name.
TEST(ContentLoader, PlacementsBecomeFrameTags) {
    auto movie = loadFixture();
    using List = std::vector<std::string>;
    const List expected[12] = {
        {"place 1 #10"},
        {"move 1", "place 2 #20 ball"},
        {"move 1"},
        {"move 1", "move 2"},  // the step key lands whole at its frame
        {"move 1"},
        {},  // values hold after the last key
        {"remove 1", "place 1 #11"},
        {"remove 1", "remove 2", "place 2 #21 ball"},  // a key with a character is a new instance
        {},
        {},
        {},
        {},
    };
    ASSERT_EQ(movie->root.frameCount(), 12);
    for (int f = 1; f <= 12; ++f)
        EXPECT_EQ(describe(movie->root.frames[f - 1]), expected[f - 1]) << "frame " << f;
}

TEST(ContentLoader, KeysTweenLinearlyOrStep) {
    auto movie = loadFixture();
    const rt::TimelineDef& root = movie->root;

    const rt::PlaceProps& first = tagAt(root, 1, FrameTag::Op::Place, 1).props;
    // Positions are stored twenty times the document's: x 10 and y 20 become tx 200 and ty 400.
    EXPECT_EQ(first.matrix, (rt::Matrix{1, 0, 0, 1, 200, 400}));
    EXPECT_TRUE(first.colorTransform.isIdentity());

    // Halfway from frame 1 to the key at frame 5.
    const rt::PlaceProps& middle = tagAt(root, 3, FrameTag::Op::Move, 1).props;
    // Frame 3 is two of the four steps from frame 1 to frame 5: x goes from 10 to 30, stored as
    // 600; alpha goes from 1 to 0.75; the red and blue offsets reach 20 and -20 on the way to 40
    // and -40.
    EXPECT_EQ(middle.matrix.tx, 600);
    EXPECT_EQ(middle.matrix.ty, 400);
    EXPECT_DOUBLE_EQ(middle.colorTransform.alphaMul, 0.75);
    EXPECT_DOUBLE_EQ(middle.colorTransform.redAdd, 20);
    EXPECT_DOUBLE_EQ(middle.colorTransform.blueAdd, -20);

    // The step key applies its 90-degree rotation whole at frame 4, giving a, b, c, d of 0, 1, -1,
    // 0; near-comparison absorbs the rounding of sine and cosine.
    const rt::PlaceProps& stepped = tagAt(root, 4, FrameTag::Op::Move, 2).props;
    EXPECT_NEAR(stepped.matrix.a, 0, 1e-12);
    EXPECT_NEAR(stepped.matrix.b, 1, 1e-12);
    EXPECT_NEAR(stepped.matrix.c, -1, 1e-12);
    EXPECT_NEAR(stepped.matrix.d, 0, 1e-12);

    // The new instance keeps the rotation that stood and takes the key's own changes.
    const FrameTag& swapped = tagAt(root, 8, FrameTag::Op::Place, 2);
    // scaleX 2 doubles the first column of the rotated matrix, so b goes from 1 to 2 while c stays
    // -1.
    EXPECT_NEAR(swapped.props.matrix.b, 2, 1e-12);
    EXPECT_NEAR(swapped.props.matrix.c, -1, 1e-12);
    EXPECT_EQ(swapped.props.ratio, 1);

    // An explicit matrix is taken as given, with its translation 5, 6 scaled to 100, 120; the blur
    // filter gets one pass when the document names none.
    const rt::PlaceProps& mask = tagAt(root, 7, FrameTag::Op::Place, 1).props;
    EXPECT_NEAR(mask.matrix.a, 0, 1e-12);
    EXPECT_NEAR(mask.matrix.b, 1, 1e-12);
    EXPECT_NEAR(mask.matrix.c, -1, 1e-12);
    EXPECT_NEAR(mask.matrix.d, 0, 1e-12);
    EXPECT_EQ(mask.matrix.tx, 100);
    EXPECT_EQ(mask.matrix.ty, 120);
    EXPECT_EQ(mask.clipDepth, 2);
    EXPECT_EQ(mask.blend, rt::BlendMode::Multiply);
    ASSERT_EQ(mask.filters.size(), 1u);
    EXPECT_EQ(mask.filters[0].blurX, 4);
    EXPECT_EQ(mask.filters[0].passes, 1);
}

TEST(ContentLoader, ReadsHeaderLabelsSoundsAndClasses) {
    auto movie = loadFixture();
    // A background colour without alpha comes out opaque, with 0xff in the top byte.
    EXPECT_EQ(movie->background, 0xff102030u);
    EXPECT_EQ(movie->sceneName, "Escena 1");
    EXPECT_EQ(movie->root.labels, (std::map<std::string, int>{{"start", 1}, {"play", 10}}));
    // Only frame 3 carries sound 40; every other frame's list is empty.
    for (int f = 1; f <= 12; ++f)
        EXPECT_EQ(movie->root.frames[f - 1].sounds, f == 3 ? std::vector<int>{40} : std::vector<int>{}) << f;
    EXPECT_EQ(movie->classOf(0), "game.Main");
    EXPECT_EQ(movie->classOf(20), "game.Ball");
    // The second class entry names no frame and reads back as frame 1.
    EXPECT_EQ(movie->symbolClasses[1].frame, 1);
}

TEST(ContentLoader, ReadsCharacters) {
    auto movie = loadFixture();

    const auto* box = movie->findAs<rt::ShapeDef>(10);
    ASSERT_NE(box, nullptr);
    // Fill alpha 0.5 becomes 0x80 in the colour's top byte.
    EXPECT_EQ(box->graphics.fills[0].color, 0x80ff0000u);
    EXPECT_EQ(box->graphics.strokes[0].cap, rt::LineCap::Square);
    // The rectangle becomes five commands, whose third is a line to the far corner (10, 5).
    ASSERT_EQ(box->graphics.paths[0].commands.size(), 5u);
    EXPECT_EQ(box->graphics.paths[0].commands[2], (rt::PathCommand{rt::PathCommand::Op::Line, {10, 5}}));
    // Left out, the bounds hold the outline and half the stroke around it.
    EXPECT_EQ(box->graphics.bounds.xMin, -1);
    EXPECT_EQ(box->graphics.bounds.yMax, 6);

    const auto* painted = movie->findAs<rt::ShapeDef>(11);
    ASSERT_NE(painted, nullptr);
    // Bounds given in the document are kept as written.
    EXPECT_EQ(painted->graphics.bounds.yMin, -2);
    const rt::Fill& gradient = painted->graphics.fills[0];
    EXPECT_EQ(gradient.spread, rt::SpreadMode::Reflect);
    EXPECT_EQ(gradient.stops[1].color, 0x80d8d8d8u);
    const rt::Fill& picture = painted->graphics.fills[1];
    EXPECT_EQ(picture.bitmap, 70);
    // Bitmap fill matrices are scaled like placements: tx 2 becomes 40.
    EXPECT_EQ(picture.bitmapMatrix.tx, 40);
    EXPECT_TRUE(painted->graphics.paths[0].evenOdd);
    // The lowercase l is relative: from (10, 0), a step of (0, 10) lands at (10, 10).
    EXPECT_EQ(painted->graphics.paths[0].commands[2], (rt::PathCommand{rt::PathCommand::Op::Line, {10, 10}}));

    const auto* sprite = movie->findAs<rt::SpriteDef>(20);
    ASSERT_NE(sprite, nullptr);
    // With no frames given, the sprite's placement spans both of its frames, so frame 2 needs no
    // tag.
    EXPECT_EQ(describe(sprite->timeline.frames[0]), std::vector<std::string>{"place 1 #10"});
    EXPECT_TRUE(sprite->timeline.frames[1].tags.empty());

    const auto* morph = movie->findAs<rt::MorphShapeDef>(21);
    ASSERT_NE(morph, nullptr);
    EXPECT_EQ(morph->end.fills[0].color, 0xffffffffu);
    // The quadratic in the end path holds 10 as its first coordinate, the control point's x in Q
    // 10 10 0 0.
    EXPECT_EQ(morph->end.paths[0].commands[2].p[0], 10);

    const auto* button = movie->findAs<rt::ButtonDef>(30);
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->records.size(), 2u);
    // Records come back ordered by depth, not in document order: the up-over-down record at depth
    // 1 is first, though it is listed second.
    EXPECT_EQ(button->records[0].depth, 1);
    EXPECT_EQ(button->records[0].states,
              rt::ButtonRecord::Up | rt::ButtonRecord::Over | rt::ButtonRecord::Down);
    EXPECT_EQ(button->records[1].states, rt::ButtonRecord::Hit);
    EXPECT_EQ(button->records[1].props.matrix.a, 3);

    const auto* sound = movie->findAs<rt::SoundDef>(40);
    ASSERT_NE(sound, nullptr);
    // 44100 samples at 22050 per second last 2 seconds.
    EXPECT_EQ(sound->seconds(), 2);
    EXPECT_FALSE(sound->stereo);

    const auto* field = movie->findAs<rt::TextFieldDef>(51);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->format.font, 50);
    EXPECT_EQ(field->format.color, 0xffa13258u);
    EXPECT_EQ(field->format.align, rt::TextAlign::Center);
    EXPECT_EQ(field->text, "Hola");
    EXPECT_EQ(field->gridFit, rt::GridFit::Pixel);
    EXPECT_TRUE(movie->findAs<rt::FontDef>(50)->bold);
    // The layout's third value, absent from the document, reads as 0; a font given no layout has
    // none.
    EXPECT_EQ(movie->findAs<rt::FontDef>(50)->layout, (rt::FontLayout{0.88, 0.37, 0}));
    EXPECT_EQ(movie->findAs<rt::FontDef>(52)->layout, std::nullopt);
    EXPECT_EQ(movie->findAs<rt::BitmapDef>(70)->source, "grass");
}

// A whole movie in one document, with the given root placements and characters.
std::string movieWith(const std::string& placements, const std::string& characters) {
    // Character 1 is an empty shape and comes first, so each added character sits at /characters/1
    // and on. The root has five frames, which bounds the frame ranges used below.
    return R"({ "movie": { "width": 320, "height": 480, "frameRate": 24 },
                "root": { "frames": 5, "placements": [)" +
           placements + R"(] }, "characters": [ { "id": 1, "type": "shape" }, )" + characters + "] }";
}

// Builds character 2 with one solid fill of the given colour and the given path, for the cases on
// fill colours, fill indices and path strings.
std::string solidShape(const std::string& fill, const std::string& path) {
    return R"({ "id": 2, "type": "shape", "fills": [ { "type": "solid", "color": ")" + fill +
           R"(" } ], "paths": [ )" + path + " ] }";
}

struct BadCase {
    std::vector<MovieDocument> documents;
    std::string expected;  // the start of the message
};

// Every bad document carries the same name, so each expected message starts with it.
MovieDocument doc(std::string text) { return {"movie/bad.json", std::move(text)}; }

// Each message names the document and then a JSON path to the offending member; a syntax error
// gives line and column instead.
TEST(ContentLoader, MalformedDocumentsNameThePlace) {
    // A valid placement of character 1, for the cases whose fault lies in the added character.
    const std::string place = R"({ "depth": 1, "character": 1 })";
    // A bare shape, for the cases whose fault lies in the placement.
    const std::string shape = R"({ "id": 2, "type": "shape" })";
    // The cases go from JSON syntax, through types, unknown and missing members and ranges, to
    // cross-checks. These cover overlapping depths, keys outside a placement's frames or out of
    // order, and a mask's clipDepth not above its depth. They also cover a matrix given beside x,
    // a character defined in two documents, a font placed for showing, a sprite and a button that
    // contain each other, and a morph whose end path differs in commands from its start.
    const BadCase cases[] = {
        {{doc("{\n  \"movie\": {\n    \"width\" 320 }\n}")},
         "movie/bad.json: line 3, column 15: syntax error"},
        {{doc("{ \"root\": { \"frames\": 1 },\n  \"root\": { \"frames\": 2 } }")},
         "movie/bad.json: /root: repeated key"},
        {{doc(movieWith(R"({ "depth": "1", "character": 1 })", shape))},
         "movie/bad.json: /root/placements/0/depth: expected a number, not string"},
        {{doc(movieWith(R"({ "dpeth": 1, "character": 1 })", shape))},
         "movie/bad.json: /root/placements/0/dpeth: unknown member \"dpeth\""},
        {{doc(movieWith(R"({ "depth": 1 })", shape))},
         "movie/bad.json: /root/placements/0: missing member \"character\""},
        {{doc(movieWith(R"({ "depth": 0, "character": 1 })", shape))},
         "movie/bad.json: /root/placements/0/depth: 0 is out of range: must be from 1 to"},
        {{doc(movieWith(R"({ "depth": 1, "character": 9 })", shape))},
         "movie/bad.json: /root/placements/0/character: no character 9"},
        {{doc(movieWith(R"({ "depth": 1, "character": 1, "frames": [1, 3] },
                          { "depth": 1, "character": 2, "frames": [3, 5] })",
                        shape))},
         "movie/bad.json: /root/placements/1: depth 1 is already taken by placement 0 over frames 1..3"},
        {{doc(movieWith(R"({ "depth": 1, "character": 1, "frames": [1, 6] })", shape))},
         "movie/bad.json: /root/placements/0/frames/1: 6 is out of range: must be from 1 to 5"},
        {{doc(movieWith(
             R"({ "depth": 1, "character": 1, "frames": [2, 4], "keys": [ { "frame": 5, "x": 1 } ] })",
             shape))},
         "movie/bad.json: /root/placements/0/keys/0/frame: frame 5 is outside the placement's frames 2..4"},
        {{doc(movieWith(R"({ "depth": 1, "character": 1, "keys": [ { "frame": 4 }, { "frame": 3 } ] })",
                        shape))},
         "movie/bad.json: /root/placements/0/keys/1/frame: frame 3 does not come after"},
        {{doc(movieWith(R"({ "depth": 2, "character": 1, "clipDepth": 2 })", shape))},
         "movie/bad.json: /root/placements/0/clipDepth: a mask's clipDepth must be above"},
        {{doc(movieWith(R"({ "depth": 1, "character": 1, "x": 1, "matrix": [1, 0, 0, 1, 0, 0] })", shape))},
         "movie/bad.json: /root/placements/0/matrix: a matrix replaces x"},
        {{doc(movieWith(
             R"({ "depth": 1, "character": 1, "filters": [ { "type": "colorMatrix", "matrix": [1] } ] })",
             shape))},
         "movie/bad.json: /root/placements/0/filters/0/matrix: expected 20 elements, not 1"},
        {{doc(movieWith(place, solidShape("#12345", R"({ "fill": 0, "rect": [0, 0, 1, 1] })")))},
         "movie/bad.json: /characters/1/fills/0/color: expected a colour \"#rrggbb\", not \"#12345\""},
        {{doc(movieWith(place, solidShape("#123456", R"({ "fill": 1, "rect": [0, 0, 1, 1] })")))},
         "movie/bad.json: /characters/1/paths/0/fill: 1 is out of range: must be from 0 to 0"},
        {{doc(movieWith(place, solidShape("#123456", R"({ "fill": 0, "d": "M 0 0 L 5" })")))},
         "movie/bad.json: /characters/1/paths/0/d: offset 9: expected a number"},
        {{doc(movieWith(place, R"({ "id": 2, "type": "font", "name": "A", "layout": { "descent": 0.3 } })"))},
         "movie/bad.json: /characters/1/layout: missing member \"ascent\""},
        {{doc(movieWith(place, R"({ "id": 2, "type": "font", "name": "A",
                                    "layout": { "ascent": 9, "descent": 0.3 } })"))},
         "movie/bad.json: /characters/1/layout/ascent: 9 is out of range"},
        {{doc(movieWith(place, R"({ "id": 2, "type": "font", "name": "A" },
                                  { "id": 3, "type": "text", "bounds": [0, 0, 1, 1], "font": 2,
                                    "gridFit": "half" })"))},
         "movie/bad.json: /characters/2/gridFit: unknown grid fit \"half\""},
        {{doc(movieWith(place, R"({ "id": 2, "type": "circle" })"))},
         "movie/bad.json: /characters/1/type: unknown character type \"circle\""},
        {{doc(movieWith(place, R"({ "id": 2, "type": "font", "name": "A" })")),
          {"movie/more.json", R"({ "characters": [ { "id": 2, "type": "sound", "samples": 1 } ] })"}},
         "movie/more.json: /characters/0/id: character 2 is already defined at movie/bad.json /characters/1"},
        {{doc(movieWith(R"({ "depth": 1, "character": 2 })", R"({ "id": 2, "type": "font", "name": "A" })"))},
         "movie/bad.json: /root/placements/0/character: character 2 is a font; expected a character that can "
         "be shown"},
        {{doc(movieWith(place, R"({ "id": 2, "type": "sprite", "frames": 1, "placements": [ { "depth": 1,
              "character": 3 } ] }, { "id": 3, "type": "button", "records": [ { "states": ["up"], "character": 2,
              "depth": 1 } ] })"))},
         "movie/bad.json: /characters/2/records/0/character: character 2 contains itself: 2 -> 3 -> 2"},
        {{doc(
             movieWith(place, R"({ "id": 2, "type": "morph", "start": { "paths": [ { "d": "M 0 0 L 1 1" } ] },
                                    "end": { "paths": [ { "d": "M 0 0 Q 1 1 2 2" } ] } })"))},
         "movie/bad.json: /characters/1/end/paths/0: the commands differ from the start's path 0"},
        {{doc(R"({ "movie": { "width": 320, "height": 480, "frameRate": 24,
                              "symbolClasses": [ { "character": 1, "class": "A" } ] },
                   "root": { "frames": 1 }, "characters": [ { "id": 1, "type": "shape" } ] })")},
         "movie/bad.json: /movie/symbolClasses/0/character: character 1 is a shape; expected a sprite"},
        {{doc(R"({ "movie": { "width": 320, "height": 480, "frameRate": 24 } })")},
         "movie/bad.json: /root: no document has it"},
    };
    // Only the expected prefix is compared, so a case need not fix trailing text such as an upper
    // limit. Any exception other than MovieError escapes the loop and fails the test.
    for (const BadCase& c : cases) {
        try {
            loadMovie(c.documents);
            ADD_FAILURE() << "no error, expected: " << c.expected;
        } catch (const MovieError& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, c.expected.size()), c.expected);
        }
    }
}

// The renderer reads fonts and pictures from the definitions alone: the loader hands it the bytes of
// the embedded file a font or bitmap names, and nothing for a name that is no shipped file.
TEST(ContentLoader, FontsAndBitmapsCarryTheBytesOfTheFileTheyName) {
    struct Case {
        std::string type;  // "font" or "bitmap"
        std::string file;
        bool shipped;
    };
    // A name counts as shipped only when findEmbeddedResource knows it. A missing file, an
    // unshipped one, an empty name or a name of another form all leave the bytes empty.
    const Case cases[] = {
        {"font", "fonts/LeckerliOne-Regular.ttf", true},
        {"font", "fonts/ComicNeue-Bold.otf", true},
        {"font", "fonts/Missing.ttf", false},
        {"font", "fonts/ComicNeue-LICENSE.txt", false},  // kept in the repository, not shipped
        {"font", "", false},
        {"bitmap", "movie/photos.json", true},
        {"bitmap", "procedural:cog", false},
        {"bitmap", "grass", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + " \"" + c.file + "\"");
        // Only the type and file name vary; with no placements, the one character is loaded but
        // never placed.
        const std::string character =
            c.type == "font" ? R"({ "id": 2, "type": "font", "name": "F", "file": ")" + c.file + R"(" })"
                             : R"({ "id": 2, "type": "bitmap", "width": 1, "height": 1, "source": ")" + c.file +
                                   R"(" })";
        std::unique_ptr<rt::MovieDef> movie = loadMovie({doc(movieWith("", character))});
        const auto* font = movie->findAs<rt::FontDef>(2);
        const auto* bitmap = movie->findAs<rt::BitmapDef>(2);
        // findAs gives null when character 2 is of the other type, which picks the span to check.
        const std::span<const unsigned char> bytes = font ? font->bytes : bitmap->bytes;
        const content::EmbeddedResource* file = content::findEmbeddedResource(c.file);
        // Checks the case table against the embedded files themselves, so a shipped file going
        // missing fails here rather than passing as empty bytes.
        ASSERT_EQ(file != nullptr, c.shipped);
        if (!c.shipped) {
            EXPECT_TRUE(bytes.empty());
            continue;
        }
        EXPECT_FALSE(bytes.empty());
        EXPECT_EQ(bytes.data(), file->bytes.data()) << "the embedded bytes themselves, not a copy";
        EXPECT_EQ(bytes.size(), file->bytes.size());
    }
}

// The movie the game ships: every embedded movie document, read in name order, must load.
TEST(ContentLoader, EmbeddedMovieLoads) {
    std::vector<MovieDocument> documents = content::embeddedMovieDocuments();
    ASSERT_FALSE(documents.empty());
    // Names must carry the movie/ prefix and the .json suffix and rise strictly, so the list is
    // sorted with no name twice.
    for (std::size_t i = 0; i < documents.size(); ++i) {
        EXPECT_TRUE(documents[i].name.starts_with("movie/") && documents[i].name.ends_with(".json"))
            << documents[i].name;
        if (i > 0) {
            EXPECT_LT(documents[i - 1].name, documents[i].name);
        }
    }
    std::unique_ptr<rt::MovieDef> movie;
    // Catching MovieError turns a load failure into a failed test that shows the message; FAIL
    // returns from the test, so the null movie is never read.
    try {
        movie = content::loadEmbeddedMovie();
    } catch (const MovieError& e) {
        FAIL() << e.what();
    }
    EXPECT_GT(movie->root.frameCount(), 0);
}

}  // namespace
