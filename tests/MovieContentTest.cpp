#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "content/EmbeddedResources.h"
#include "content/MovieLoader.h"
#include "game/GameClasses.h"
#include "game/MainTimeline.h"
#include "render/Renderer.h"
#include "runtime/Player.h"
#include "runtime/SimpleButton.h"

// The shipped movie against the tables it was built from: its dictionary, labels, named instances,
// text fields, sounds and screens, then a few pixels of the screens as the renderer draws them.

namespace {

using rt::CharacterKind;

const rt::MovieDef& movie() {
    static const std::unique_ptr<rt::MovieDef> loaded = content::loadEmbeddedMovie();
    return *loaded;
}

const rt::TimelineDef& timeline(int character) {
    if (character == 0) return movie().root;
    const auto* sprite = movie().findAs<rt::SpriteDef>(character);
    if (!sprite) throw std::runtime_error("no clip " + std::to_string(character));
    return sprite->timeline;
}

// One stay of one instance on one depth, as the timeline's tags give it.
struct Span {
    int depth = 0;
    int character = 0;
    std::string name;
    int first = 0;
    int last = 0;
    rt::PlaceProps placed;
};

std::vector<Span> spansOf(const rt::TimelineDef& t) {
    std::vector<Span> done;
    std::map<int, Span> open;
    auto close = [&](int depth, int last) {
        auto it = open.find(depth);
        if (it == open.end()) return;
        it->second.last = last;
        done.push_back(it->second);
        open.erase(it);
    };
    for (int f = 1; f <= t.frameCount(); ++f) {
        for (const rt::FrameTag& tag : t.frames[f - 1].tags) {
            if (tag.op == rt::FrameTag::Op::Remove) close(tag.depth, f - 1);
            if (tag.op == rt::FrameTag::Op::Place) {
                close(tag.depth, f - 1);
                open[tag.depth] = Span{tag.depth, tag.character, tag.name, f, 0, tag.props};
            }
        }
    }
    while (!open.empty()) close(open.begin()->first, t.frameCount());
    return done;
}

double scaleX(const rt::Matrix& m) { return std::hypot(m.a, m.b); }
double scaleY(const rt::Matrix& m) { return std::hypot(m.c, m.d); }

rt::Argb rgb(unsigned value) { return 0xff000000u | value; }

// --- the dictionary -------------------------------------------------------------------------------

TEST(MovieContent, TheDictionaryHoldsCharactersOneTo193ByKind) {
    const std::map<CharacterKind, int> expected{
        {CharacterKind::Shape, 100},    {CharacterKind::MorphShape, 2}, {CharacterKind::Sprite, 48},
        {CharacterKind::Button, 6},     {CharacterKind::TextField, 22}, {CharacterKind::StaticText, 2},
        {CharacterKind::Font, 3},       {CharacterKind::Sound, 3},      {CharacterKind::Bitmap, 7}};
    std::map<CharacterKind, int> counted;
    for (const auto& [id, def] : movie().dictionary) ++counted[def->kind()];
    EXPECT_EQ(counted, expected);
    ASSERT_EQ(movie().dictionary.size(), 193u);
    EXPECT_EQ(movie().dictionary.begin()->first, 1);
    EXPECT_EQ(movie().dictionary.rbegin()->first, 193);

    EXPECT_EQ(movie().width, 320);
    EXPECT_EQ(movie().height, 480);
    EXPECT_EQ(movie().frameRate, 24);
    EXPECT_EQ(movie().background, rgb(0xffffff));
    EXPECT_EQ(movie().version, 11);
    EXPECT_EQ(movie().byteSize, 738901u);
    EXPECT_EQ(movie().sceneName, "Escena 1");
    EXPECT_EQ(movie().root.frameCount(), 303);
}

// Characters that a character draws, plays or writes with.
std::vector<int> usedBy(const rt::CharacterDef& def) {
    std::vector<int> used;
    auto fills = [&](const rt::ShapeGraphics& g) {
        for (const rt::Fill& f : g.fills)
            if (f.kind == rt::Fill::Kind::Bitmap) used.push_back(f.bitmap);
    };
    if (const auto* s = dynamic_cast<const rt::ShapeDef*>(&def)) fills(s->graphics);
    if (const auto* m = dynamic_cast<const rt::MorphShapeDef*>(&def)) {
        fills(m->start);
        fills(m->end);
    }
    if (const auto* s = dynamic_cast<const rt::SpriteDef*>(&def))
        for (const rt::FrameDef& frame : s->timeline.frames) {
            for (const rt::FrameTag& tag : frame.tags)
                if (tag.op == rt::FrameTag::Op::Place) used.push_back(tag.character);
            used.insert(used.end(), frame.sounds.begin(), frame.sounds.end());
        }
    if (const auto* b = dynamic_cast<const rt::ButtonDef*>(&def))
        for (const rt::ButtonRecord& r : b->records) used.push_back(r.character);
    if (const auto* t = dynamic_cast<const rt::TextFieldDef*>(&def)) used.push_back(t->format.font);
    if (const auto* t = dynamic_cast<const rt::StaticTextDef*>(&def))
        for (const rt::TextRun& run : t->runs) used.push_back(run.format.font);
    return used;
}

// The root frame on which each character is first needed: where the movie defines it.
std::map<int, int> firstRootFrameOfUse() {
    std::map<int, int> first;
    std::function<void(int, int)> use = [&](int id, int frame) {
        if (first.count(id)) return;
        first[id] = frame;
        if (const rt::CharacterDef* def = movie().find(id))
            for (int inner : usedBy(*def)) use(inner, frame);
    };
    const rt::TimelineDef& root = movie().root;
    for (int f = 1; f <= root.frameCount(); ++f) {
        for (const rt::FrameTag& tag : root.frames[f - 1].tags)
            if (tag.op == rt::FrameTag::Op::Place) use(tag.character, f);
        for (int sound : root.frames[f - 1].sounds) use(sound, f);
    }
    return first;
}

TEST(MovieContent, EveryCharacterIsNeededAndFirstNeededOnItsFrame) {
    const std::map<int, int> first = firstRootFrameOfUse();
    for (const auto& [id, def] : movie().dictionary) EXPECT_TRUE(first.count(id)) << "unused character " << id;
    const std::map<int, int> expected{
        {1, 1},     {3, 1},     {4, 2},     {5, 2},     {20, 2},    {38, 2},    {40, 2},    {46, 2},
        {39, 6},    {42, 77},   {43, 100},  {44, 100},  {8, 138},   {11, 138},  {14, 138},  {18, 138},
        {47, 138},  {48, 138},  {52, 138},  {54, 138},  {55, 270},  {57, 270},  {58, 300},  {59, 301},
        {60, 301},  {66, 301},  {67, 301},  {68, 301},  {69, 302},  {75, 302},  {77, 302},  {136, 302},
        {149, 302}, {160, 302}, {164, 302}, {165, 302}, {176, 302}, {180, 302}, {184, 302}, {191, 303},
        {192, 303}, {193, 303}};
    for (const auto& [id, frame] : expected) {
        auto it = first.find(id);
        ASSERT_NE(it, first.end()) << id;
        EXPECT_EQ(it->second, frame) << "character " << id;
    }
}

TEST(MovieContent, TheSymbolClassesBindTheGameClassesOnTheFramesOfFirstUse) {
    struct Binding {
        int frame;
        int character;
        const char* name;
    };
    const std::vector<Binding> expected{{1, 0, "quintaro_fla.MainTimeline"},
                                        {138, 54, "quintaro_fla.S_22"},
                                        {302, 184, "quintaro_fla.S_52"},
                                        {302, 180, "quintaro_fla.S_51"},
                                        {302, 165, "quintaro_fla.sprite287_34"},
                                        {302, 136, "quintaro_fla.sprite498_35"}};
    ASSERT_EQ(movie().symbolClasses.size(), expected.size());
    const std::map<int, int> first = firstRootFrameOfUse();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const rt::SymbolClass& s = movie().symbolClasses[i];
        EXPECT_EQ(s.frame, expected[i].frame) << i;
        EXPECT_EQ(s.character, expected[i].character) << i;
        EXPECT_EQ(s.className, expected[i].name) << i;
        if (s.character != 0) {
            EXPECT_EQ(first.at(s.character), s.frame) << s.className;
        }
    }
}

