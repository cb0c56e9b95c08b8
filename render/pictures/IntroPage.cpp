// The intro's backdrop: a pale grey printed page, a headline across the top and three columns of
// text beneath it, all in faint greys so that the logo drawn over it stands out. The letters are
// our own little stroke alphabet, set into random words.
//
// A page holds some three thousand letters, and stroking them one by one would take cairo far too
// long for the intro's second frame: each letter is stroked once per type size into a small mask,
// and the masks are then laid onto the page's pixels.

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

#include "render/pictures/Drawing.h"

namespace render::pictures {

namespace {

constexpr double kWidth = 1206;
constexpr double kHeight = 1718;
constexpr double kMargin = 72;  // the stage shows the page from x 30 on: the text starts well inside
constexpr double kGutter = 40;
constexpr int kColumns = 3;
constexpr std::uint64_t kSeed = 0x5eed'0004;
constexpr double kRadians = std::numbers::pi / 180;

// --- the alphabet: strokes in units of the x-height, y down from its top (baseline at 1) ---------

struct Mark {
    bool arc;
    double a, b, c, d,
        e;  // a segment from (a, b) to (c, d), or an arc about (a, b) of radius c from d to e degrees
};
constexpr Mark seg(double x0, double y0, double x1, double y1) { return {false, x0, y0, x1, y1, 0}; }
constexpr Mark arc(double cx, double cy, double r, double from, double to) {
    return {true, cx, cy, r, from, to};
}

struct Glyph {
    double advance;
    std::array<Mark, 5> marks;
    int count;
};

constexpr double kAsc = -0.75;  // top of the tall letters
constexpr double kDesc = 1.7;   // foot of the descenders

constexpr std::array kLetters = {
    Glyph{1.0, {arc(0.5, 0.5, 0.45, 0, 360)}, 1},                                                 // o
    Glyph{1.0, {arc(0.45, 0.5, 0.42, 0, 360), seg(0.9, 0.05, 0.9, 1)}, 2},                        // a
    Glyph{1.0, {seg(0.08, 0.5, 0.92, 0.5), arc(0.5, 0.5, 0.42, 40, 360)}, 2},                     // e
    Glyph{1.0, {seg(0.1, 0, 0.1, 1), arc(0.5, 0.45, 0.4, 180, 360), seg(0.9, 0.45, 0.9, 1)}, 3},  // n
    Glyph{0.35, {seg(0.15, 0.05, 0.15, 1), seg(0.15, -0.4, 0.15, -0.3)}, 2},                      // i
    Glyph{0.7, {seg(0.1, 0, 0.1, 1), arc(0.5, 0.45, 0.4, 180, 290)}, 2},                          // r
    Glyph{0.8, {arc(0.4, 0.28, 0.27, 90, 340), arc(0.4, 0.73, 0.27, -90, 160)}, 2},               // s
    Glyph{0.6, {seg(0.25, -0.5, 0.25, 1), seg(0, 0.05, 0.55, 0.05)}, 2},                          // t
    Glyph{0.35, {seg(0.15, kAsc, 0.15, 1)}, 1},                                                   // l
    Glyph{1.0, {arc(0.45, 0.5, 0.42, 0, 360), seg(0.9, kAsc, 0.9, 1)}, 2},                        // d
    Glyph{1.0, {arc(0.5, 0.5, 0.42, 45, 315)}, 1},                                                // c
    Glyph{1.0, {seg(0.1, 0, 0.1, 0.55), arc(0.5, 0.55, 0.4, 0, 180), seg(0.9, 0, 0.9, 1)}, 3},    // u
    Glyph{1.5,
          {seg(0.1, 0, 0.1, 1), arc(0.4, 0.4, 0.3, 180, 360), seg(0.7, 0.4, 0.7, 1),
           arc(1.0, 0.4, 0.3, 180, 360), seg(1.3, 0.4, 1.3, 1)},
          5},                                                                                          // m
    Glyph{1.0, {seg(0.1, 0, 0.1, kDesc), arc(0.55, 0.5, 0.42, 0, 360)}, 2},                            // p
    Glyph{1.0, {seg(0.1, kAsc, 0.1, 1), arc(0.55, 0.5, 0.42, 0, 360)}, 2},                             // b
    Glyph{1.0, {seg(0.1, kAsc, 0.1, 1), arc(0.5, 0.45, 0.4, 180, 360), seg(0.9, 0.45, 0.9, 1)}, 3},    // h
    Glyph{0.95, {seg(0, 0, 0.45, 1), seg(0.45, 1, 0.9, 0)}, 2},                                        // v
    Glyph{0.95, {seg(0, 0, 0.45, 1), seg(0.9, 0, 0.3, kDesc)}, 2},                                     // y
    Glyph{1.0, {arc(0.45, 0.5, 0.42, 0, 360), seg(0.9, 0, 0.9, 1.3), arc(0.5, 1.3, 0.4, 0, 160)}, 3},  // g
    Glyph{0.9, {seg(0.1, kAsc, 0.1, 1), seg(0.8, 0, 0.1, 0.6), seg(0.35, 0.4, 0.85, 1)}, 3},           // k
    Glyph{0.9, {seg(0, 0, 0.85, 1), seg(0.85, 0, 0, 1)}, 2},                                           // x
    Glyph{
        0.65, {arc(0.55, -0.4, 0.3, 180, 300), seg(0.25, -0.4, 0.25, 1), seg(0, 0.05, 0.55, 0.05)}, 3},  // f
};
// How often each letter above turns up, roughly as in running text.
constexpr std::array<int, kLetters.size()> kFrequency = {9, 11, 12, 7, 7, 7, 7, 5, 5, 5, 4,
                                                         4, 3,  3,  2, 2, 2, 2, 2, 1, 1, 1};

constexpr std::array kCapitals = {
    Glyph{1.1, {seg(0, 1, 0.5, kAsc), seg(0.5, kAsc, 1, 1), seg(0.2, 0.45, 0.8, 0.45)}, 3},  // A
    Glyph{0.9,
          {seg(0.1, kAsc, 0.1, 1), seg(0.1, kAsc, 0.85, kAsc), seg(0.1, 0.1, 0.7, 0.1), seg(0.1, 1, 0.85, 1)},
          4},                                                                            // E
    Glyph{1.0, {seg(0.5, kAsc, 0.5, 1), seg(0, kAsc, 1, kAsc)}, 2},                      // T
    Glyph{1.1, {seg(0.1, kAsc, 0.1, 1), seg(1, kAsc, 1, 1), seg(0.1, 0.1, 1, 0.1)}, 3},  // H
    Glyph{0.85, {seg(0.1, kAsc, 0.1, 1), seg(0.1, 1, 0.8, 1)}, 2},                       // L
    Glyph{1.3,
          {seg(0.1, 1, 0.1, kAsc), seg(0.1, kAsc, 0.65, 0.6), seg(0.65, 0.6, 1.2, kAsc),
           seg(1.2, kAsc, 1.2, 1)},
          4},  // M
};
constexpr Glyph kFullStop{0.4, {seg(0.12, 0.92, 0.12, 1)}, 1};

// --- setting words into lines --------------------------------------------------------------------

// A type size: the x-height in pixels and the width of the pen's stroke.
struct Type {
    double size;
    double stroke;
    bool operator<(const Type& o) const { return size < o.size || (size == o.size && stroke < o.stroke); }
};
constexpr Type kHeadline{34, 5.5};
constexpr Type kSubhead{18, 3};
constexpr Type kColumnHead{16, 3};
constexpr Type kBody{10, 1.9};

// The inks, all close to the paper's grey.
constexpr std::uint32_t kHeadlineInk = 0xc3c3c3;
constexpr std::uint32_t kSubheadInk = 0xc9c9c9;
constexpr std::uint32_t kRuleInk = 0xcdcdcd;
constexpr std::array<std::uint32_t, 3> kBodyInks = {0xd8d8d8, 0xd2d2d2, 0xcccccc};

struct Placed {
    const Glyph* glyph;
    double x, y;  // top left of the x-height
    Type type;
    std::uint32_t ink;
};

struct Setter {
    Dice dice{kSeed};
    std::vector<Placed> letters;
    int frequencyTotal = [] {
        int total = 0;
        for (int f : kFrequency) total += f;
        return total;
    }();

