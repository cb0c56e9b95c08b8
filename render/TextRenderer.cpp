#include "render/TextRenderer.h"

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "render/CairoUtil.h"

namespace render {

namespace {

// Each glyph's origin moved to the nearest whole device pixel.
std::vector<cairo_glyph_t> snappedToPixels(cairo_t* cr, const std::vector<cairo_glyph_t>& glyphs) {
    std::vector<cairo_glyph_t> out = glyphs;
    for (cairo_glyph_t& g : out) {
        cairo_user_to_device(cr, &g.x, &g.y);
        g.x = std::round(g.x);
        g.y = std::round(g.y);
        cairo_device_to_user(cr, &g.x, &g.y);
    }
    return out;
}

// The current matrix without its translation.
cairo_matrix_t linearPart(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    m.x0 = m.y0 = 0;
    return m;
}

// The outline of every glyph of a run, as `cr` would make it but free of its clip and its surface's
// edges: cairo leaves out glyphs that lie well outside those, and the outlines are kept for later frames,
// which may show the glyphs they would lack. Null when cairo cannot make them.
std::shared_ptr<const GlyphOutlines> outlinesOf(cairo_t* cr, const std::vector<cairo_glyph_t>& glyphs) {
    SurfacePtr unbounded(cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr));
    ContextPtr outside(cairo_create(unbounded.get()));
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_set_matrix(outside.get(), &m);
    cairo_set_font_face(outside.get(), cairo_get_font_face(cr));
    cairo_get_font_matrix(cr, &m);
    cairo_set_font_matrix(outside.get(), &m);
    std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> options(
        cairo_font_options_create(), cairo_font_options_destroy);
    cairo_get_font_options(cr, options.get());
    cairo_set_font_options(outside.get(), options.get());

    auto outlines = std::make_shared<GlyphOutlines>();
    for (const cairo_glyph_t& glyph : glyphs) {
        cairo_new_path(outside.get());
        cairo_glyph_path(outside.get(), &glyph, 1);
        std::unique_ptr<cairo_path_t, decltype(&cairo_path_destroy)> path(cairo_copy_path(outside.get()),
                                                                          cairo_path_destroy);
        if (path->status != CAIRO_STATUS_SUCCESS) return nullptr;
        GlyphOutlines::Glyph g{int(outlines->path.size()), path->num_data, {}};
        std::optional<rt::Rect> ink;
        for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
            for (int p = 1; p < path->data[i].header.length; ++p) {
                const cairo_path_data_t& point = path->data[i + p];
                ink = rt::unite(ink, rt::Rect{point.point.x, point.point.y, point.point.x, point.point.y});
            }
        }
        if (!ink) continue;  // a space
        g.ink = *ink;
        outlines->path.insert(outlines->path.end(), path->data, path->data + path->num_data);
        outlines->glyphs.push_back(g);
    }
    return outlines;
}

// Whether a glyph inked over `ink` (in user space) can change a pixel of `visible` (device pixels).
bool canShow(const cairo_matrix_t& toDevice, const rt::Rect& ink, const PixelRect& visible) {
    DeviceBox box;
    box.add(ink, toDevice);
    return !intersect(grow(box.pixels(), 1, 1), visible).empty();
}

// Adds the outlines of the glyphs that can show in `visible` (all, without it) to the current path.
void appendOutlines(cairo_t* cr, const GlyphOutlines& outlines, const std::optional<PixelRect>& visible) {
    cairo_matrix_t toDevice;
    cairo_get_matrix(cr, &toDevice);
    auto shows = [&](const GlyphOutlines::Glyph& g) {
        return !visible || canShow(toDevice, g.ink, *visible);
    };
    const auto& glyphs = outlines.glyphs;
    for (std::size_t i = 0; i < glyphs.size();) {
        if (!shows(glyphs[i])) {
            ++i;
            continue;
        }
        // A run of neighbours that show goes in as one piece.
        std::size_t end = i + 1;
        while (end < glyphs.size() && shows(glyphs[end])) ++end;
        const int count = glyphs[end - 1].first + glyphs[end - 1].count - glyphs[i].first;
        cairo_path_t piece{CAIRO_STATUS_SUCCESS,
                           const_cast<cairo_path_data_t*>(&outlines.path[glyphs[i].first]), count};
        cairo_append_path(cr, &piece);
        i = end;
    }
}

bool sameMatrix(const cairo_matrix_t& a, const cairo_matrix_t& b) {
    return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy && a.x0 == b.x0 && a.y0 == b.y0;
}

}  // namespace