TEST(MovieContent, FontsAndBitmapsAreTheOnesDescribed) {
    struct FontRow {
        int id;
        bool bold;
    };
    for (const FontRow& row : std::vector<FontRow>{{47, true}, {60, false}, {67, true}}) {
        const auto* font = movie().findAs<rt::FontDef>(row.id);
        ASSERT_NE(font, nullptr) << row.id;
        EXPECT_EQ(font->bold, row.bold) << row.id;
        EXPECT_FALSE(font->italic) << row.id;
        EXPECT_NE(content::findEmbeddedResource(font->file), nullptr) << font->file;
    }
    struct BitmapRow {
        int id, width, height;
        bool alpha;
    };
    const std::vector<BitmapRow> bitmaps{{1, 64, 64, true},      {4, 1206, 1718, false}, {69, 916, 1371, false},
                                         {149, 85, 143, true},   {152, 87, 135, true},   {156, 74, 153, true},
                                         {160, 98, 170, true}};
    for (const BitmapRow& row : bitmaps) {
        const auto* bitmap = movie().findAs<rt::BitmapDef>(row.id);
        ASSERT_NE(bitmap, nullptr) << row.id;
        EXPECT_EQ(bitmap->width, row.width) << row.id;
        EXPECT_EQ(bitmap->height, row.height) << row.id;
        EXPECT_EQ(bitmap->hasAlpha, row.alpha) << row.id;
    }
}

