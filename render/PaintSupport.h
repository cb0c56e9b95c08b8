#pragma once

// Small pieces the painter's units share: where drawing goes, the lists it walks, and what the
// display properties ask of cairo.

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "render/CairoUtil.h"
#include "render/FilterEffects.h"
#include "render/PaintWithAlpha.h"
#include "render/ShapeGeometry.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Stage.h"

namespace render {

// Where drawing goes: a context in device coordinates and the device pixels it can still change.
struct Target {
    cairo_t* cr;
    PixelRect clip;
};

// The children of a container or the drawings of a button's state, back to front.
class ChildList {
public:
    explicit ChildList(const std::vector<std::unique_ptr<rt::DisplayObject>>& owned)
        : owned_(owned.data()), size_(owned.size()) {}
    explicit ChildList(const std::vector<const rt::DisplayObject*>& plain)
        : plain_(plain.data()), size_(plain.size()) {}
    std::size_t size() const { return size_; }
    const rt::DisplayObject& operator[](std::size_t i) const { return owned_ ? *owned_[i] : *plain_[i]; }

private:
    const std::unique_ptr<rt::DisplayObject>* owned_ = nullptr;
    const rt::DisplayObject* const* plain_ = nullptr;
    std::size_t size_;
};

// The part of a mask that clips: one filled outline where it stands on the device.
struct MaskOutline {
    const OutlinePath* outline;
    cairo_matrix_t toDevice;
    bool evenOdd;
};

inline bool invisible(const rt::ColorTransform& ct) {
    return std::max(ct.alphaAdd, 255 * ct.alphaMul + ct.alphaAdd) <= 0;
}

inline bool blendNeedsGroup(rt::BlendMode blend) {
    return blend != rt::BlendMode::Normal && blend != rt::BlendMode::Layer;
}

inline cairo_operator_t operatorOf(rt::BlendMode blend) {
    switch (blend) {
        case rt::BlendMode::Multiply:
            return CAIRO_OPERATOR_MULTIPLY;
        case rt::BlendMode::Screen:
            return CAIRO_OPERATOR_SCREEN;
        case rt::BlendMode::Lighten:
            return CAIRO_OPERATOR_LIGHTEN;
        case rt::BlendMode::Darken:
            return CAIRO_OPERATOR_DARKEN;
        case rt::BlendMode::Difference:
            return CAIRO_OPERATOR_DIFFERENCE;
        case rt::BlendMode::Add:
            return CAIRO_OPERATOR_ADD;
        case rt::BlendMode::Overlay:
            return CAIRO_OPERATOR_OVERLAY;
        case rt::BlendMode::HardLight:
            return CAIRO_OPERATOR_HARD_LIGHT;
        case rt::BlendMode::Alpha:
            return CAIRO_OPERATOR_DEST_IN;
        case rt::BlendMode::Erase:
            return CAIRO_OPERATOR_DEST_OUT;
        // Subtract and invert have no cairo operator; the movie does not use them.
        default:
            return CAIRO_OPERATOR_OVER;
    }
}

// How far a matrix stretches a length at most, for padding boxes by stroke widths.
inline double stretch(const cairo_matrix_t& m) {
    return std::max(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy));
}

inline void copyPixels(const PixelView& from, const PixelView& to) {
    for (int y = 0; y < from.height; ++y) std::memcpy(to.row(y), from.row(y), std::size_t(from.width) * 4);
}

// The top left `width` × `height` pixels of an image surface.
inline PixelView viewOf(cairo_surface_t* s, int width, int height) {
    cairo_surface_flush(s);
    return {reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s)), width, height,
            cairo_image_surface_get_stride(s) / 4};
}

// The main timeline when it is drawn as it stands, with nothing of its own that needs a group.
inline const rt::DisplayObjectContainer* plainRoot(const rt::Stage& stage) {
    if (stage.children().size() != 1) return nullptr;
    const auto* root = dynamic_cast<const rt::DisplayObjectContainer*>(stage.children().front().get());
    if (!root) return nullptr;
    const rt::PlaceProps& p = root->props();
    const bool plain = p.visible && p.colorTransform.isIdentity() && p.filters.empty() && !p.cacheAsBitmap &&
                       !blendNeedsGroup(p.blend) && p.clipDepth == 0;
    return plain ? root : nullptr;
}

}  // namespace render
