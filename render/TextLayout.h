#pragma once

// Where each glyph of a text goes, in the text's own points.

#include <cairo.h>

#include <string>
#include <vector>

#include "render/FontCache.h"
#include "runtime/Definitions.h"

namespace render {

// Glyphs of one face, size and colour.
struct GlyphRun {
    cairo_font_face_t* face = nullptr;
    double size = 12;
    rt::Argb color = 0xff000000;
    std::vector<cairo_glyph_t> glyphs;
};

using TextLayout = std::vector<GlyphRun>;

// A text field's text in its box: "\n" starts a paragraph, word wrap breaks lines at spaces (inside
// a word only when the word alone is wider than the box), lines are `ascent + descent + leading`
// apart and the first baseline sits at the box top plus the ascent.
TextLayout layoutField(const rt::TextFieldDef& field, const std::string& text, const rt::MovieDef& movie,
                       FontCache& fonts);

// Static text: every run from its own baseline start, before the text's matrix.
TextLayout layoutStatic(const rt::StaticTextDef& text, const rt::MovieDef& movie, FontCache& fonts);

}  // namespace render