// --- labels and named instances -------------------------------------------------------------------

TEST(MovieContent, EveryFrameLabelOfEveryTimeline) {
    const std::map<int, std::map<std::string, int>> expected{
        {0, {{"transicion", 270}, {"inicio", 301}, {"jugar", 302}, {"final", 303}}},
        {165,
         {{"espera", 1}, {"correr", 5}, {"tiro", 24}, {"disparapelota", 31}, {"fuera", 46}, {"parado", 47},
          {"gol", 48}}},
        {136,
         {{"quieto", 1},
          {"moviendose", 2},
          {"movimiento", 14},
          {"finmovimiento", 40},
          {"paradaizqb", 41},
          {"paradaizqm", 48},
          {"fuera", 52},
          {"fuera2", 58},
          {"paradacenb", 61},
          {"paradacenm", 72},
          {"paradaderb", 84},
          {"paradaderm", 91}}}};
    std::map<int, std::map<std::string, int>> found;
    if (!movie().root.labels.empty()) found[0] = movie().root.labels;
    for (const auto& [id, def] : movie().dictionary)
        if (const auto* s = dynamic_cast<const rt::SpriteDef*>(def.get()); s && !s->timeline.labels.empty())
            found[id] = s->timeline.labels;
    EXPECT_EQ(found, expected);
    EXPECT_EQ(timeline(165).frameCount(), 48);
    EXPECT_EQ(timeline(136).frameCount(), 94);
}

