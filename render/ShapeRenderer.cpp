/*
 * Turns shape and morph drawings into cairo paths and paints them. prepare and prepareMorph build
 * a PreparedShape once per drawing and cache it; the cache key is the graphics address, or the
 * morph address plus the ratio. Each PreparedShape holds outlines aligned with the paths and
 * untinted gradients aligned with the fills. draw then walks the paths in order and fills, then
 * strokes, each one from its shared outline. Morph entries carry a frame stamp that endFrame
 * checks, and clear empties both caches.
 */
#include "render/ShapeRenderer.h"

#include "render/PaintWithAlpha.h"

namespace render {

namespace {

// A value outside the three enumerators falls past the switch and gets Pad; capOf and joinOf fall
// back to Round the same way.
cairo_extend_t extendOf(rt::SpreadMode spread) {
    switch (spread) {
        case rt::SpreadMode::Pad:
            return CAIRO_EXTEND_PAD;
        case rt::SpreadMode::Reflect:
            return CAIRO_EXTEND_REFLECT;
        case rt::SpreadMode::Repeat:
            return CAIRO_EXTEND_REPEAT;
    }
    return CAIRO_EXTEND_PAD;
}

cairo_line_cap_t capOf(rt::LineCap cap) {
    switch (cap) {
        case rt::LineCap::Round:
            return CAIRO_LINE_CAP_ROUND;
        case rt::LineCap::Butt:
            return CAIRO_LINE_CAP_BUTT;
        case rt::LineCap::Square:
            return CAIRO_LINE_CAP_SQUARE;
    }
    return CAIRO_LINE_CAP_ROUND;
}

cairo_line_join_t joinOf(rt::LineJoin join) {
    switch (join) {
        case rt::LineJoin::Round:
            return CAIRO_LINE_JOIN_ROUND;
        case rt::LineJoin::Bevel:
            return CAIRO_LINE_JOIN_BEVEL;
        case rt::LineJoin::Miter:
            return CAIRO_LINE_JOIN_MITER;
    }
    return CAIRO_LINE_JOIN_ROUND;
}

bool isGradient(const rt::Fill& fill) {
    return fill.kind == rt::Fill::Kind::Linear || fill.kind == rt::Fill::Kind::Radial;
}

// The shape keeps only a pointer to `graphics`, so it is valid only while those graphics live.
// outlines[i] belongs to paths[i] and gradients[j] to fills[j], which is how draw and paintFill
// index them. Gradients are made with a default-constructed transform, and paintFill uses them
// only when the transform is the identity.
std::unique_ptr<PreparedShape> build(const rt::ShapeGraphics& graphics) {
    auto shape = std::make_unique<PreparedShape>();
    shape->graphics = &graphics;
    shape->outlines.reserve(graphics.paths.size());
    for (const rt::Path& path : graphics.paths) shape->outlines.emplace_back(path);
    for (const rt::Fill& fill : graphics.fills)
        shape->gradients.push_back(isGradient(fill) ? makeGradient(fill, {}) : nullptr);
    return shape;
}

}  // namespace

// A radial gradient runs from a zero-radius circle at the focal point to the circle at the centre
// with the fill's radius. Stops are added in the order of fill.stops, each colour passed through
// `ct`.
PatternPtr makeGradient(const rt::Fill& fill, const rt::ColorTransform& ct) {
    PatternPtr p;
    if (fill.kind == rt::Fill::Kind::Linear)
        p.reset(cairo_pattern_create_linear(fill.from.x, fill.from.y, fill.to.x, fill.to.y));
    else
        p.reset(cairo_pattern_create_radial(fill.focal.x, fill.focal.y, 0, fill.center.x, fill.center.y,
                                            fill.radius));
    for (const rt::GradientStop& stop : fill.stops) {
        Rgba c = transformed(stop.color, ct);
        cairo_pattern_add_color_stop_rgba(p.get(), stop.offset, c.r, c.g, c.b, c.a);
    }
    cairo_pattern_set_extend(p.get(), extendOf(fill.spread));
    return p;
}

// The first lookup inserts an empty slot and fills it. Equal drawings at different addresses are
// built separately.
const PreparedShape& ShapeRenderer::prepare(const rt::ShapeGraphics& graphics) {
    auto& slot = shapes_[&graphics];
    if (!slot) slot = build(graphics);
    return *slot;
}

// The ratio is compared exactly, so 0.5 and 0.5000001 make two entries. m.graphics lives in the
// map node, which std::map does not move, so the prepared shape's pointer to it holds until
// endFrame or clear erases the entry.
const PreparedShape& ShapeRenderer::prepareMorph(const rt::MorphShapeDef& morph, double ratio) {
    Morph& m = morphs_[{&morph, ratio}];
    if (!m.prepared) {
        m.graphics = interpolate(morph.start, morph.end, ratio);
        m.prepared = build(m.graphics);
    }
    m.lastUsed = frame_;
    return *m.prepared;
}

// One path with both a fill and a stroke counts 2 and gives false, because the stroke lies over
// the fill. A bitmap fill fails whenever the transform does more than scale alpha, since paintFill
// applies only alphaMul to bitmaps.
bool ShapeRenderer::tintsExactly(const rt::ShapeGraphics& graphics, const rt::ColorTransform& ct) {
    if (ct.isIdentity()) return true;
    int paints = 0;
    for (const rt::Path& path : graphics.paths) {
        paints += (path.fill >= 0) + (path.stroke >= 0);
        if (path.fill >= 0 && std::size_t(path.fill) < graphics.fills.size() &&
            graphics.fills[path.fill].kind == rt::Fill::Kind::Bitmap &&
            (ct.changesColour() || ct.alphaAdd != 0))
            return false;
    }
    return paints <= 1;
}

void ShapeRenderer::paintFill(cairo_t* cr, const PreparedShape& shape, int index, const rt::MovieDef& movie,
                              const cairo_matrix_t& toDevice, const rt::ColorTransform& ct,
                              const PixelRect& visible) {
    const rt::Fill& fill = shape.graphics->fills[index];
    switch (fill.kind) {
        case rt::Fill::Kind::Solid: {
            Rgba c = transformed(fill.color, ct);
            // The path is left in place here; draw starts a new path before each append and once
            // at the end.
            if (c.a <= 0) return;
            setSource(cr, c);
            cairo_fill(cr);
            return;
        }
        case rt::Fill::Kind::Linear:
        case rt::Fill::Kind::Radial:
            // The gradient is locked to the user space current when it becomes the source: the shape's.
            if (ct.isIdentity()) {
                cairo_set_source(cr, shape.gradients[index].get());
            } else {
                PatternPtr tinted = makeGradient(fill, ct);
                cairo_set_source(cr, tinted.get());
            }
            cairo_fill(cr);
            return;
        case rt::Fill::Kind::Bitmap: {
            const auto* bitmap = movie.findAs<rt::BitmapDef>(fill.bitmap);
            if (!bitmap) {
                cairo_new_path(cr);
                return;
            }
            // The pattern is asked for in device terms: the bitmap's pixel space through its fill
            // matrix, then through toDevice.
            cairo_matrix_t pixelToDevice = compose(toDevice, toCairo(fill.bitmapMatrix));
            PatternPtr p = bitmaps_.pattern(*bitmap, pixelToDevice, fill.smooth, fill.repeat, visible);
            if (!p) {
                cairo_new_path(cr);
                return;
            }
            // The source is set under the identity matrix so the device-space pattern is locked to
            // device space. The matrix is then put back; the path already appended keeps its
            // device coordinates.
            cairo_identity_matrix(cr);
            cairo_set_source(cr, p.get());
            cairo_set_matrix(cr, &toDevice);
            // alphaMul 1.5 clamps to 1 and gives a plain fill. Below 1, the fill clips to the path
            // and paints faded, with save and restore so the clip does not reach later paths.
            double alpha = std::clamp(ct.alphaMul, 0.0, 1.0);
            if (alpha >= 1) {
                cairo_fill(cr);
            } else {
                cairo_save(cr);
                cairo_clip(cr);
                paintWithAlpha(cr, alpha);
                cairo_restore(cr);
            }
            return;
        }
    }
}

void ShapeRenderer::paintStroke(cairo_t* cr, const rt::Stroke& stroke, const rt::ColorTransform& ct) {
    Rgba c = transformed(stroke.color, ct);
    if (c.a <= 0) {
        cairo_new_path(cr);
        return;
    }
    setSource(cr, c);
    if (stroke.width > 0) {
        cairo_set_line_width(cr, stroke.width);
    } else {
        // A hairline: one device pixel whatever the scale.
        double w = 1, h = 0;
        // Maps the device vector (1, 0) into user space. Under a toDevice scale of 0.05, w becomes
        // 20 and the line width 20.
        cairo_device_to_user_distance(cr, &w, &h);
        cairo_set_line_width(cr, std::hypot(w, h));
    }
    // Cap, join and miter limit are set on every stroke because cairo keeps them from the previous
    // path.
    cairo_set_line_cap(cr, capOf(stroke.cap));
    cairo_set_line_join(cr, joinOf(stroke.join));
    cairo_set_miter_limit(cr, stroke.miterLimit);
    cairo_stroke(cr);
}

// Every path carries its own fill rule and stroke settings; fill and stroke share only the
// outline, the colour transform and the device matrix.
void ShapeRenderer::draw(cairo_t* cr, const PreparedShape& shape, const rt::MovieDef& movie,
                         const cairo_matrix_t& toDevice, const rt::ColorTransform& ct,
                         const PixelRect& visible) {
    const rt::ShapeGraphics& g = *shape.graphics;
    cairo_set_matrix(cr, &toDevice);
    for (std::size_t i = 0; i < g.paths.size(); ++i) {
        const rt::Path& path = g.paths[i];
        // Indices outside fills or strokes count as no paint, so the path is skipped rather than
        // read out of range.
        const bool fill = path.fill >= 0 && std::size_t(path.fill) < g.fills.size();
        const bool stroke = path.stroke >= 0 && std::size_t(path.stroke) < g.strokes.size();
        if ((!fill && !stroke) || shape.outlines[i].empty()) continue;
        if (fill) {
            // cairo_fill and cairo_stroke consume the path, so the outline is appended again
            // before each. The fill goes first, so the stroke lies on top.
            cairo_new_path(cr);
            shape.outlines[i].appendTo(cr);
            cairo_set_fill_rule(cr, path.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            paintFill(cr, shape, path.fill, movie, toDevice, ct, visible);
        }
        if (stroke) {
            cairo_new_path(cr);
            shape.outlines[i].appendTo(cr);
            paintStroke(cr, g.strokes[path.stroke], ct);
        }
    }
    // Clears any path left by an early return, such as a fully transparent fill.
    cairo_new_path(cr);
}

void ShapeRenderer::endFrame() {
    // A tweening morph asks for a new ratio every frame; only the ones drawn this frame stay.
    std::erase_if(morphs_, [&](const auto& entry) { return entry.second.lastUsed != frame_; });
    ++frame_;
}

// prepare and prepareMorph return references into these entries, so none of them may be used after
// this call.
void ShapeRenderer::clear() {
    shapes_.clear();
    morphs_.clear();
}

}  // namespace render
