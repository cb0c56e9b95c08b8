#pragma once

// Draws text fields and static texts, keeping their layouts while the text stays the same.

#include <cairo.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "render/FontCache.h"
#include "render/TextLayout.h"
#include "runtime/Definitions.h"

namespace render {

// Shows a laid-out text under the current matrix, without a clip, as a field of the given grid fit
// is drawn (static texts are drawn sub-pixel). Glyph outlines wholly outside `visible` (the device
// pixels the drawing can change) are left out: a long line scrolling through a narrow mask fills
// only the glyphs that show.
void showTextLayout(cairo_t* cr, const TextLayout& layout, const FontCache& fonts, rt::GridFit fit,
                    const rt::ColorTransform& ct, const std::optional<PixelRect>& visible);

class TextRenderer {
public:
    // `toDevice` maps the text's own points to the device; the colour transform tints the glyphs.
    // A field shows nothing outside its box. `visible` is the device pixels the drawing can change.
    void drawField(cairo_t* cr, const rt::TextFieldDef& field, const std::string& text,
                   const rt::MovieDef& movie, const cairo_matrix_t& toDevice, const rt::ColorTransform& ct,
                   const PixelRect& visible);
    void drawStatic(cairo_t* cr, const rt::StaticTextDef& text, const rt::MovieDef& movie,
                    const cairo_matrix_t& toDevice, const rt::ColorTransform& ct, const PixelRect& visible);

    // Has the glyphs of `text` in `format` drawn once at `scale` device pixels to the point, so that
    // cairo keeps them ready for the first frame that shows them.
    void warmGlyphs(const rt::MovieDef& movie, const rt::TextFormat& format, rt::GridFit fit,
                    const std::string& text, double scale);

    // Forgets layouts of texts that were not drawn this frame.
    void endFrame();
    void clear();

private:
    struct Cached {
        TextLayout layout;
        std::uint64_t lastUsed = 0;
    };

    FontCache fonts_;
    std::map<std::pair<const rt::TextFieldDef*, std::string>, Cached> fields_;
    std::map<const rt::StaticTextDef*, TextLayout> statics_;
    std::uint64_t frame_ = 0;
};

}  // namespace render
