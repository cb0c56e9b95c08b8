#include "render/Painter.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "runtime/SimpleButton.h"
#include "runtime/TextField.h"

namespace render {

namespace {

void addBitmapFills(const rt::ShapeGraphics& g, const rt::MovieDef& movie,
                    std::unordered_set<const rt::BitmapDef*>& out) {
    for (const rt::Fill& fill : g.fills)
        if (fill.kind == rt::Fill::Kind::Bitmap)
            if (const auto* bitmap = movie.findAs<rt::BitmapDef>(fill.bitmap)) out.insert(bitmap);
}

// Every bitmap that `o` and what it holds can show, whichever state a button is in and whether or
// not it is visible now.
void addBitmapsOf(const rt::DisplayObject& o, const rt::MovieDef& movie,
                  std::unordered_set<const rt::BitmapDef*>& out) {
    if (const auto* graphic = dynamic_cast<const rt::Graphic*>(&o)) {
        const rt::CharacterDef* def = graphic->definition();
        if (!def) return;
        switch (def->kind()) {
            case rt::CharacterKind::Bitmap:
                out.insert(static_cast<const rt::BitmapDef*>(def));
                break;
            case rt::CharacterKind::Shape:
                addBitmapFills(static_cast<const rt::ShapeDef*>(def)->graphics, movie, out);
                break;
            case rt::CharacterKind::MorphShape:
                addBitmapFills(static_cast<const rt::MorphShapeDef*>(def)->start, movie, out);
                addBitmapFills(static_cast<const rt::MorphShapeDef*>(def)->end, movie, out);
                break;
            default:
                break;
        }
    } else if (const auto* button = dynamic_cast<const rt::SimpleButton*>(&o)) {
        for (const auto& child : button->stateChildren()) addBitmapsOf(*child.object, movie, out);
    } else if (const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&o)) {
        for (const auto& child : container->children()) addBitmapsOf(*child, movie, out);
    }
}

}  // namespace

const std::vector<PixelRect>* Painter::draw(const rt::Stage& stage, const rt::MovieDef& movie, cairo_t* cr,
                                            double scale, ChangedArea* changes) {
    // Caches hold pointers into the movie's definitions.
    if (movie_ != &movie) clear();
    movie_ = &movie;
    stage_ = &stage;
    scale_ = scale;

    cairo_save(cr);
    cairo_matrix_t base;
    cairo_get_matrix(cr, &base);
    cairo_matrix_scale(&base, scale, scale);
    auto clipToStage = [&](cairo_t* c) {
        cairo_set_matrix(c, &base);
        cairo_rectangle(c, 0, 0, movie.width, movie.height);
        cairo_clip(c);
    };
    clipToStage(cr);
    cairo_identity_matrix(cr);
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    DeviceBox clip;
    clip.add(x0, y0);
    clip.add(x1, y1);
    const Target t{cr, clip.pixels()};
    caches_.fitOutput(t.clip.width, t.clip.height);
    const std::vector<PixelRect>* repaint = nullptr;
    if (changes) {
        repaint = &changes->update(stage, base, t.clip, movie.background,
                                   [&](const rt::DisplayObject& o, const cairo_matrix_t& m) {
                                       return deviceBounds(o, m).pixels();
                                   });
        // Only the rows that changed are drawn, over the picture kept from the last frame. Each band keeps
        // the whole width: a clip box narrower than the picture cuts outlines at its sides and moves
        // their edges, and starts linear gradients' spans elsewhere, which are stepped along each row
        // from where the span starts and so land a level apart further along.
        for (const PixelRect& r : *repaint) cairo_rectangle(cr, t.clip.x, r.y, t.clip.width, r.height);
        cairo_clip(cr);
    }

    auto paintBackground = [&](cairo_t* c) {
        clipToStage(c);
        setSource(c, toRgba(movie.background));
        cairo_paint(c);
    };
    if (const rt::DisplayObjectContainer* root = plainRoot(stage); root && !t.clip.empty()) {
        drawRoot(*root, compose(compose(base, toCairo(stage.matrix())), toCairo(root->matrix())), base, t,
                 paintBackground);
    } else {
        paintBackground(cr);
        if (!t.clip.empty()) drawObject(stage, base, {}, t);
    }
    cairo_restore(cr);
    endFrame();
    return repaint;
}

