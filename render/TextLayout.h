#pragma once

// Where each glyph of a text goes, in the text's own points.

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "render/FontCache.h"
#include "runtime/Definitions.h"

namespace render {

// The outlines of a run's glyphs one after another, each with the box of its ink in the text's points,
// so that a glyph that cannot show is left out.
struct GlyphOutlines {
    struct Glyph {
        int first = 0;  // its elements in `path`
        int count = 0;
        rt::Rect ink;
    };
    std::vector<cairo_path_data_t> path;
    std::vector<Glyph> glyphs;
};

// Glyphs of one face, size and colour.
struct GlyphRun {
    cairo_font_face_t* face = nullptr;
    double size = 12;
    rt::Argb color = 0xff000000;
    std::vector<cairo_glyph_t> glyphs;
    // The glyphs' outlines in the text's points, kept from the last time the run was drawn sub-pixel
    // (making them is most of the drawing's cost) with the device scale they were made at: the font
    // engine rounds outlines to a 64th of a device pixel, so another scale makes them again.
    mutable std::shared_ptr<const GlyphOutlines> outlines;
    mutable cairo_matrix_t outlineScale{};
};

using TextLayout = std::vector<GlyphRun>;

// Text keeps this far inside a field's box on every side, margins coming on top.
inline constexpr double kFieldGutter = 2;

// A text field's text in its box: "\n" starts a paragraph, word wrap breaks lines at spaces (inside
// a word only when the word alone is wider than the text area), the first baseline sits the font's
// ascent below the top of the text area and lines step by the font's ascent + descent + leading plus
// the field's leading. The font's layout is its movie definition's when it has one.
TextLayout layoutField(const rt::TextFieldDef& field, const std::string& text, const rt::MovieDef& movie,
                       FontCache& fonts);

// Static text: every run from its own baseline start, before the text's matrix.
TextLayout layoutStatic(const rt::StaticTextDef& text, const rt::MovieDef& movie, FontCache& fonts);

}  // namespace render