void showTextLayout(cairo_t* cr, const TextLayout& layout, const FontCache& fonts, rt::GridFit fit,
                    const rt::ColorTransform& ct, const std::optional<PixelRect>& visible) {
    cairo_set_font_options(cr, fonts.drawOptions(fit));
    for (const GlyphRun& run : layout) {
        if (run.glyphs.empty()) continue;
        Rgba colour = transformed(run.color, ct);
        if (colour.a <= 0) continue;
        cairo_set_font_face(cr, run.face);
        cairo_set_font_size(cr, run.size);
        setSource(cr, colour);
        if (fit == rt::GridFit::Pixel) {
            std::vector<cairo_glyph_t> snapped = snappedToPixels(cr, run.glyphs);
            cairo_show_glyphs(cr, snapped.data(), int(snapped.size()));
        } else {
            // cairo's glyph drawing puts every glyph on a whole pixel; filling the outlines keeps the
            // fractions of a pixel where the layout put them.
            cairo_new_path(cr);
            const cairo_matrix_t scale = linearPart(cr);
            if (!run.outlines || !sameMatrix(run.outlineScale, scale)) {
                run.outlines = outlinesOf(cr, run.glyphs);
                run.outlineScale = scale;
            }
            if (run.outlines) {
                appendOutlines(cr, *run.outlines, visible);
            } else {
                cairo_glyph_path(cr, run.glyphs.data(), int(run.glyphs.size()));
            }
            cairo_fill(cr);
        }
    }
}

void TextRenderer::drawField(cairo_t* cr, const rt::TextFieldDef& field, const std::string& text,
                             const rt::MovieDef& movie, const cairo_matrix_t& toDevice,
                             const rt::ColorTransform& ct, const PixelRect& visible) {
    if (text.empty()) return;
    auto key = std::make_pair(&field, text);
    auto it = fields_.find(key);
    if (it == fields_.end())
        it = fields_.emplace(key, Cached{layoutField(field, text, movie, fonts_), 0}).first;
    it->second.lastUsed = frame_;

    cairo_save(cr);
    cairo_set_matrix(cr, &toDevice);
    const rt::Rect& box = field.bounds;
    cairo_rectangle(cr, box.xMin, box.yMin, box.width(), box.height());
    cairo_clip(cr);
    showTextLayout(cr, it->second.layout, fonts_, field.gridFit, ct, visible);
    cairo_restore(cr);
}

void TextRenderer::drawStatic(cairo_t* cr, const rt::StaticTextDef& text, const rt::MovieDef& movie,
                              const cairo_matrix_t& toDevice, const rt::ColorTransform& ct,
                              const PixelRect& visible) {
    auto it = statics_.find(&text);
    if (it == statics_.end()) it = statics_.emplace(&text, layoutStatic(text, movie, fonts_)).first;
    cairo_save(cr);
    cairo_matrix_t m = compose(toDevice, toCairo(text.matrix));
    cairo_set_matrix(cr, &m);
    showTextLayout(cr, it->second, fonts_, rt::GridFit::Subpixel, ct, visible);
    cairo_restore(cr);
}

void TextRenderer::warmGlyphs(const rt::MovieDef& movie, const rt::TextFormat& format, rt::GridFit fit,
                              const std::string& text, double scale) {
    cairo_font_face_t* face = fonts_.face(movie, format.font);
    if (!face || format.size <= 0 || scale <= 0) return;
    SizedFont& font = fonts_.sized(face, format.size);
    // One glyph at a time on the same spot of a picture just large enough for one.
    const int side = int(std::ceil(format.size * scale * 2)) + 2;
    if (side > 2048) return;
    SurfacePtr scratch(cairo_image_surface_create(CAIRO_FORMAT_A8, side, side));
    ContextPtr cr(cairo_create(scratch.get()));
    cairo_scale(cr.get(), scale, scale);
    // Drawn the way frames draw them, so that what is kept ready (glyph pictures for grid-fitted
    // fields, outlines for the others) is what the frames use.
    TextLayout one(1);
    one.front().face = face;
    one.front().size = format.size;
    for (char32_t c : decodeUtf8(text)) {
        one.front().glyphs = {{font.glyph(c).index, format.size * 0.5, format.size * 1.2}};
        showTextLayout(cr.get(), one, fonts_, fit, rt::ColorTransform{}, std::nullopt);
    }
}

void TextRenderer::endFrame() {
    // The score and message fields change text now and then; old layouts go at the end of the frame
    // in which they were not drawn.
    std::erase_if(fields_, [&](const auto& entry) { return entry.second.lastUsed != frame_; });
    ++frame_;
}

void TextRenderer::clear() {
    fields_.clear();
    statics_.clear();
    fonts_.clear();
}

}  // namespace render