// The main timeline's children, the ones that held still copied in from pictures of them.
void Painter::drawRoot(const rt::DisplayObjectContainer& root, const cairo_matrix_t& rootToDevice,
                       const cairo_matrix_t& base, const Target& t,
                       const std::function<void(cairo_t*)>& paintBackground) {
    const ChildList children(root.children());
    auto paintChildren = [&](cairo_t* c, const std::vector<std::size_t>& which) {
        const Target inner{c, t.clip};
        for (std::size_t i : which) drawRange(children, i, i + 1, rootToDevice, {}, inner);
    };
    // What each child covers: nothing for a mask, which is not drawn, and no more than its mask for a
    // masked child.
    std::vector<PixelRect> bounds(children.size());
    PixelRect mask;
    int maskReach = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const rt::DisplayObject& child = children[i];
        const PixelRect box = deviceBounds(child, compose(rootToDevice, toCairo(child.matrix()))).pixels();
        if (child.props().clipDepth > 0) {
            mask = box;
            maskReach = child.props().clipDepth;
            continue;
        }
        bounds[i] = maskReach > 0 && child.depth() <= maskReach ? intersect(box, mask) : box;
    }
    caches_.beginRoot(
        root, t.cr, base, t.clip, [&](std::size_t i) { return bounds[i]; }, paintBackground, paintChildren);
    // A still child outside the backdrop gets a picture of its own only when laying that picture over
    // (about a nanosecond a pixel) beats drawing it.
    auto pictured = [&](std::size_t i) { return caches_.heldStill(i) && worthAPicture(children[i]); };
    for (std::size_t i = 0; i < children.size();) {
        if (caches_.drawnInBackdrop(i)) {
            ++i;
        } else if (pictured(i)) {
            caches_.layStill(
                t.cr, i, base, t.clip, [&] { return bounds[i]; }, paintChildren);
            ++i;
        } else {
            // The rest are drawn as usual, a run of them at a time: a mask among them reaches no further
            // than that run.
            std::size_t end = i + 1;
            while (end < children.size() && !pictured(end) && !caches_.drawnInBackdrop(end)) ++end;
            drawRange(children, i, end, rootToDevice, {}, t);
            i = end;
        }
    }
}

void Painter::drawObject(const rt::DisplayObject& o, const cairo_matrix_t& parent,
                         const rt::ColorTransform& inherited, const Target& t) {
    const rt::PlaceProps& p = o.props();
    if (!p.visible) return;
    const cairo_matrix_t m = compose(parent, toCairo(p.matrix));
    const rt::ColorTransform ct = concat(inherited, p.colorTransform);
    if (invisible(ct)) return;
    if (p.cacheAsBitmap || !p.filters.empty() || blendNeedsGroup(p.blend) || !tintsExactly(o, ct) ||
        costlyDrawing(o, ct)) {
        drawLayered(o, m, ct, t);
        return;
    }
    drawContent(o, m, ct, t);
}

void Painter::drawContent(const rt::DisplayObject& o, const cairo_matrix_t& m, const rt::ColorTransform& ct,
                          const Target& t) {
    if (const auto* graphic = dynamic_cast<const rt::Graphic*>(&o)) {
        drawGraphic(*graphic, m, ct, t);
    } else if (const auto* field = dynamic_cast<const rt::TextField*>(&o)) {
        if (const rt::TextFieldDef* def = field->fieldDefinition())
            texts_.drawField(t.cr, *def, field->text(), *movie_, m, ct, t.clip);
    } else if (const auto* button = dynamic_cast<const rt::SimpleButton*>(&o)) {
        std::vector<const rt::DisplayObject*> shown = button->visibleChildren();
        ChildList list(shown);
        drawRange(list, 0, list.size(), m, ct, t);
    } else if (const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&o)) {
        ChildList list(container->children());
        drawRange(list, 0, list.size(), m, ct, t);
    }
}

// A child with a clip depth is not drawn: it masks the children after it up to that depth.
void Painter::drawRange(const ChildList& list, std::size_t begin, std::size_t end, const cairo_matrix_t& m,
                        const rt::ColorTransform& ct, const Target& t) {
    for (std::size_t i = begin; i < end;) {
        const rt::DisplayObject& child = list[i];
        const int clipDepth = child.props().clipDepth;
        if (clipDepth <= 0) {
            drawObject(child, m, ct, t);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < end && list[j].depth() <= clipDepth) ++j;
        drawMasked(child, list, i + 1, j, m, ct, t);
        i = j;
    }
}

