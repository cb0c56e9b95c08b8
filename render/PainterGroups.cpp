#include "render/Painter.h"

#include <algorithm>
#include <cmath>

#include "runtime/SimpleButton.h"
#include "runtime/TextField.h"

namespace render {

// Whether the colour transform can go straight onto the fills and glyphs, which is the same as tinting
// the finished picture when nothing drawn overlaps anything else drawn under the same transform.
bool Painter::tintsExactly(const rt::DisplayObject& o, const rt::ColorTransform& ct) const {
    if (ct.isIdentity()) return true;
    auto onlyChild = [](const rt::DisplayObject& child) {
        const rt::PlaceProps& p = child.props();
        return p.clipDepth == 0 && !blendNeedsGroup(p.blend);
    };
    if (const auto* graphic = dynamic_cast<const rt::Graphic*>(&o)) {
        const rt::CharacterDef* def = graphic->definition();
        if (!def) return true;
        switch (def->kind()) {
            case rt::CharacterKind::Shape:
                return ShapeRenderer::tintsExactly(static_cast<const rt::ShapeDef*>(def)->graphics, ct);
            case rt::CharacterKind::MorphShape:
                return ShapeRenderer::tintsExactly(static_cast<const rt::MorphShapeDef*>(def)->start, ct);
            case rt::CharacterKind::Bitmap:
                return !ct.changesColour() && ct.alphaAdd == 0;
            default:
                return true;  // glyphs hardly ever overlap
        }
    }
    if (dynamic_cast<const rt::TextField*>(&o)) return true;
    if (const auto* button = dynamic_cast<const rt::SimpleButton*>(&o)) {
        std::vector<const rt::DisplayObject*> shown = button->visibleChildren();
        return shown.empty() || (shown.size() == 1 && onlyChild(*shown.front()));
    }
    if (const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&o)) {
        const auto& children = container->children();
        return children.empty() || (children.size() == 1 && onlyChild(*children.front()));
    }
    return false;
}

// Whether drawing `o` costs more than laying a picture of it over the frame: gradients, bitmaps, outlines,
// morphs, groups, many paths and text fields placed to fractions of a pixel (filled as glyph outlines) do;
// plain fills and text fitted to whole pixels (laid from kept glyph pictures) do not.
bool Painter::worthAPicture(const rt::DisplayObject& o) {
    const rt::PlaceProps& p = o.props();
    if (!p.filters.empty() || p.cacheAsBitmap || !p.colorTransform.isIdentity()) return true;
    if (const auto* graphic = dynamic_cast<const rt::Graphic*>(&o)) {
        const rt::CharacterDef* def = graphic->definition();
        if (!def) return false;
        if (def->kind() == rt::CharacterKind::MorphShape || def->kind() == rt::CharacterKind::Bitmap)
            return true;
        if (def->kind() != rt::CharacterKind::Shape) return false;
        const rt::ShapeGraphics& g = static_cast<const rt::ShapeDef*>(def)->graphics;
        constexpr std::size_t kManyPaths = 8;
        if (!g.strokes.empty() || g.paths.size() > kManyPaths) return true;
        return std::any_of(g.fills.begin(), g.fills.end(),
                           [](const rt::Fill& f) { return f.kind != rt::Fill::Kind::Solid; });
    }
    if (const auto* field = dynamic_cast<const rt::TextField*>(&o)) {
        const rt::TextFieldDef* def = field->fieldDefinition();
        return def && def->gridFit == rt::GridFit::Subpixel && !field->text().empty();
    }
    if (const auto* button = dynamic_cast<const rt::SimpleButton*>(&o)) {
        for (const rt::DisplayObject* child : button->visibleChildren())
            if (worthAPicture(*child)) return true;
        return false;
    }
    if (const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&o))
        return std::any_of(container->children().begin(), container->children().end(),
                           [](const auto& child) { return worthAPicture(*child); });
    return false;
}

// Whether `o` is a drawing that costs far more to fill than to copy (gradients, strokes, many paths),
// shown untinted, so that a picture of it laid over gives what drawing it would. Bitmap fills are left
// out: they are copied one to one already.
bool Painter::costlyDrawing(const rt::DisplayObject& o, const rt::ColorTransform& ct) {
    if (!ct.isIdentity() || o.props().blend != rt::BlendMode::Normal) return false;
    const auto* graphic = dynamic_cast<const rt::Graphic*>(&o);
    const rt::CharacterDef* def = graphic ? graphic->definition() : nullptr;
    if (!def || def->kind() != rt::CharacterKind::Shape) return false;
    const rt::ShapeGraphics& g = static_cast<const rt::ShapeDef*>(def)->graphics;
    constexpr std::size_t kManyPaths = 8;
    auto is = [&](rt::Fill::Kind kind) {
        return std::any_of(g.fills.begin(), g.fills.end(), [&](const rt::Fill& f) { return f.kind == kind; });
    };
    if (is(rt::Fill::Kind::Bitmap)) return false;
    return !g.strokes.empty() || g.paths.size() > kManyPaths || is(rt::Fill::Kind::Linear) ||
           is(rt::Fill::Kind::Radial);
}