TEST(MovieContent, EveryNamedInstanceWithItsFramesDepthPositionAndScale) {
    struct Row {
        int parent;
        const char* name;
        int character, depth, first, last;
        double x, y, sx, sy;
        bool cached;
        bool zeroBlur;
    };
    const std::vector<Row> expected{
        {0, "jugar", 66, 4, 301, 301, 253.95, 296.6, 1, 1, false, false},
        {0, "jugador", 165, 9, 302, 302, 75.45, 183.35, 1.1509, 0.7970, true, false},
        {0, "tirar", 168, 83, 302, 302, 55, 364, 1, 1, false, false},
        {0, "prepararse", 171, 86, 302, 302, 160, 364, 1, 1, false, false},
        {0, "reiniciar", 174, 89, 302, 302, 265, 364, 1, 1, false, false},
        {0, "iconopotencia", 180, 94, 302, 302, 22.55, 438.85, 0.8295, 1, false, false},
        {0, "iconoangulo", 184, 97, 302, 302, 134, 392.7, 0.7522, 1, false, false},
        {0, "caja_puntos", 185, 99, 302, 302, 181.1, 397, 0.8004, 1, false, false},
        {0, "caja_tiros", 187, 101, 302, 302, 180.9, 432.5, 0.7522, 1, false, false},
        {0, "nuevo", 191, 9, 303, 303, 160.95, 330, 1, 1, false, false},
        {0, "caja_puntos", 192, 94, 303, 303, 19.6, 226.6, 0.8004, 1, false, false},
        {165, "portero", 136, 1, 1, 48, 73.85, -55.9, 1, 1, true, false},
        {165, "ball", 138, 51, 1, 30, 74.65, 129.15, 0.8349, 1, true, true},
        {165, "pelota", 145, 51, 31, 48, 74.65, 129.15, 1, 1, true, true},
    };
    std::multiset<std::pair<int, std::string>> named;
    auto collect = [&](int id, const rt::TimelineDef& t) {
        for (const Span& s : spansOf(t))
            if (!s.name.empty()) named.insert({id, s.name});
    };
    collect(0, movie().root);
    for (const auto& [id, def] : movie().dictionary)
        if (const auto* s = dynamic_cast<const rt::SpriteDef*>(def.get())) collect(id, s->timeline);
    std::multiset<std::pair<int, std::string>> listed;
    for (const Row& row : expected) listed.insert({row.parent, row.name});
    EXPECT_EQ(named, listed) << "no other timeline names an instance";

    for (const Row& row : expected) {
        std::optional<Span> span;
        for (const Span& s : spansOf(timeline(row.parent)))
            if (s.name == row.name && s.character == row.character) span = s;
        ASSERT_TRUE(span) << row.name << " " << row.character;
        const rt::Matrix& m = span->placed.matrix;
        EXPECT_EQ(span->depth, row.depth) << row.name;
        EXPECT_EQ(span->first, row.first) << row.name;
        EXPECT_EQ(span->last, row.last) << row.name;
        EXPECT_NEAR(m.txPoints(), row.x, 0.026) << row.name;
        EXPECT_NEAR(m.tyPoints(), row.y, 0.026) << row.name;
        EXPECT_NEAR(scaleX(m), row.sx, 5e-4) << row.name;
        EXPECT_NEAR(scaleY(m), row.sy, 5e-4) << row.name;
        EXPECT_EQ(span->placed.cacheAsBitmap, row.cached) << row.name;
        if (row.zeroBlur) {
            ASSERT_EQ(span->placed.filters.size(), 1u) << row.name;
            EXPECT_EQ(span->placed.filters[0].kind, rt::Filter::Kind::Blur);
            EXPECT_EQ(span->placed.filters[0].blurX, 0);
            EXPECT_EQ(span->placed.filters[0].blurY, 0);
        }
    }
}

// --- screens --------------------------------------------------------------------------------------

// What a timeline shows on one frame: character by depth.
std::map<int, int> shownOn(const rt::TimelineDef& t, int frame) {
    std::map<int, int> shown;
    for (const Span& s : spansOf(t))
        if (s.first <= frame && frame <= s.last) shown[s.depth] = s.character;
    return shown;
}