void Painter::drawGraphic(const rt::Graphic& g, const cairo_matrix_t& m, const rt::ColorTransform& ct,
                          const Target& t) {
    const rt::CharacterDef* def = g.definition();
    if (!def) return;
    switch (def->kind()) {
        case rt::CharacterKind::Shape:
            shapes_.draw(t.cr, shapes_.prepare(static_cast<const rt::ShapeDef*>(def)->graphics), *movie_, m,
                         ct, t.clip);
            break;
        case rt::CharacterKind::MorphShape:
            shapes_.draw(t.cr,
                         shapes_.prepareMorph(*static_cast<const rt::MorphShapeDef*>(def), g.props().ratio),
                         *movie_, m, ct, t.clip);
            break;
        case rt::CharacterKind::StaticText:
            texts_.drawStatic(t.cr, *static_cast<const rt::StaticTextDef*>(def), *movie_, m, ct, t.clip);
            break;
        case rt::CharacterKind::Bitmap:
            drawBitmap(*static_cast<const rt::BitmapDef*>(def), m, ct, t);
            break;
        default:
            break;
    }
}

void Painter::drawBitmap(const rt::BitmapDef& bitmap, const cairo_matrix_t& m, const rt::ColorTransform& ct,
                         const Target& t) {
    PatternPtr p = bitmaps_.pattern(bitmap, m, true, false, t.clip);
    if (!p) return;
    cairo_identity_matrix(t.cr);
    cairo_set_source(t.cr, p.get());
    cairo_new_path(t.cr);
    // A bitmap put down one to one covers whole pixels: filling those (not its own outline, which may
    // start part way into a pixel) keeps a faded photo off cairo's masked path for unaligned edges.
    if (const auto whole = BitmapCache::wholePixels(bitmap, m)) {
        cairo_rectangle(t.cr, whole->x, whole->y, whole->width, whole->height);
    } else {
        cairo_set_matrix(t.cr, &m);
        cairo_rectangle(t.cr, 0, 0, bitmap.width, bitmap.height);
    }
    const double alpha = std::clamp(ct.alphaMul, 0.0, 1.0);
    if (alpha >= 1) {
        cairo_fill(t.cr);
        return;
    }
    cairo_save(t.cr);
    cairo_clip(t.cr);
    paintWithAlpha(t.cr, alpha);
    cairo_restore(t.cr);
}

void Painter::warmUp(const rt::MovieDef& movie, double scale) {
    if (movie_ != &movie) clear();
    movie_ = &movie;
    // Picture memory mapped now rather than while playing: over a few kicks the ball's, goalkeeper's and
    // shadow's poses fill about twenty screens' worth, and the kept pictures grow to their budget (a
    // screen's worth, see FrameCaches) over a longer stretch. FrameCaches caps what is mapped.
    const double screenBytes = std::ceil(movie.width * scale) * std::ceil(movie.height * scale) * 4;
    if (screenBytes > 0) caches_.reserve(std::size_t(std::clamp(20 * screenBytes, 16e6, 1e9)));
    const std::string digits = "0123456789";
    for (const auto& [id, def] : movie.dictionary) {
        switch (def->kind()) {
            case rt::CharacterKind::Shape:
                shapes_.prepare(static_cast<const rt::ShapeDef&>(*def).graphics);
                break;
            case rt::CharacterKind::Bitmap:
                // Photos are mostly shown at their own size: their copy at the output size is made now,
                // not on the frame that first fades them in; recipes are drawn at that size.
                bitmaps_.prescale(static_cast<const rt::BitmapDef&>(*def), scale);
                break;
            case rt::CharacterKind::TextField: {
                const auto& field = static_cast<const rt::TextFieldDef&>(*def);
                texts_.warmGlyphs(movie, field.format, field.gridFit, field.text + digits, scale);
                break;
            }
            case rt::CharacterKind::StaticText:
                for (const rt::TextRun& run : static_cast<const rt::StaticTextDef&>(*def).runs)
                    texts_.warmGlyphs(movie, run.format, rt::GridFit::Subpixel, run.text, scale);
                break;
            default:
                break;
        }
    }
}

// --- bookkeeping ---------------------------------------------------------------------------------------

void Painter::endFrame() {
    caches_.endFrame();
    shapes_.endFrame();
    texts_.endFrame();
    onStage_.clear();
    if (stage_ && movie_) addBitmapsOf(*stage_, *movie_, onStage_);
    bitmaps_.endFrame(onStage_);
    frameOutlines_.clear();
}

void Painter::clear() {
    caches_.clear();
    frameOutlines_.clear();
    shapes_.clear();
    texts_.clear();
    bitmaps_.clear();
}

}  // namespace render
