/*
 * Draws a run of display-list children through a mask and works out device-space boxes for display
 * objects. drawMasked asks collectMask for the mask's filled outlines, each paired with its own
 * matrix to the device. A single outline becomes a cairo clip. Several outlines are filled into a
 * coverage layer that masks a content layer drawn separately, sized from the box that deviceBounds
 * gives. deviceBounds recurses through containers and buttons and pads for strokes, glyphs,
 * antialiasing and the blur spread that filterSpread adds up. Plain boxes used as masks become
 * rectangle outlines through rectOutline.
 */
#include "render/Painter.h"
#include "runtime/SimpleButton.h"
#include "runtime/TextField.h"

namespace render {

void Painter::drawMasked(const rt::DisplayObject& mask, const ChildList& list, std::size_t begin,
                         std::size_t end, const cairo_matrix_t& m, const rt::ColorTransform& ct,
                         const Target& t) {
    // An empty range returns before the mask is even collected.
    if (begin == end) return;
    // The mask sits in the same child list as what it masks, so its own matrix goes onto the
    // parent's matrix `m`.
    const cairo_matrix_t maskToDevice = compose(m, toCairo(mask.matrix()));
    std::vector<MaskOutline> outlines;
    collectMask(mask, maskToDevice, outlines);
    if (outlines.empty()) return;  // nothing shows through an empty mask

    if (outlines.size() == 1) {
        // One outline: a clip, no extra pictures.
        const MaskOutline& o = outlines.front();
        cairo_save(t.cr);
        // Each outline is in its own shape's coordinates, so the outline's matrix to the device is
        // set before it is appended.
        cairo_set_matrix(t.cr, &o.toDevice);
        cairo_new_path(t.cr);
        o.outline->appendTo(t.cr);
        cairo_set_fill_rule(t.cr, o.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_clip(t.cr);
        // With the identity matrix the clip extents come back in device units, and the drawing
        // below is limited to the pixels the clip can reach.
        cairo_identity_matrix(t.cr);
        double x0, y0, x1, y1;
        cairo_clip_extents(t.cr, &x0, &y0, &x1, &y1);
        DeviceBox box;
        box.add(x0, y0);
        box.add(x1, y1);
        Target inner{t.cr, intersect(t.clip, box.pixels())};
        // An empty box draws nothing but still falls through to the restore that undoes the clip.
        if (!inner.clip.empty()) drawRange(list, begin, end, m, ct, inner);
        cairo_restore(t.cr);
        return;
    }

    // Several outlines make one mask only as their union, which a clip cannot express: draw the masked
    // children apart and let them through the mask's coverage.
    const PixelRect r = intersect(t.clip, deviceBounds(mask, maskToDevice).pixels());
    if (r.empty()) return;
    Layer content = caches_.scratch(r);
    drawRange(list, begin, end, m, ct, Target{content.cr(), r});
    Layer coverage = caches_.scratch(r);
    // Only the coverage layer's alpha matters to cairo_mask_surface. Opaque fills laid one over
    // another leave every pixel that any outline covers fully opaque, which gives the union.
    cairo_set_source_rgba(coverage.cr(), 0, 0, 0, 1);
    for (const MaskOutline& o : outlines) {
        cairo_set_matrix(coverage.cr(), &o.toDevice);
        cairo_new_path(coverage.cr());
        o.outline->appendTo(coverage.cr());
        cairo_set_fill_rule(coverage.cr(), o.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_fill(coverage.cr());
    }
    // Both layers are flushed before they are read as source and mask.
    cairo_surface_flush(content.surface());
    cairo_surface_flush(coverage.surface());
    // Any device offset the layers carried is cleared, so the x and y passed below alone put each
    // layer's first pixel at r's corner.
    cairo_surface_set_device_offset(content.surface(), 0, 0);
    cairo_surface_set_device_offset(coverage.surface(), 0, 0);
    cairo_save(t.cr);
    cairo_identity_matrix(t.cr);
    cairo_set_source_surface(t.cr, content.surface(), r.x, r.y);
    cairo_mask_surface(t.cr, coverage.surface(), r.x, r.y);
    cairo_restore(t.cr);
}

// Sums a blur's box radius in device units, times its pass count (at least 1), over every blur
// filter. Other filter kinds add nothing. For example blurX 4 at scale_ 2 with 3 passes adds
// boxRadius(8) times 3.
int Painter::filterSpread(const std::vector<rt::Filter>& filters, bool vertical) const {
    int spread = 0;
    for (const rt::Filter& f : filters)
        if (f.kind == rt::Filter::Kind::Blur)
            spread += boxRadius((vertical ? f.blurY : f.blurX) * scale_) * std::max(1, f.passes);
    return spread;
}

DeviceBox Painter::deviceBounds(const rt::DisplayObject& o, const cairo_matrix_t& m) {
    DeviceBox box;
    // What a mask covers bounds what it masks.
    auto addChildren = [&](const ChildList& list) {
        DeviceBox mask;
        int maskReach = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const rt::DisplayObject& child = list[i];
            const cairo_matrix_t cm = compose(m, toCairo(child.matrix()));
            // A child with a clip depth is a mask. It is not counted itself; its box limits the
            // later children up to that depth. Only the most recent mask is kept.
            if (child.props().clipDepth > 0) {
                mask = deviceBounds(child, cm);
                maskReach = child.props().clipDepth;
                continue;
            }
            // The visibility check comes after the mask check, so a hidden mask still limits what
            // follows.
            if (!child.visible()) continue;
            DeviceBox b = deviceBounds(child, cm);
            if (maskReach > 0 && child.depth() <= maskReach) b = overlap(b, mask);
            box.add(b);
        }
    };
    auto addShape = [&](const rt::ShapeGraphics& g) {
        DeviceBox shape;
        shape.add(g.bounds, m);
        // A stroke reaches half its width past the outline, or that times the miter limit for
        // miter joins. Width 4 with miter limit 3 reaches 6.
        double reach = 0;
        for (const rt::Stroke& s : g.strokes)
            reach = std::max(
                reach, s.width / 2 * (s.join == rt::LineJoin::Miter ? std::max(1.0, s.miterLimit) : 1.0));
        shape.pad(reach * stretch(m), reach * stretch(m));
        box.add(shape);
    };
    if (const auto* graphic = dynamic_cast<const rt::Graphic*>(&o)) {
        const rt::CharacterDef* def = graphic->definition();
        if (def && def->kind() == rt::CharacterKind::Shape) {
            addShape(static_cast<const rt::ShapeDef*>(def)->graphics);
        } else if (def && def->kind() == rt::CharacterKind::MorphShape) {
            // A morph's points are mixed coordinate by coordinate between start and end, so the
            // union of both shapes' boxes covers every ratio.
            addShape(static_cast<const rt::MorphShapeDef*>(def)->start);
            addShape(static_cast<const rt::MorphShapeDef*>(def)->end);
        } else if (def && def->kind() == rt::CharacterKind::StaticText) {
            // Glyphs may reach past the box the text was authored with.
            const auto* text = static_cast<const rt::StaticTextDef*>(def);
            double size = 0;
            // The largest font size among the runs sets the padding: half of it on each side.
            for (const rt::TextRun& run : text->runs) size = std::max(size, run.format.size);
            DeviceBox glyphs;
            glyphs.add(text->matrix.apply(text->bounds), m);
            glyphs.pad(size * stretch(m) / 2, size * stretch(m) / 2);
            box.add(glyphs);
        } else if (auto local = graphic->localBounds()) {
            box.add(*local, m);
        }
    } else if (const auto* field = dynamic_cast<const rt::TextField*>(&o)) {
        if (auto local = field->localBounds()) box.add(*local, m);
    } else if (const auto* button = dynamic_cast<const rt::SimpleButton*>(&o)) {
        std::vector<const rt::DisplayObject*> shown = button->visibleChildren();
        addChildren(ChildList(shown));
    } else if (const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&o)) {
        addChildren(ChildList(container->children()));
    }
    // A pixel of slack for antialiased edges, and the reach of blurs.
    box.pad(1 + filterSpread(o.props().filters, false), 1 + filterSpread(o.props().filters, true));
    return box;
}

// Builds a closed rectangle with fill 0, which collectMask counts as filled. It is kept in
// frameOutlines_ so that the returned reference can be stored in a MaskOutline.
const OutlinePath& Painter::rectOutline(const rt::Rect& r) {
    using Op = rt::PathCommand::Op;
    rt::Path path;
    path.fill = 0;
    path.commands = {{Op::Move, {r.xMin, r.yMin}},
                     {Op::Line, {r.xMax, r.yMin}},
                     {Op::Line, {r.xMax, r.yMax}},
                     {Op::Line, {r.xMin, r.yMax}},
                     {Op::Close, {}}};
    return frameOutlines_.emplace_back(path);
}

void Painter::collectMask(const rt::DisplayObject& o, const cairo_matrix_t& m,
                          std::vector<MaskOutline>& out) {
    // Only paths with a fill (fill >= 0) and a non-empty outline add area. Stroke-only paths do
    // not mask.
    auto addShape = [&](const PreparedShape& shape) {
        const rt::ShapeGraphics& g = *shape.graphics;
        for (std::size_t i = 0; i < g.paths.size(); ++i)
            if (g.paths[i].fill >= 0 && !shape.outlines[i].empty())
                out.push_back({&shape.outlines[i], m, g.paths[i].evenOdd});
    };
    auto addChild = [&](const rt::DisplayObject& child) {
        // A mask nested inside the mask adds no area of its own.
        if (child.props().clipDepth > 0) return;
        collectMask(child, compose(m, toCairo(child.matrix())), out);
    };
    if (const auto* graphic = dynamic_cast<const rt::Graphic*>(&o)) {
        const rt::CharacterDef* def = graphic->definition();
        if (!def) return;
        if (def->kind() == rt::CharacterKind::Shape)
            addShape(shapes_.prepare(static_cast<const rt::ShapeDef*>(def)->graphics));
        else if (def->kind() == rt::CharacterKind::MorphShape)
            addShape(shapes_.prepareMorph(*static_cast<const rt::MorphShapeDef*>(def), o.props().ratio));
        else if (auto local = graphic->localBounds())
            out.push_back({&rectOutline(*local), m, false});
    } else if (const auto* field = dynamic_cast<const rt::TextField*>(&o)) {
        if (auto local = field->localBounds()) out.push_back({&rectOutline(*local), m, false});
    } else if (const auto* button = dynamic_cast<const rt::SimpleButton*>(&o)) {
        for (const rt::DisplayObject* child : button->visibleChildren()) addChild(*child);
    } else if (const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&o)) {
        for (const auto& child : container->children()) addChild(*child);
    }
}

}  // namespace render
