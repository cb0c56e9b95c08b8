/*
 * Checks the shipped movie's screens as data against hand-kept tables. It covers which character
 * each root depth shows on key frames and where those placements stand, the last frame's removals
 * and move, and the buttons' state rectangles. It also covers text fields, static texts, sounds
 * and the timelines that start them, and two clips read frame by frame. shownOn turns spansOf's
 * spans into a depth-to-character map for one frame, while the clip tests replay the FrameTag
 * lists themselves and carry the last matrix from frame to frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/MovieTables.h"

// The shipped movie's screens against the tables they were built from: what the root shows on each
// frame, the buttons, the text fields and sounds, and the clips of the intro and the board.

namespace {

using rt::CharacterKind;
using namespace movie_tables;

// --- screens --------------------------------------------------------------------------------------

// What a timeline shows on one frame: character by depth.
std::map<int, int> shownOn(const rt::TimelineDef& t, int frame) {
    // A span counts when its first..last range holds the frame. If two spans at one depth do, the
    // one later in spansOf's order wins.
    std::map<int, int> shown;
    for (const Span& s : spansOf(t))
        if (s.first <= frame && frame <= s.last) shown[s.depth] = s.character;
    return shown;
}

TEST(MovieContent, TheRootShowsEachScreenOnItsFrames) {
    const rt::TimelineDef& root = movie().root;
    // Frame 1 shows only character 3 at depth 1, the spinner clip tested further down.
    EXPECT_EQ(shownOn(root, 1), (std::map<int, int>{{1, 3}}));
    const std::map<int, int> logo{{1, 5},   {11, 43}, {14, 44}, {17, 45}, {20, 46}, {23, 20}, {26, 22},
                                  {29, 24}, {32, 26}, {35, 28}, {38, 30}, {41, 32}, {44, 34}, {47, 36},
                                  {50, 38}};
    EXPECT_EQ(shownOn(root, 120), logo);
    // By frame 138, depths 11 to 20 show clips 8, 11, 14 and 18, whose triangles are checked
    // below, and depth 3 gains character 54.
    std::map<int, int> complete = logo;
    complete[3] = 54;
    complete[11] = 8;
    complete[14] = 11;
    complete[17] = 14;
    complete[20] = 18;
    EXPECT_EQ(shownOn(root, 138), complete);
    EXPECT_EQ(shownOn(root, 301), (std::map<int, int>{{1, 57}, {3, 59}, {4, 66}, {7, 68}}));
    EXPECT_EQ(shownOn(root, 302), (std::map<int, int>{{2, 70},
                                                      {3, 75},
                                                      {7, 77},
                                                      {9, 165},
                                                      {83, 168},
                                                      {86, 171},
                                                      {89, 174},
                                                      {92, 176},
                                                      {94, 180},
                                                      {96, 181},
                                                      {97, 184},
                                                      {99, 185},
                                                      {100, 186},
                                                      {101, 187},
                                                      {102, 188}}));
    // Frame 303 keeps depths 2, 3, 7 and 92 from frame 302 and places characters at 9, 94 and 95.
    EXPECT_EQ(shownOn(root, 303),
              (std::map<int, int>{{2, 70}, {3, 75}, {7, 77}, {9, 191}, {92, 176}, {94, 192}, {95, 193}}));

    // Where the spinner, the tagline clip and the screens' fixed parts stand.
    struct At {
        int frame, depth;
        double x, y, sx, sy;
    };
    // Each row names the frame on which a span begins and its depth, then checks that placement's
    // translation and scale.
    for (const At& at : std::vector<At>{{1, 1, 282.95, 440.95, 1, 1},
                                        {138, 3, 160, 264.7, 1, 1},
                                        {301, 1, 160, 240.35, 1, 1},
                                        {301, 3, 176, 438.6, 1, 1},
                                        {301, 7, 2, 27.45, 1, 1},
                                        {302, 2, 0, 0, 1, 1},
                                        {302, 3, 159.95, 123, 1, 1},
                                        {302, 7, 160.95, 98.95, 1.0337, 0.9012},
                                        {302, 92, 320, 480, 0.6797, 1},
                                        {302, 96, 21.6, 395.25, 0.8004, 1},
                                        {302, 100, 222.5, 396.75, 0.8004, 1},
                                        {302, 102, 206.75, 432.2, 0.7522, 1},
                                        {303, 95, 101, 226.75, 1, 1}}) {
        std::optional<Span> span;
        for (const Span& s : spansOf(root))
            if (s.depth == at.depth && s.first == at.frame) span = s;
        ASSERT_TRUE(span) << "depth " << at.depth << " placed on " << at.frame;
        EXPECT_NEAR(span->placed.matrix.txPoints(), at.x, 0.026) << at.depth << " on " << at.frame;
        EXPECT_NEAR(span->placed.matrix.tyPoints(), at.y, 0.026) << at.depth << " on " << at.frame;
        EXPECT_NEAR(scaleX(span->placed.matrix), at.sx, 5e-4) << at.depth << " on " << at.frame;
        EXPECT_NEAR(scaleY(span->placed.matrix), at.sy, 5e-4) << at.depth << " on " << at.frame;
    }
}

TEST(MovieContent, TheFinalFrameRemovesElevenDepthsKeepsFourAndMovesThePanel) {
    // Index 302 holds frame 303, the root's last.
    const rt::FrameDef& frame = movie().root.frames[302];
    std::set<int> removed, placed;
    std::map<int, rt::PlaceProps> moved;
    for (const rt::FrameTag& tag : frame.tags) {
        if (tag.op == rt::FrameTag::Op::Remove) removed.insert(tag.depth);
        if (tag.op == rt::FrameTag::Op::Place) placed.insert(tag.depth);
        if (tag.op == rt::FrameTag::Op::Move) moved[tag.depth] = tag.props;
    }
    // Eleven of the fifteen depths shown on frame 302 are removed. Depths 9 and 94 are placed
    // again with new characters, and depth 95 is new.
    EXPECT_EQ(removed, (std::set<int>{9, 83, 86, 89, 94, 96, 97, 99, 100, 101, 102}));
    EXPECT_EQ(placed, (std::set<int>{9, 94, 95}));
    ASSERT_EQ(moved.size(), 1u);
    ASSERT_TRUE(moved.count(92));
    const rt::Matrix& panel = moved[92].matrix;
    EXPECT_NEAR(panel.txPoints(), 320, 0.026);
    EXPECT_NEAR(panel.tyPoints(), 296.85, 0.026);
    EXPECT_NEAR(scaleX(panel), 0.6808, 5e-4);
    EXPECT_NEAR(scaleY(panel), 1, 5e-4);
    // Turned half a turn, the 470 × 100 panel covers the stage's width from y 196.85 to 296.85.
    const auto* shape = movie().findAs<rt::ShapeDef>(175);
    ASSERT_NE(shape, nullptr);
    // 0.6808 × 470 is about 320, and the half turn flips the box, so it runs from 320 back to 0
    // across and from 296.85 up by 100.
    rt::Rect box = panel.apply(rt::Rect{0, 0, 470, 100});
    EXPECT_NEAR(box.xMin, 0, 0.05);
    EXPECT_NEAR(box.xMax, 320, 0.05);
    EXPECT_NEAR(box.yMin, 196.85, 0.05);
    EXPECT_NEAR(box.yMax, 296.85, 0.05);
    EXPECT_NEAR(shape->graphics.bounds.width(), 470, 0.05);
    EXPECT_NEAR(shape->graphics.bounds.height(), 100, 0.05);
}

TEST(MovieContent, TheButtonsRectanglesAndHitAreas) {
    struct Row {
        int button;
        int shape;  // the rectangle of the up state (65) or of the hit state (71)
        std::uint8_t state;
        rt::Rect box;
    };
    // Each rectangle is 100 × 25 except button 191's, which is 80 high, and the hit area of 66,
    // which is 96 × 41.5.
    const std::vector<Row> expected{
        {168, 65, rt::ButtonRecord::Up, {-50, -12.5, 50, 12.5}},  {168, 71, rt::ButtonRecord::Hit, {-50, -12.5, 50, 12.5}},
        {171, 65, rt::ButtonRecord::Up, {-50, -12.5, 50, 12.5}},  {171, 71, rt::ButtonRecord::Over, {-50, -12.5, 50, 12.5}},
        {174, 65, rt::ButtonRecord::Up, {-50, -12.5, 50, 12.5}},  {174, 71, rt::ButtonRecord::Down, {-50, -12.5, 50, 12.5}},
        {191, 65, rt::ButtonRecord::Up, {-50, -12.5, 50, 67.5}},  {191, 71, rt::ButtonRecord::Hit, {-50, -12.5, 50, 67.5}},
        {66, 65, rt::ButtonRecord::Hit, {-48, -20.75, 48, 20.75}},
    };
    for (const Row& row : expected) {
        const auto* button = movie().findAs<rt::ButtonDef>(row.button);
        const auto* shape = movie().findAs<rt::ShapeDef>(row.shape);
        ASSERT_NE(button, nullptr);
        ASSERT_NE(shape, nullptr);
        bool found = false;
        for (const rt::ButtonRecord& r : button->records) {
            // A record counts when it draws the row's shape and its state bits include the row's
            // state. Every such record's box is checked, and at least one must exist.
            if (r.character != row.shape || !(r.states & row.state)) continue;
            found = true;
            // The shape's bounds, moved by the record's own matrix into the button's coordinates.
            rt::Rect box = r.props.matrix.apply(shape->graphics.bounds);
            EXPECT_NEAR(box.xMin, row.box.xMin, 0.03) << row.button;
            EXPECT_NEAR(box.yMin, row.box.yMin, 0.03) << row.button;
            EXPECT_NEAR(box.xMax, row.box.xMax, 0.03) << row.button;
            EXPECT_NEAR(box.yMax, row.box.yMax, 0.03) << row.button;
        }
        EXPECT_TRUE(found) << "button " << row.button << " shape " << row.shape;
    }
}

// --- texts and sounds -----------------------------------------------------------------------------

TEST(MovieContent, TextFieldsKeepTheirFormatsBoxesAndTexts) {
    using rt::TextAlign;
    struct Row {
        int id, font;
        double size;
        unsigned colour;
        TextAlign align;
        bool wrap, multiline;
        double width, height;
        std::optional<std::string> text;  // none: our own words, checked below
    };
    const auto C = TextAlign::Center;
    const auto L = TextAlign::Left;
    const std::vector<Row> expected{
        {59, 47, 14, 0xffffff, C, false, true, 156.3, 43.3, std::nullopt},
        {61, 60, 30, 0xffffff, C, false, false, 96, 41.5, "Jugar"},
        {63, 60, 30, 0x000000, C, false, false, 96, 41.5, "Jugar"},
        {68, 67, 20, 0xffffff, C, true, true, 318.95, 61.8, std::nullopt},
        {72, 67, 15, 0xffffff, C, false, false, 462.95, 31.45, std::nullopt},
        {73, 67, 15, 0xffff00, C, false, false, 462.95, 24.9, std::nullopt},
        {74, 67, 15, 0xffff00, C, false, false, 462.95, 24.9, std::nullopt},
        {166, 60, 25, 0xffffff, C, false, false, 91, 35.2, "Tirar"},
        {167, 60, 25, 0x000000, C, false, false, 91, 35.2, "Tirar"},
        {169, 60, 22, 0xffffff, C, true, true, 98, 31.45, "Prepararse"},
        {170, 60, 22, 0x000000, C, true, true, 98, 31.45, "Prepararse"},
        {172, 60, 25, 0xffffff, C, true, true, 104, 35.2, "Reiniciar"},
        {173, 60, 25, 0x000000, C, true, true, 104, 35.2, "Reiniciar"},
        {181, 60, 25, 0xffffff, L, false, false, 96.5, 35.2, "Potencia"},
        {185, 60, 25, 0xffffff, L, false, false, 51.45, 35.2, ""},
        {186, 60, 25, 0xffffff, C, false, false, 100, 35.2, "Puntos"},
        {187, 60, 25, 0xffffff, L, false, false, 34.45, 35.2, ""},
        {188, 60, 25, 0xffffff, C, false, false, 128.55, 35.2, "Tiros de 10"},
        {189, 60, 25, 0xffffff, C, true, true, 104, 68.4, "Nuevo juego"},
        {190, 60, 25, 0x000000, C, true, true, 104, 68.4, "Nuevo juego"},
        {192, 60, 30, 0xffffff, C, false, false, 101.2, 41.4, ""},
        {193, 60, 30, 0xffffff, C, false, false, 205.95, 41.4, "de 100 puntos"},
    };
    // 22 rows, one for each TextField the dictionary is counted to hold.
    ASSERT_EQ(expected.size(), 22u) << "every text field of the movie";
    for (const Row& row : expected) {
        const auto* field = movie().findAs<rt::TextFieldDef>(row.id);
        ASSERT_NE(field, nullptr) << row.id;
        const rt::TextFormat& f = field->format;
        EXPECT_EQ(f.font, row.font) << row.id;
        EXPECT_EQ(f.size, row.size) << row.id;
        EXPECT_EQ(f.color, rgb(row.colour)) << row.id;
        EXPECT_EQ(f.align, row.align) << row.id;
        // Every field shares leading 2, no margins or indent, and is read-only and HTML.
        EXPECT_EQ(f.leading, 2) << row.id;
        EXPECT_EQ(f.leftMargin, 0) << row.id;
        EXPECT_EQ(f.rightMargin, 0) << row.id;
        EXPECT_EQ(f.indent, 0) << row.id;
        EXPECT_EQ(field->wordWrap, row.wrap) << row.id;
        EXPECT_EQ(field->multiline, row.multiline) << row.id;
        EXPECT_TRUE(field->readOnly) << row.id;
        EXPECT_TRUE(field->html) << row.id;
        EXPECT_NEAR(field->bounds.width(), row.width, 0.026) << row.id;
        EXPECT_NEAR(field->bounds.height(), row.height, 0.026) << row.id;
        if (row.text) {
            EXPECT_EQ(field->text, *row.text) << row.id;
        }
    }
    const auto* credits = movie().findAs<rt::TextFieldDef>(59);
    ASSERT_NE(credits, nullptr);
    EXPECT_FALSE(credits->selectable);
    // Exactly one newline, so the field holds two lines.
    EXPECT_EQ(std::count(credits->text.begin(), credits->text.end(), '\n'), 1) << "two centred lines";
    EXPECT_FALSE(movie().findAs<rt::TextFieldDef>(68)->text.empty());
    const std::string& board = movie().findAs<rt::TextFieldDef>(72)->text;
    EXPECT_FALSE(board.empty());
    EXPECT_EQ(movie().findAs<rt::TextFieldDef>(73)->text, board);
    EXPECT_EQ(movie().findAs<rt::TextFieldDef>(74)->text, board);
    // Only lower-case ASCII letters are rejected; other characters are not checked.
    for (char c : board) EXPECT_FALSE(c >= 'a' && c <= 'z') << "the board caption is in capitals";

    // The tagline: one line in the display face, magenta and its light grey shine, 214.75 wide.
    for (auto [id, colour] : {std::pair{48, 0xa13258u}, std::pair{52, 0xccccccu}}) {
        // Characters 48 and 52 are one run each in font 47 at size 25, and the check after the
        // loop requires the same text in both.
        const auto* line = movie().findAs<rt::StaticTextDef>(id);
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->runs.size(), 1u);
        EXPECT_EQ(line->runs[0].format.font, 47);
        EXPECT_EQ(line->runs[0].format.size, 25);
        EXPECT_EQ(line->runs[0].format.color, rgb(colour));
        EXPECT_NEAR(line->bounds.width(), 214.75, 0.026);
        EXPECT_FALSE(line->runs[0].text.empty());
    }
    EXPECT_EQ(movie().findAs<rt::StaticTextDef>(48)->runs[0].text,
              movie().findAs<rt::StaticTextDef>(52)->runs[0].text);
}

TEST(MovieContent, SoundsHaveTheirRatesLengthsAndFrames) {
    struct Row {
        int id, rate;
        std::int64_t samples;
        double seconds;
    };
    // Seconds is samples over rate: 144000/44100 ≈ 3.265, 258048/44100 ≈ 5.851 and 84096/22050 ≈
    // 3.814, each within 0.005 of the table.
    for (const Row& row : std::vector<Row>{{39, 44100, 144000, 3.27}, {42, 44100, 258048, 5.85},
                                           {164, 22050, 84096, 3.81}}) {
        const auto* sound = movie().findAs<rt::SoundDef>(row.id);
        ASSERT_NE(sound, nullptr) << row.id;
        EXPECT_EQ(sound->sampleRate, row.rate) << row.id;
        EXPECT_EQ(sound->sampleCount, row.samples) << row.id;
        EXPECT_TRUE(sound->stereo) << row.id;
        EXPECT_NEAR(sound->seconds(), row.seconds, 0.005) << row.id;
    }
    // Which timeline starts which sound on which frame: nothing else starts one.
    std::set<std::tuple<int, int, int>> starts;
    // Frames are numbered from 1. Each (timeline, frame, sound) triple goes into one set for every
    // timeline.
    auto collect = [&](int id, const rt::TimelineDef& t) {
        for (int f = 1; f <= t.frameCount(); ++f)
            for (int sound : t.frames[f - 1].sounds) starts.insert({id, f, sound});
    };
    collect(0, movie().root);
    for (const auto& [id, def] : movie().dictionary)
        if (const auto* s = dynamic_cast<const rt::SpriteDef*>(def.get())) collect(id, s->timeline);
    // Comparing the whole set means no other timeline starts a sound. Root frames 6 and 77 are
    // also where firstRootFrameOfUse places sounds 39 and 42, and sound 164 starts on frame 48 of
    // clip 165, the frame labelled gol.
    EXPECT_EQ(starts, (std::set<std::tuple<int, int, int>>{{0, 6, 39}, {0, 77, 42}, {165, 48, 164}}));
}

// --- clips of the intro and the board -------------------------------------------------------------

TEST(MovieContent, TheSpinnerTurnsFifteenDegreesAFrameAndTheTrianglesSwapTheirLightParts) {
    ASSERT_EQ(timeline(3).frameCount(), 25);
    // Frame by frame the cog's matrix, read back from the tags as the player applies them.
    rt::Matrix m;
    // The matrix carries over frames that have no tag, and Remove tags are skipped. Frame f must
    // be turned 15 × (f − 1) degrees, so frame 25 comes back round to 360.
    for (int f = 1; f <= 25; ++f) {
        for (const rt::FrameTag& tag : timeline(3).frames[f - 1].tags)
            if (tag.op != rt::FrameTag::Op::Remove) m = tag.props.matrix;
        const double turn = (15.0 * (f - 1)) * std::acos(-1.0) / 180.0;
        // For a pure rotation, a and b are its cosine and sine; the tolerance of 1e-3 absorbs
        // rounding in the stored values.
        EXPECT_NEAR(m.a, std::cos(turn), 1e-3) << f;
        EXPECT_NEAR(m.b, std::sin(turn), 1e-3) << f;
    }

    // The light part of each triangle by frame, as the fill colour of the drawing shown.
    auto lightOn = [](int clip, int frame) {
        // Returns the second fill colour of the first shape the clip shows on that frame. It
        // returns 0 when nothing covers the frame or the character is not a shape with at least
        // two fills.
        for (const Span& s : spansOf(timeline(clip)))
            if (s.first <= frame && frame <= s.last) {
                const auto* shape = movie().findAs<rt::ShapeDef>(s.character);
                if (!shape || shape->graphics.fills.size() < 2) return rt::Argb(0);
                return shape->graphics.fills[1].color;
            }
        return rt::Argb(0);
    };
    const rt::Argb pale = rgb(0x77a545), bright = rgb(0x33cc33), full = rgb(0x00ff00);
    struct Row {
        int clip, frame;
        rt::Argb light;
    };
    // The bright part moves on every 25 frames: clip 11 for frames 1 to 24, 14 for 25 to 49, 8 for
    // 50 to 74 and 18 for 75 to 99. Clip 18 turns full green at frame 100.
    for (const Row& row : std::vector<Row>{{11, 1, bright},  {11, 24, bright}, {11, 25, pale},   {11, 100, pale},
                                           {14, 24, pale},   {14, 25, bright}, {14, 49, bright}, {14, 50, pale},
                                           {8, 49, pale},    {8, 50, bright},  {8, 74, bright},  {8, 75, pale},
                                           {18, 74, pale},   {18, 75, bright}, {18, 99, bright}, {18, 100, full}}) {
        EXPECT_EQ(lightOn(row.clip, row.frame), row.light) << "clip " << row.clip << " frame " << row.frame;
    }
    // Every shape these clips show must have the same dark fill as its first colour.
    for (int clip : {8, 11, 14, 18}) {
        EXPECT_EQ(timeline(clip).frameCount(), 100);
        for (const Span& s : spansOf(timeline(clip)))
            EXPECT_EQ(movie().findAs<rt::ShapeDef>(s.character)->graphics.fills[0].color, rgb(0x558d3a)) << clip;
    }
}

TEST(MovieContent, TheBoardCaptionScrollsHoldsAndSwapsColourInsideItsWindow) {
    const rt::TimelineDef& board = timeline(75);
    ASSERT_EQ(board.frameCount(), 400);
    // The window: the white rectangle scaled to 392 × 36 about the caption's middle, masking depths 2-3.
    const std::vector<Span> spans = spansOf(board);
    // The span at depth 1 is the mask.
    auto maskAt = std::find_if(spans.begin(), spans.end(), [](const Span& s) { return s.depth == 1; });
    ASSERT_NE(maskAt, spans.end());
    const Span& mask = *maskAt;
    EXPECT_EQ(mask.first, 1);
    EXPECT_EQ(mask.last, 400);
    EXPECT_EQ(mask.character, 71);
    // clipDepth 3 makes the mask cover depths 2 and 3, on every one of the 400 frames.
    EXPECT_EQ(mask.placed.clipDepth, 3);
    rt::Rect window = mask.placed.matrix.apply(movie().findAs<rt::ShapeDef>(71)->graphics.bounds);
    EXPECT_NEAR(window.xMin, -196, 0.05);
    EXPECT_NEAR(window.xMax, 196, 0.05);
    EXPECT_NEAR(window.yMin, -18, 0.05);
    EXPECT_NEAR(window.yMax, 18, 0.05);

    // The caption's box: its left edge and which text shows, frame by frame.
    std::vector<double> left(401);
    // Index 0 is left unused so both arrays are indexed by frame number.
    std::vector<int> text(401);
    rt::Matrix m;
    int character = 0;
    for (int f = 1; f <= 400; ++f) {
        // Only depth 2 is followed. Move replaces the matrix and keeps the character, while Place
        // replaces both.
        for (const rt::FrameTag& tag : board.frames[f - 1].tags) {
            if (tag.depth != 2 || tag.op == rt::FrameTag::Op::Remove) continue;
            m = tag.props.matrix;
            if (tag.op == rt::FrameTag::Op::Place) character = tag.character;
        }
        const auto* field = movie().findAs<rt::TextFieldDef>(character);
        ASSERT_NE(field, nullptr) << f;
        // The field's left edge in the clip is its translation plus the field's own bounds xMin.
        left[f] = m.txPoints() + field->bounds.xMin;
        text[f] = character;
    }
    EXPECT_NEAR(left[1], 198.05, 0.05);
    EXPECT_NEAR(left[150], -229.6, 0.05);
    EXPECT_NEAR(left[400], -658.95, 0.05);
    // From 198.05 to −229.6 over 149 steps is about 2.87 points a frame.
    for (int f = 2; f <= 150; ++f) EXPECT_NEAR(left[f - 1] - left[f], 2.87, 0.06) << f;
    // The caption holds at −232.45; the step into frame 251 is not checked.
    for (int f = 151; f <= 250; ++f) EXPECT_NEAR(left[f], -232.45, 0.026) << f;
    for (int f = 252; f <= 400; ++f) EXPECT_NEAR(left[f - 1] - left[f], 2.87, 0.06) << f;
    for (int f = 1; f <= 400; ++f) {
        // Text 72 shows except on frames 176–200, which show 73, and 226–250, which show 74. Both
        // ranges fall inside the hold, so the caption swaps from white to yellow only while it
        // stands still.
        const int expected = f >= 176 && f <= 200 ? 73 : f >= 226 && f <= 250 ? 74 : 72;
        EXPECT_EQ(text[f], expected) << f;
    }
}

}  // namespace
