// What the renderer draws of text fields and static text: where lines, baselines and glyphs land.

#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "render/TextLayout.h"
#include "runtime/TextField.h"
#include "tests/RenderProbe.h"

namespace {

using namespace render_probe;

// --- text -----------------------------------------------------------------------------------------

struct FieldCase {
    const char* what;
    const char* text;
    rt::TextAlign align = rt::TextAlign::Left;
    bool wordWrap = false;
    rt::GridFit gridFit = rt::GridFit::Subpixel;
    double nudge = 0;  // points right and down from the field's usual place
};

// A 20-point black field in a 160 × 60 box at (40, 100), in the font's fallback face.
Probe& fieldProbe(std::unique_ptr<Probe>& holder, const FieldCase& c,
                  std::optional<rt::FontLayout> layout = std::nullopt) {
    Scene s;
    rt::FontDef& font = s.add<rt::FontDef>(1);
    font.name = "Sans";
    font.layout = layout;
    rt::TextFieldDef& field = s.add<rt::TextFieldDef>(2);
    field.bounds = {0, 0, 160, 60};
    field.format.font = 1;
    field.format.size = 20;
    field.format.color = kBlack;
    field.format.align = c.align;
    field.wordWrap = c.wordWrap;
    field.multiline = true;
    field.text = c.text;
    field.gridFit = c.gridFit;
    s.place(1, 2, at(40 + c.nudge, 100 + c.nudge), "field");
    holder = std::make_unique<Probe>(s);
    return *holder;
}

constexpr rt::Rect kBox{40, 100, 200, 160};

TEST(RenderTest, ATextFieldInksInsideItsBoxOnly) {
    std::unique_ptr<Probe> holder;
    // Far too long for the box: what does not fit is cut at the box's edges.
    Probe& probe = fieldProbe(holder, {"long", "WWWWWWWWWWWWWWWW\nWWWWWWWWWWWWWWWW\nWWWWWWWWWWWWWWWW"});
    for (double scale : kScales) {
        SCOPED_TRACE(scale);
        probe.render(scale);
        EXPECT_GT(probe.ink(kBox), 0);
        EXPECT_EQ(probe.ink({0, 0, 320, kBox.yMin}), 0);
        EXPECT_EQ(probe.ink({0, kBox.yMax, 320, 480}), 0);
        EXPECT_EQ(probe.ink({0, 0, kBox.xMin, 480}), 0);
        EXPECT_EQ(probe.ink({kBox.xMax, 0, 320, 480}), 0);
    }
}

TEST(RenderTest, TextFieldLinesAlignAndWrapInTheBox) {
    struct Case {
        FieldCase field;
        std::vector<rt::Rect> inked;
        std::vector<rt::Rect> blank;
    };
    const double mid = (kBox.xMin + kBox.xMax) / 2;
    const rt::Rect firstLine{kBox.xMin, kBox.yMin, kBox.xMax, kBox.yMin + 26};
    const rt::Rect secondLine{kBox.xMin, kBox.yMin + 28, kBox.xMax, kBox.yMax};
    const Case cases[] = {
        {{"left", "Hi"}, {{kBox.xMin, kBox.yMin, mid, kBox.yMax}}, {{mid, kBox.yMin, kBox.xMax, kBox.yMax}}},
        {{"right", "Hi", rt::TextAlign::Right},
         {{mid, kBox.yMin, kBox.xMax, kBox.yMax}},
         {{kBox.xMin, kBox.yMin, mid, kBox.yMax}}},
        {{"centre", "Hi", rt::TextAlign::Center},
         {{mid - 20, kBox.yMin, mid + 20, kBox.yMax}},
         {{kBox.xMin, kBox.yMin, mid - 20, kBox.yMax}, {mid + 20, kBox.yMin, kBox.xMax, kBox.yMax}}},
        {{"one line", "Hi"}, {firstLine}, {secondLine}},
        {{"new paragraph", "Hi\nHo"}, {firstLine, secondLine}, {}},
        {{"wrapped", "ab cd ef gh ij kl mn op", rt::TextAlign::Left, true}, {firstLine, secondLine}, {}},
        {{"unwrapped", "ab cd ef gh ij kl mn op"}, {firstLine}, {secondLine}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.what);
        std::unique_ptr<Probe> holder;
        Probe& probe = fieldProbe(holder, c.field);
        for (double scale : {1.0, 2.0}) {
            SCOPED_TRACE(scale);
            probe.render(scale);
            for (const rt::Rect& r : c.inked) EXPECT_GT(probe.ink(r), 0);
            for (const rt::Rect& r : c.blank) EXPECT_EQ(probe.ink(r), 0);
        }
    }
}

// The first baseline sits the ascent below the top of the text area (the box less its gutter): a
// capital's foot is there. The ascent is the font file's, or the font's own layout where it has one.
TEST(RenderTest, TheFirstBaselineIsTheAscentBelowTheTextAreaTop) {
    cairo_font_face_t* face =
        cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, 20, 20);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_scaled_font_t* font = cairo_scaled_font_create(face, &size, &identity, options);
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(font, &extents);
    cairo_scaled_font_destroy(font);
    cairo_font_options_destroy(options);
    cairo_font_face_destroy(face);