void Painter::drawLayered(const rt::DisplayObject& o, const cairo_matrix_t& placed, const rt::ColorTransform& ct,
                          const Target& t) {
    const rt::PlaceProps& p = o.props();
    const bool filtered = !p.filters.empty();
    // Instances cached as bitmaps, and filtered ones, are put down at whole device pixels, as the player
    // shows them: the same pixels whether their picture was kept from an earlier frame or not.
    const bool snap = p.cacheAsBitmap || filtered;
    cairo_matrix_t m = placed;
    if (snap) {
        m.x0 = std::round(m.x0);
        m.y0 = std::round(m.y0);
    }
    // A group whose content held still (a fade, say) is laid over from a kept picture rather than drawn
    // again; a snapped one follows moves by whole pixels, other groups only where the picture gives
    // the very pixels drawing would.
    auto kept = caches_.groupPicture(
        o, m, *stage_, snap, [&] { return deviceBounds(o, m).pixels(); },
        [&](cairo_surface_t* surface, const PixelRect& rect) { paint(surface, rect, o, m, true); });
    if (kept) {
        composite(kept->surface, kept->at, ct, p.blend, false, t);
        return;
    }
    // Not kept: with nothing else calling for a group, it is drawn like any other. An instance cached
    // as a bitmap is a group of its own whether or not its picture is kept: a child blended into it
    // (a shadow in hard light) blends with that group, not with what lies under it.
    if (!filtered && !p.cacheAsBitmap && !blendNeedsGroup(p.blend) && tintsExactly(o, ct)) {
        drawContent(o, m, ct, t);
        return;
    }
    // A group for this frame only, no larger than what can show; filters may pull in pixels from
    // beyond the clip.
    const PixelRect reach = grow(t.clip, filterSpread(p.filters, false), filterSpread(p.filters, true));
    const PixelRect r = intersect(reach, deviceBounds(o, m).pixels());
    if (r.empty()) return;
    Layer layer = caches_.scratch(r);
    paint(layer.surface(), r, o, m, filtered);
    composite(layer.surface(), r, ct, p.blend, true, t);
}

// Draws `o`'s content untinted into `surface`, which covers `rect` of the device, then its filters.
void Painter::paint(cairo_surface_t* surface, const PixelRect& rect, const rt::DisplayObject& o,
                    const cairo_matrix_t& m, bool withFilters) {
    cairo_surface_set_device_offset(surface, -rect.x, -rect.y);
    ContextPtr cr(cairo_create(surface));
    drawContent(o, m, {}, Target{cr.get(), rect});
    cr.reset();
    cairo_surface_set_device_offset(surface, 0, 0);
    if (!withFilters || o.props().filters.empty()) return;
    const PixelView view = viewOf(surface, rect.width, rect.height);
    for (const rt::Filter& f : o.props().filters) {
        if (f.kind == rt::Filter::Kind::Blur)
            boxBlur(view, boxRadius(f.blurX * scale_), boxRadius(f.blurY * scale_), std::max(1, f.passes),
                    blurScratch_);
        else
            applyColorMatrix(view, f.matrix);
    }
    cairo_surface_mark_dirty(surface);
}

// Puts a finished group on the target: tinted, faded and blended. `scratch` groups may be tinted in
// place; kept pictures are copied first.
void Painter::composite(cairo_surface_t* surface, const PixelRect& at, const rt::ColorTransform& ct,
                        rt::BlendMode blend, bool scratch, const Target& t) {
    if (intersect(at, t.clip).empty()) return;
    double alpha = std::clamp(ct.alphaMul, 0.0, 1.0);
    Layer copy;
    if (ct.changesColour() || ct.alphaAdd != 0) {
        if (!scratch) {
            copy = caches_.scratch(at);
            cairo_surface_set_device_offset(copy.surface(), 0, 0);
            copyPixels(viewOf(surface, at.width, at.height), copy.pixels());
            surface = copy.surface();
        }
        applyColorTransform(viewOf(surface, at.width, at.height), ct);
        cairo_surface_mark_dirty(surface);
        alpha = 1;
    }
    cairo_save(t.cr);
    cairo_identity_matrix(t.cr);
    cairo_set_operator(t.cr, operatorOf(blend));
    cairo_set_source_surface(t.cr, surface, at.x, at.y);
    cairo_new_path(t.cr);
    cairo_rectangle(t.cr, at.x, at.y, at.width, at.height);
    cairo_clip(t.cr);
    paintWithAlpha(t.cr, alpha);
    cairo_restore(t.cr);
}

}  // namespace render
