/*
 * Checks the shipped movie as loaded data, without playing it, against hand-kept tables. It covers
 * the dictionary's ids and kinds, the stage header, the root frame that first needs each
 * character, the symbol-class bindings, fonts, bitmaps, frame labels and named instances. usedBy
 * lists one character's direct dependencies. firstRootFrameOfUse walks those dependencies from
 * each root frame in order, so a character takes the frame of whatever first brings it in; two
 * tests share that walk.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/EmbeddedResources.h"
#include "tests/MovieTables.h"

// The shipped movie against the tables it was built from: its dictionary, its frame labels and its
// named instances. Its screens, texts and sounds are in MovieScreensTest.cpp, what the renderer makes
// of them in MovieRenderTest.cpp.

namespace {

using rt::CharacterKind;
using namespace movie_tables;

// --- the dictionary -------------------------------------------------------------------------------

TEST(MovieContent, TheDictionaryHoldsCharactersOneTo193ByKind) {
    // The counts add up to 193. With 193 distinct keys running from 1 to 193, the ids must be
    // exactly 1 to 193 with no gaps.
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

    // The header: stage size, frame rate, version, byte size, scene name and the 303 root frames,
    // which is also the last root frame in the tables below.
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
    // Direct dependencies only, possibly repeated: bitmap fills of a shape and of both ends of a
    // morph, every character a sprite's Place tags name and every sound its frames start, each
    // button record's character, and the fonts of text. Move and Remove tags are not read.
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
    // The count check keeps the earliest frame. It also stops recursion at a character already
    // seen, so shared or cyclic references end. An id that find does not resolve is still
    // recorded, with nothing beneath it.
    std::function<void(int, int)> use = [&](int id, int frame) {
        if (first.count(id)) return;
        first[id] = frame;
        if (const rt::CharacterDef* def = movie().find(id))
            for (int inner : usedBy(*def)) use(inner, frame);
    };
    const rt::TimelineDef& root = movie().root;
    // Root frames are numbered from 1 but stored from 0. They are walked in order so the first
    // frame to reach an id wins, and within one frame placed characters are walked before sounds.
    for (int f = 1; f <= root.frameCount(); ++f) {
        for (const rt::FrameTag& tag : root.frames[f - 1].tags)
            if (tag.op == rt::FrameTag::Op::Place) use(tag.character, f);
        for (int sound : root.frames[f - 1].sounds) use(sound, f);
    }
    return first;
}

TEST(MovieContent, EveryCharacterIsNeededAndFirstNeededOnItsFrame) {
    const std::map<int, int> first = firstRootFrameOfUse();
    // Every dictionary id must be reachable from some root frame. The table below then pins only a
    // subset of ids to their frames.
    for (const auto& [id, def] : movie().dictionary) EXPECT_TRUE(first.count(id)) << "unused character " << id;
    // Nested characters take the outer frame: font 47 sits at 138 together with the static texts
    // 48 and 52 that use it.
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
    // Rows are compared by index, so the order of the declarations matters too. Character 0 stands
    // for the root timeline.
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
        // The root is not a dictionary entry, so only sprite bindings are checked against the
        // walk: each class must be declared on the very frame its sprite is first needed.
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
        // Each font's file name must resolve among the embedded resources.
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
    // Keyed by timeline id, with 0 for the root. found holds only timelines that have labels, so
    // equality also proves that no other sprite has any.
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
    // The last labels fall within these counts: gol on frame 48 of 48, paradaderm on frame 91 of
    // 94.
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
    // A multiset of (timeline, name) pairs, so the root's two caja_puntos instances, characters
    // 185 and 192, count twice. Equality means the table neither misses a named instance nor lists
    // an extra one.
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
        // Rows are matched on name and character because a name can repeat. If several spans
        // match, the last one is kept.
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
        // The blur must be the only filter, with 0 on both axes.
        if (row.zeroBlur) {
            ASSERT_EQ(span->placed.filters.size(), 1u) << row.name;
            EXPECT_EQ(span->placed.filters[0].kind, rt::Filter::Kind::Blur);
            EXPECT_EQ(span->placed.filters[0].blurX, 0);
            EXPECT_EQ(span->placed.filters[0].blurY, 0);
        }
    }
}

}  // namespace