TEST(MovieContent, TheRootShowsEachScreenOnItsFrames) {
    const rt::TimelineDef& root = movie().root;
    EXPECT_EQ(shownOn(root, 1), (std::map<int, int>{{1, 3}}));
    const std::map<int, int> logo{{1, 5},   {11, 43}, {14, 44}, {17, 45}, {20, 46}, {23, 20}, {26, 22},
                                  {29, 24}, {32, 26}, {35, 28}, {38, 30}, {41, 32}, {44, 34}, {47, 36},
                                  {50, 38}};
    EXPECT_EQ(shownOn(root, 120), logo);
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
    EXPECT_EQ(shownOn(root, 303),
              (std::map<int, int>{{2, 70}, {3, 75}, {7, 77}, {9, 191}, {92, 176}, {94, 192}, {95, 193}}));

    // Where the spinner, the tagline clip and the screens' fixed parts stand.
    struct At {
        int frame, depth;
        double x, y, sx, sy;
    };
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
    const rt::FrameDef& frame = movie().root.frames[302];
    std::set<int> removed, placed;
    std::map<int, rt::PlaceProps> moved;
    for (const rt::FrameTag& tag : frame.tags) {
        if (tag.op == rt::FrameTag::Op::Remove) removed.insert(tag.depth);
        if (tag.op == rt::FrameTag::Op::Place) placed.insert(tag.depth);
        if (tag.op == rt::FrameTag::Op::Move) moved[tag.depth] = tag.props;
    }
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
            if (r.character != row.shape || !(r.states & row.state)) continue;
            found = true;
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
    ASSERT_EQ(expected.size(), 22u) << "every text field of the movie";
    for (const Row& row : expected) {
        const auto* field = movie().findAs<rt::TextFieldDef>(row.id);
        ASSERT_NE(field, nullptr) << row.id;
        const rt::TextFormat& f = field->format;
        EXPECT_EQ(f.font, row.font) << row.id;
        EXPECT_EQ(f.size, row.size) << row.id;
        EXPECT_EQ(f.color, rgb(row.colour)) << row.id;
        EXPECT_EQ(f.align, row.align) << row.id;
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
    EXPECT_EQ(std::count(credits->text.begin(), credits->text.end(), '\n'), 1) << "two centred lines";
    EXPECT_FALSE(movie().findAs<rt::TextFieldDef>(68)->text.empty());
    const std::string& board = movie().findAs<rt::TextFieldDef>(72)->text;
    EXPECT_FALSE(board.empty());
    EXPECT_EQ(movie().findAs<rt::TextFieldDef>(73)->text, board);
    EXPECT_EQ(movie().findAs<rt::TextFieldDef>(74)->text, board);
    for (char c : board) EXPECT_FALSE(c >= 'a' && c <= 'z') << "the board caption is in capitals";

    // The tagline: one line in the display face, magenta and its light grey shine, 214.75 wide.
    for (auto [id, colour] : {std::pair{48, 0xa13258u}, std::pair{52, 0xccccccu}}) {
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
    auto collect = [&](int id, const rt::TimelineDef& t) {
        for (int f = 1; f <= t.frameCount(); ++f)
            for (int sound : t.frames[f - 1].sounds) starts.insert({id, f, sound});
    };
    collect(0, movie().root);
    for (const auto& [id, def] : movie().dictionary)
        if (const auto* s = dynamic_cast<const rt::SpriteDef*>(def.get())) collect(id, s->timeline);
    EXPECT_EQ(starts, (std::set<std::tuple<int, int, int>>{{0, 6, 39}, {0, 77, 42}, {165, 48, 164}}));
}

// --- clips of the intro and the board -------------------------------------------------------------

TEST(MovieContent, TheSpinnerTurnsFifteenDegreesAFrameAndTheTrianglesSwapTheirLightParts) {
    ASSERT_EQ(timeline(3).frameCount(), 25);
    // Frame by frame the cog's matrix, read back from the tags as the player applies them.
    rt::Matrix m;
    for (int f = 1; f <= 25; ++f) {
        for (const rt::FrameTag& tag : timeline(3).frames[f - 1].tags)
            if (tag.op != rt::FrameTag::Op::Remove) m = tag.props.matrix;
        const double turn = (15.0 * (f - 1)) * std::acos(-1.0) / 180.0;
        EXPECT_NEAR(m.a, std::cos(turn), 1e-3) << f;
        EXPECT_NEAR(m.b, std::sin(turn), 1e-3) << f;
    }

    // The light part of each triangle by frame, as the fill colour of the drawing shown.
    auto lightOn = [](int clip, int frame) {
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
    for (const Row& row : std::vector<Row>{{11, 1, bright},  {11, 24, bright}, {11, 25, pale},   {11, 100, pale},
                                           {14, 24, pale},   {14, 25, bright}, {14, 49, bright}, {14, 50, pale},
                                           {8, 49, pale},    {8, 50, bright},  {8, 74, bright},  {8, 75, pale},
                                           {18, 74, pale},   {18, 75, bright}, {18, 99, bright}, {18, 100, full}}) {
        EXPECT_EQ(lightOn(row.clip, row.frame), row.light) << "clip " << row.clip << " frame " << row.frame;
    }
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
    auto maskAt = std::find_if(spans.begin(), spans.end(), [](const Span& s) { return s.depth == 1; });
    ASSERT_NE(maskAt, spans.end());
    const Span& mask = *maskAt;
    EXPECT_EQ(mask.first, 1);
    EXPECT_EQ(mask.last, 400);
    EXPECT_EQ(mask.character, 71);
    EXPECT_EQ(mask.placed.clipDepth, 3);
    rt::Rect window = mask.placed.matrix.apply(movie().findAs<rt::ShapeDef>(71)->graphics.bounds);
    EXPECT_NEAR(window.xMin, -196, 0.05);
    EXPECT_NEAR(window.xMax, 196, 0.05);
    EXPECT_NEAR(window.yMin, -18, 0.05);
    EXPECT_NEAR(window.yMax, 18, 0.05);

    // The caption's box: its left edge and which text shows, frame by frame.
    std::vector<double> left(401);
    std::vector<int> text(401);
    rt::Matrix m;
    int character = 0;
    for (int f = 1; f <= 400; ++f) {
        for (const rt::FrameTag& tag : board.frames[f - 1].tags) {
            if (tag.depth != 2 || tag.op == rt::FrameTag::Op::Remove) continue;
            m = tag.props.matrix;
            if (tag.op == rt::FrameTag::Op::Place) character = tag.character;
        }
        const auto* field = movie().findAs<rt::TextFieldDef>(character);
        ASSERT_NE(field, nullptr) << f;
        left[f] = m.txPoints() + field->bounds.xMin;
        text[f] = character;
    }
    EXPECT_NEAR(left[1], 198.05, 0.05);
    EXPECT_NEAR(left[150], -229.6, 0.05);
    EXPECT_NEAR(left[400], -658.95, 0.05);
    for (int f = 2; f <= 150; ++f) EXPECT_NEAR(left[f - 1] - left[f], 2.87, 0.06) << f;
    for (int f = 151; f <= 250; ++f) EXPECT_NEAR(left[f], -232.45, 0.026) << f;
    for (int f = 252; f <= 400; ++f) EXPECT_NEAR(left[f - 1] - left[f], 2.87, 0.06) << f;
    for (int f = 1; f <= 400; ++f) {
        const int expected = f >= 176 && f <= 200 ? 73 : f >= 226 && f <= 250 ? 74 : 72;
        EXPECT_EQ(text[f], expected) << f;
    }
}

// --- what the screens look like -------------------------------------------------------------------

// The real movie and classes on a virtual clock, drawn by the renderer.
class MovieRender : public ::testing::Test {
protected:
    void SetUp() override {
        game::registerClasses(classes_);
        player_ = std::make_unique<rt::Player>(movie(), classes_, random_, sounds_);
        player_->setErrorReporter([](const std::string& m) { ADD_FAILURE() << m; });
        player_->start();
    }

    game::MainTimeline& root() { return static_cast<game::MainTimeline&>(*player_->root()); }

    void toPlayScreen() {
        player_->advanceFrames(301);
        ASSERT_EQ(root().currentFrame(), 301);
        rt::SimpleButton* jugar = root().jugar.get();
        ASSERT_NE(jugar, nullptr);
        rt::Point at = jugar->concatenatedMatrix().apply(rt::Point{0, 0});
        player_->pointerDown(at);
        player_->pointerUp(at);
        ASSERT_EQ(root().currentFrame(), 302);
    }

    void draw() {
        surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 320 * kScale, 480 * kScale));
        renderer_.draw(player_->stage(), movie(), surface_.get(), kScale);
        cairo_surface_flush(surface_.get());
    }

    struct Rgb {
        int r, g, b;
    };
    // The colour under a stage point.
    Rgb at(double x, double y) const {
        cairo_surface_t* s = surface_.get();
        const unsigned char* row =
            cairo_image_surface_get_data(s) + std::size_t(y * kScale) * cairo_image_surface_get_stride(s);
        std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[int(x * kScale)];
        return {int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)};
    }
    // How many pixels inside a box of stage points are not white.
    int inked(rt::Rect box) const {
        int count = 0;
        for (double y = box.yMin; y < box.yMax; y += 1.0 / kScale)
            for (double x = box.xMin; x < box.xMax; x += 1.0 / kScale) {
                Rgb c = at(x, y);
                if (c.r < 245 || c.g < 245 || c.b < 245) ++count;
            }
        return count;
    }

    static constexpr int kScale = 2;
    rt::ClassRegistry classes_;
    rt::SeededRandom random_{1};
    rt::SilentSoundOutput sounds_;
    std::unique_ptr<rt::Player> player_;
    render::Renderer renderer_;
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
};

