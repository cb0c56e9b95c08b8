#pragma once

// Fills and strokes of shapes and morphs, with their outlines and gradients built once.

#include <cairo.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "render/BitmapCache.h"
#include "render/CairoUtil.h"
#include "render/ShapeGeometry.h"
#include "runtime/Definitions.h"

namespace render {

// A drawing made ready for cairo: one outline per path and the gradient of every gradient fill.
struct PreparedShape {
    const rt::ShapeGraphics* graphics = nullptr;
    std::vector<OutlinePath> outlines;
    std::vector<PatternPtr> gradients;  // by fill index; null for other kinds
};

class ShapeRenderer {
public:
    explicit ShapeRenderer(BitmapCache& bitmaps) : bitmaps_(bitmaps) {}

    const PreparedShape& prepare(const rt::ShapeGraphics& graphics);
    // The morph at `ratio`; kept until the end of the frame after the last one that asked for it.
    const PreparedShape& prepareMorph(const rt::MorphShapeDef& morph, double ratio);

    // Paints every path, back to front, through `toDevice`; the colour transform tints fills and strokes.
    // `visible` holds the device pixels the drawing can change (see BitmapCache::pattern).
    void draw(cairo_t* cr, const PreparedShape& shape, const rt::MovieDef& movie,
              const cairo_matrix_t& toDevice, const rt::ColorTransform& ct, const PixelRect& visible);

    // Whether `ct` can be applied while painting rather than to the finished picture: only when
    // nothing painted overlaps anything else of the same shape, and bitmaps are only faded.
    static bool tintsExactly(const rt::ShapeGraphics& graphics, const rt::ColorTransform& ct);

    void endFrame();
    void clear();

private:
    struct Morph {
        rt::ShapeGraphics graphics;
        std::unique_ptr<PreparedShape> prepared;
        std::uint64_t lastUsed = 0;
    };

    void paintFill(cairo_t* cr, const PreparedShape& shape, int index, const rt::MovieDef& movie,
                   const cairo_matrix_t& toDevice, const rt::ColorTransform& ct, const PixelRect& visible);
    void paintStroke(cairo_t* cr, const rt::Stroke& stroke, const rt::ColorTransform& ct);

    BitmapCache& bitmaps_;
    std::map<const rt::ShapeGraphics*, std::unique_ptr<PreparedShape>> shapes_;
    std::map<std::pair<const rt::MorphShapeDef*, double>, Morph> morphs_;
    std::uint64_t frame_ = 0;
};

// The gradient of a fill in the shape's own points, its stop colours through `ct`.
PatternPtr makeGradient(const rt::Fill& fill, const rt::ColorTransform& ct);

}  // namespace render