    struct Case {
        const char* what;
        std::optional<rt::FontLayout> layout;
        double ascent;  // points
    };
    const Case cases[] = {
        {"the file's ascent", std::nullopt, extents.ascent},
        {"the font's own layout", rt::FontLayout{1.5, 0.2, 0}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Probe> holder;
        Probe& probe = fieldProbe(holder, {"capital", "H"}, c.layout);
        for (double scale : {1.0, 2.0}) {
            probe.render(scale);
            EXPECT_NEAR(probe.lowestInk(kBox), kBox.yMin + render::kFieldGutter + c.ascent, 1.5)
                << "scale " << scale;
        }
    }
}

// Lines step by the font's ascent + descent + leading plus the field's leading.
TEST(RenderTest, LinesStepByTheFontsLayoutAndTheFieldsLeading) {
    std::unique_ptr<Probe> holder;
    // 20 points × (1 + 0.25 + 0.25) + 2 = 32 points from one baseline to the next.
    Probe& probe = fieldProbe(holder, {"two lines", "H\nH"}, rt::FontLayout{1, 0.25, 0.25});
    for (double scale : {1.0, 2.0}) {
        probe.render(scale);
        const double firstBaseline = kBox.yMin + render::kFieldGutter + 20;
        EXPECT_NEAR(probe.lowestInk({kBox.xMin, kBox.yMin, kBox.xMax, firstBaseline + 5}), firstBaseline, 1.5)
            << "scale " << scale;
        EXPECT_NEAR(probe.lowestInk(kBox), firstBaseline + 32, 1.5) << "scale " << scale;
    }
}

// A grid-fitted field puts its glyphs on whole pixels wherever the field stands, so its ink moves by
// whole pixels only; a sub-pixel field's ink follows the field by fractions of a pixel.
TEST(RenderTest, GridFittedFieldsLandOnWholePixelsAndSubpixelOnesFollowFractions) {
    const rt::Rect around{kBox.xMin - 2, kBox.yMin - 2, kBox.xMax + 2, kBox.yMax + 2};
    for (rt::GridFit fit : {rt::GridFit::Pixel, rt::GridFit::Subpixel}) {
        const bool pixel = fit == rt::GridFit::Pixel;
        SCOPED_TRACE(pixel ? "grid-fitted" : "sub-pixel");
        std::optional<rt::Point> start;
        for (double nudge : {0.0, 0.25, 0.5, 0.75}) {
            SCOPED_TRACE(nudge);
            std::unique_ptr<Probe> holder;
            Probe& probe = fieldProbe(holder, {"one glyph", "H", rt::TextAlign::Left, false, fit, nudge});
            probe.render(1);
            const rt::Point centre = probe.inkCentre(around);
            ASSERT_GT(centre.x, 0);
            if (!start) start = centre;
            const double dx = centre.x - start->x, dy = centre.y - start->y;
            if (pixel) {
                EXPECT_NEAR(dx, std::round(dx), 0.02);
                EXPECT_NEAR(dy, std::round(dy), 0.02);
            } else {
                EXPECT_NEAR(dx, nudge, 0.06);
                EXPECT_NEAR(dy, nudge, 0.06);
            }
        }
    }
}

TEST(RenderTest, ATextFieldShowsTheTextAScriptSets) {
    std::unique_ptr<Probe> holder;
    Probe& probe = fieldProbe(holder, {"empty", ""});
    probe.render(1);
    EXPECT_EQ(probe.ink(kBox), 0);
    auto* field = dynamic_cast<rt::TextField*>(probe.root().getChildByName("field"));
    ASSERT_NE(field, nullptr);
    field->setText("Gol");
    probe.render(1);
    EXPECT_GT(probe.ink(kBox), 0);
}

// Character 2: a static text of one run in the fallback face (font 1), its baseline `baseline` points
// below the text's top.
void addStaticText(Scene& s, rt::Rect bounds, double size, rt::Argb colour, double baseline,
                   const std::string& line) {
    s.add<rt::FontDef>(1).name = "Sans";
    rt::StaticTextDef& text = s.add<rt::StaticTextDef>(2);
    text.bounds = bounds;
    rt::TextRun run;
    run.format.font = 1;
    run.format.size = size;
    run.format.color = colour;
    run.origin = {0, baseline};
    run.text = line;
    text.runs = {run};
}

TEST(RenderTest, StaticTextRunsStartAtTheirBaseline) {
    Scene s;
    addStaticText(s, {0, 0, 60, 30}, 20, kWhite, 25, "Hi");
    s.place(1, 2, at(50, 50));
    Probe probe(s);
    for (double scale : {1.0, 2.0}) {
        probe.render(scale);
        EXPECT_GT(probe.ink({50, 50, 110, 76}), 0) << "scale " << scale;
        EXPECT_EQ(probe.ink({0, 0, 320, 48}), 0) << "scale " << scale;
        EXPECT_EQ(probe.ink({0, 77, 320, 480}), 0) << "scale " << scale;
    }
}

// The renderer keeps a text's glyph outlines from frame to frame. Made while a narrow mask clipped the
// text, they must still hold every glyph when the mask widens.
TEST(RenderTest, MaskedTextShowsWholeWhenItsMaskWidens) {
    Scene s;
    addStaticText(s, {0, 0, 300, 10}, 6, kBlack, 8, std::string(60, 'W'));
    s.rect(3, {0, 0, 320, 20}, solid(kBlack));
    s.place(1, 3, with(at(-300, 40), [](rt::PlaceProps& p) { p.clipDepth = 2; }), "mask");
    s.place(2, 2, at(10, 45));
    Probe probe(s);
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        probe.root().getChildByName("mask")->setX(-300);
        probe.render(scale);
        EXPECT_GT(probe.ink({10, 40, 20, 60}), 0);
        EXPECT_EQ(probe.ink({20, 40, 320, 60}), 0);
        probe.root().getChildByName("mask")->setX(0);
        probe.render(scale);
        EXPECT_GT(probe.ink({200, 40, 300, 60}), 0);
    }
}

}  // namespace