TEST_F(MovieRender, TheLoadingScreenIsWhiteWithTheCogNearTheBottomRight) {
    ASSERT_EQ(root().currentFrame(), 1);
    draw();
    const rt::Rect cog{250.95, 408.95, 314.95, 472.95};
    EXPECT_GT(inked(cog), int(0.25 * 64 * 64 * kScale * kScale)) << "the cog";
    EXPECT_EQ(inked({0, 0, 320, 400}), 0) << "white above the cog";
    EXPECT_EQ(inked({0, 400, 245, 480}), 0) << "white left of the cog";
}

TEST_F(MovieRender, TheStartScreenIsLimeWithABlackRunner) {
    player_->advanceFrames(301);
    ASSERT_EQ(root().currentFrame(), 301);
    draw();
    for (rt::Point p : {rt::Point{12, 100}, rt::Point{300, 200}, rt::Point{300, 380}, rt::Point{20, 470}}) {
        Rgb c = at(p.x, p.y);
        EXPECT_NEAR(c.r, 0x9b, 2) << p.x << ", " << p.y;
        EXPECT_NEAR(c.g, 0xc4, 2) << p.x << ", " << p.y;
        EXPECT_NEAR(c.b, 0x45, 2) << p.x << ", " << p.y;
    }
    Rgb body = at(148, 206);
    EXPECT_LT(body.r + body.g + body.b, 10) << "the runner's body";
}