    const Glyph* letter() {
        int pick = dice.below(frequencyTotal);
        for (std::size_t i = 0; i < kLetters.size(); ++i)
            if ((pick -= kFrequency[i]) < 0) return &kLetters[i];
        return &kLetters[0];
    }

    std::vector<const Glyph*> word(bool capital) {
        const int length = 1 + dice.below(4) + dice.below(5);
        std::vector<const Glyph*> w;
        for (int i = 0; i < length; ++i)
            w.push_back(i == 0 && capital ? &kCapitals[dice.below(int(kCapitals.size()))] : letter());
        if (dice.chance(0.12)) w.push_back(&kFullStop);
        return w;
    }

    static double tracking(const Type& t) { return 0.32 * t.size; }

    static double widthOf(const std::vector<const Glyph*>& w, const Type& t) {
        double width = 0;
        for (const Glyph* g : w) width += g->advance * t.size + tracking(t);
        return width - tracking(t);
    }

    // Words from `left` + `indent` up to `left` + `fill` of the width on the line whose x-height starts
    // at y (a paragraph's last line stops short). A word after a full stop starts with a capital.
    void line(double left, double right, double y, const Type& t, std::uint32_t ink, bool capital,
              double indent, double fill) {
        double x = left + indent;
        const double end = left + (right - left) * fill;
        for (;;) {
            const std::vector<const Glyph*> w = word(capital);
            if (x + widthOf(w, t) > end) return;
            for (const Glyph* g : w) {
                letters.push_back({g, x, y, t, ink});
                x += g->advance * t.size + tracking(t);
            }
            capital = w.back() == &kFullStop;
            x += 0.6 * t.size;
        }
    }

