#pragma once

// Font faces for the movie's font characters and the glyph metrics that text layout needs.

#include <cairo.h>

#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "render/CairoUtil.h"
#include "runtime/Definitions.h"

namespace render {

struct GlyphInfo {
    unsigned long index = 0;
    double advance = 0;  // points, at the size asked for
};

// One face at one size: its vertical metrics and a memo of the glyphs met so far.
class SizedFont {
public:
    SizedFont(cairo_font_face_t* face, double size, const cairo_font_options_t* options);
    double ascent() const { return ascent_; }
    double descent() const { return descent_; }
    const GlyphInfo& glyph(char32_t codepoint);

private:
    ScaledFontPtr font_;
    double ascent_ = 0;
    double descent_ = 0;
    std::unordered_map<char32_t, GlyphInfo> glyphs_;
};

class FontCache {
public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The face of font character `fontId`: its embedded file through FreeType or, when it has none
    // (or it cannot be read), an installed sans face of the same weight and slant.
    cairo_font_face_t* face(const rt::MovieDef& movie, int fontId);
    SizedFont& sized(cairo_font_face_t* face, double size);

    // How text is measured: metrics unhinted so that layout does not depend on the scale.
    const cairo_font_options_t* options() const { return options_; }
    // How a field's glyphs are drawn: grid-fitted ones hinted fully, with hinted advances, so that
    // stems and baselines land on whole pixels; sub-pixel ones unhinted, as they are measured.
    const cairo_font_options_t* drawOptions(rt::GridFit fit) const {
        return fit == rt::GridFit::Pixel ? pixelOptions_ : options_;
    }

    void clear();

private:
    cairo_font_face_t* fallback(bool bold, bool italic);

    cairo_font_options_t* options_;
    cairo_font_options_t* pixelOptions_;
    std::map<int, FontFacePtr> faces_;
    std::map<std::pair<bool, bool>, FontFacePtr> fallbacks_;
    std::map<std::pair<cairo_font_face_t*, double>, std::unique_ptr<SizedFont>> sized_;
};

// Decodes UTF-8, reading malformed bytes as U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace render