TEST_F(MovieRender, ThePlayScreenShowsTheRedBoardAndTheGreenPitch) {
    toPlayScreen();
    draw();
    for (rt::Point p : {rt::Point{30, 122}, rt::Point{300, 122}}) {
        Rgb c = at(p.x, p.y);
        EXPECT_GT(c.r, 120) << "board at " << p.x << ", " << p.y;
        EXPECT_GT(c.r, 2 * c.g) << "board at " << p.x << ", " << p.y;
        EXPECT_GT(c.r, 2 * c.b) << "board at " << p.x << ", " << p.y;
    }
    for (rt::Point p : {rt::Point{20, 300}, rt::Point{300, 250}, rt::Point{290, 340}}) {
        Rgb c = at(p.x, p.y);
        EXPECT_GT(c.g, 80) << "pitch at " << p.x << ", " << p.y;
        EXPECT_GT(c.g, c.r + 20) << "pitch at " << p.x << ", " << p.y;
        EXPECT_GT(c.g, c.b + 20) << "pitch at " << p.x << ", " << p.y;
    }
}

TEST_F(MovieRender, ThePowerBarIsBlueThenYellowThenRed) {
    toPlayScreen();
    ASSERT_TRUE(root().iconopotencia);
    struct Row {
        int frame;
        Rgb colour;
    };
    for (const Row& row : std::vector<Row>{{1, {0, 0, 255}}, {45, {255, 255, 0}}, {100, {255, 0, 0}}}) {
        root().iconopotencia->gotoAndStop(row.frame);
        draw();
        Rgb c = at(23.3, 447.85);
        EXPECT_NEAR(c.r, row.colour.r, 8) << "frame " << row.frame;
        EXPECT_NEAR(c.g, row.colour.g, 8) << "frame " << row.frame;
        EXPECT_NEAR(c.b, row.colour.b, 8) << "frame " << row.frame;
    }
}

}  // namespace