    void headline() {
        line(kMargin, kWidth - kMargin, 70, kHeadline, kHeadlineInk, true, 0, 1);
        line(kMargin + 120, kWidth - kMargin - 120, 150, kSubhead, kSubheadInk, true, 0, 1);
    }

    // Paragraphs of three to ten lines, each in one of the body inks, now and then under a subhead.
    void column(double left, double right, double top) {
        constexpr double step = 25, bottom = kHeight - 70;
        double y = top;
        while (y < bottom) {
            if (dice.chance(0.18)) {
                line(left, right, y + 6, kColumnHead, kSubheadInk, true, 0, dice.between(0.5, 0.9));
                y += 2 * step;
            }
            const std::uint32_t ink = kBodyInks[dice.below(int(kBodyInks.size()))];
            const int lines = 3 + dice.below(8);
            for (int i = 0; i < lines && y < bottom; ++i, y += step) {
                const double fill = i == lines - 1 ? dice.between(0.3, 0.8) : 1;
                line(left, right, y, kBody, ink, i == 0, i == 0 ? 2 * kBody.size : 0, fill);
            }
            y += step / 2;
        }
    }
};

// --- letters as masks ----------------------------------------------------------------------------

void strokeMarks(cairo_t* cr, const Glyph& g, const Type& t) {
    cairo_set_line_width(cr, t.stroke);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = 0; i < g.count; ++i) {
        const Mark& m = g.marks[i];
        cairo_new_sub_path(cr);
        if (m.arc) {
            cairo_arc(cr, m.a * t.size, m.b * t.size, m.c * t.size, m.d * kRadians, m.e * kRadians);
        } else {
            cairo_move_to(cr, m.a * t.size, m.b * t.size);
            cairo_line_to(cr, m.c * t.size, m.d * t.size);
        }
    }
    cairo_stroke(cr);
}

// One letter at one type size, its origin at the top left of the x-height.
Mask letterMask(const Glyph& g, const Type& t) {
    const int pad = int(std::ceil(t.stroke)) + 1;
    const int originY = pad + int(std::ceil(-kAsc * t.size));
    const int width = int(std::ceil(g.advance * t.size)) + 2 * pad;
    const int height = originY + int(std::ceil(kDesc * t.size)) + pad;
    return makeMask(width, height, pad, originY, [&](cairo_t* cr) { strokeMarks(cr, g, t); });
}

void setLetters(cairo_surface_t* page, const std::vector<Placed>& letters, double scaleX, double scaleY) {
    std::map<std::pair<const Glyph*, Type>, Mask> masks;
    cairo_surface_flush(page);
    for (const Placed& p : letters) {
        auto it = masks.find({p.glyph, p.type});
        if (it == masks.end())
            it = masks.emplace(std::pair{p.glyph, p.type}, letterMask(*p.glyph, p.type)).first;
        layMask(page, it->second, int(std::lround(p.x * scaleX)), int(std::lround(p.y * scaleY)), p.ink);
    }
    cairo_surface_mark_dirty(page);
}

// --- the page ------------------------------------------------------------------------------------

void paper(cairo_t* cr) {
    PatternPtr p(cairo_pattern_create_linear(0, 0, 0, kHeight));
    addStop(p.get(), 0, 0xf0f0f0);
    addStop(p.get(), 1, 0xe6e6e6);
    cairo_set_source(cr, p.get());
    cairo_paint(cr);
}

double columnWidth() { return (kWidth - 2 * kMargin - (kColumns - 1) * kGutter) / kColumns; }

void rules(cairo_t* cr, double y) {
    setRgb(cr, kRuleInk);
    cairo_rectangle(cr, kMargin, y, kWidth - 2 * kMargin, 3);
    for (int c = 1; c < kColumns; ++c)
        cairo_rectangle(cr, kMargin + c * (columnWidth() + kGutter) - kGutter / 2, y + 30, 1.5,
                        kHeight - y - 110);
    cairo_fill(cr);
}

}  // namespace

SurfacePtr drawIntroPage(int width, int height) {
    Canvas c = makeCanvas(width, height, kWidth, kHeight);
    paper(c.cr.get());
    constexpr double top = 215;
    rules(c.cr.get(), top - 20);
    Setter s;
    s.headline();
    for (int i = 0; i < kColumns; ++i) {
        const double left = kMargin + i * (columnWidth() + kGutter);
        s.column(left, left + columnWidth(), top + 15);
    }
    // Letters keep their design size: a page drawn larger or smaller only spaces them out or in.
    setLetters(c.surface.get(), s.letters, width / kWidth, height / kHeight);
    return std::move(c.surface);
}

}  // namespace render::pictures
