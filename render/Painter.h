#pragma once

// The walk over the display list behind render::Renderer, with what it keeps between frames.
// Its members are spread over a few units: Painter.cpp (the walk), PainterGroups.cpp (faded, tinted,
// filtered, blended and cached groups) and PainterMasks.cpp (extents and clip-depth masks).

#include <cairo.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_set>
#include <vector>

#include "render/BitmapCache.h"
#include "render/ChangedArea.h"
#include "render/PaintSupport.h"
#include "render/ShapeRenderer.h"
#include "render/TextRenderer.h"
#include "render/cache/FrameCaches.h"
#include "runtime/Definitions.h"
#include "runtime/DisplayObject.h"
#include "runtime/Stage.h"

namespace render {

class Painter {
public:
    explicit Painter(bool keepPictures = true) : caches_(keepPictures) {}
    // With `changes`, also finds where the picture changed since the last call with it, and returns
    // those rectangles.
    const std::vector<PixelRect>* draw(const rt::Stage& stage, const rt::MovieDef& movie, cairo_t* cr, double scale,
                                       ChangedArea* changes = nullptr);
    void warmUp(const rt::MovieDef& movie, double scale);
    void clear();

private:
    void drawRoot(const rt::DisplayObjectContainer& root, const cairo_matrix_t& rootToDevice,
                  const cairo_matrix_t& base, const Target& t,
                  const std::function<void(cairo_t*)>& paintBackground);
    void drawObject(const rt::DisplayObject& o, const cairo_matrix_t& parent,
                    const rt::ColorTransform& inherited, const Target& t);
    void drawContent(const rt::DisplayObject& o, const cairo_matrix_t& m, const rt::ColorTransform& ct,
                     const Target& t);
    void drawRange(const ChildList& list, std::size_t begin, std::size_t end, const cairo_matrix_t& m,
                   const rt::ColorTransform& ct, const Target& t);
    void drawMasked(const rt::DisplayObject& mask, const ChildList& list, std::size_t begin, std::size_t end,
                    const cairo_matrix_t& m, const rt::ColorTransform& ct, const Target& t);
    void drawGraphic(const rt::Graphic& g, const cairo_matrix_t& m, const rt::ColorTransform& ct,
                     const Target& t);
    void drawBitmap(const rt::BitmapDef& bitmap, const cairo_matrix_t& m, const rt::ColorTransform& ct,
                    const Target& t);
    void drawLayered(const rt::DisplayObject& o, const cairo_matrix_t& m, const rt::ColorTransform& ct,
                     const Target& t);

    bool tintsExactly(const rt::DisplayObject& o, const rt::ColorTransform& ct) const;
    static bool worthAPicture(const rt::DisplayObject& o);
    static bool costlyDrawing(const rt::DisplayObject& o, const rt::ColorTransform& ct);
    DeviceBox deviceBounds(const rt::DisplayObject& o, const cairo_matrix_t& m);
    int filterSpread(const std::vector<rt::Filter>& filters, bool vertical) const;
    void collectMask(const rt::DisplayObject& o, const cairo_matrix_t& m, std::vector<MaskOutline>& out);
    const OutlinePath& rectOutline(const rt::Rect& r);

    void paint(cairo_surface_t* surface, const PixelRect& rect, const rt::DisplayObject& o,
               const cairo_matrix_t& m, bool withFilters);
    void composite(cairo_surface_t* surface, const PixelRect& at, const rt::ColorTransform& ct,
                   rt::BlendMode blend, bool scratch, const Target& t);
    void endFrame();

    const rt::MovieDef* movie_ = nullptr;
    const rt::Stage* stage_ = nullptr;
    double scale_ = 1;

    BitmapCache bitmaps_;
    std::unordered_set<const rt::BitmapDef*> onStage_;  // the bitmaps the stage can show, kept for its memory
    ShapeRenderer shapes_{bitmaps_};
    TextRenderer texts_;
    FrameCaches caches_;
    std::deque<OutlinePath> frameOutlines_;  // boxes that stand in for masks, kept for one frame
    std::vector<std::uint32_t> blurScratch_;
};

}  // namespace render
