/*
 * Implements where a display object sits in the tree and how its look is changed. Stage and root
 * are found by walking parent links upward. Each setter writes into props_ and then calls
 * invalidate, which looks up the stage and marks it changed; setters given a value equal to the
 * current one return before that. Graphic takes its bounds from the kind of its definition.
 */
#include "runtime/DisplayObject.h"

#include <cmath>

#include "runtime/DisplayObjectContainer.h"
#include "runtime/MovieClip.h"
#include "runtime/Stage.h"

namespace rt {

// Weak copies handed out by lifeToken watch this shared pointer and expire when the object is
// destroyed.
DisplayObject::DisplayObject() : life_(std::make_shared<const int>(0)) {}

DisplayObject::~DisplayObject() = default;

void DisplayObject::attach(Player* player, const CharacterDef* definition) {
    player_ = player;
    definition_ = definition;
}

Stage* DisplayObject::stage() const {
    const DisplayObject* top = this;
    while (top->parent_) top = top->parent_;
    // The topmost ancestor is returned only if it is a Stage; a subtree that is not on the stage
    // gives null.
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(top));
}

MovieClip* DisplayObject::root() const {
    const DisplayObject* node = this;
    while (node->parent_ && !dynamic_cast<const Stage*>(node->parent_)) node = node->parent_;
    if (!node->parent_) return nullptr;
    return dynamic_cast<MovieClip*>(const_cast<DisplayObject*>(node));
}

LoaderInfo* DisplayObject::loaderInfo() const {
    Stage* s = stage();
    return s ? &s->loaderInfo() : nullptr;
}

void DisplayObject::setX(double points) {
    // For example, setX(12.345) keeps trunc(246.9) = 246 twips, so x() then reads 12.3.
    props_.matrix.tx = pointsToTwipsTruncated(points);
    invalidate();
}

void DisplayObject::setY(double points) {
    props_.matrix.ty = pointsToTwipsTruncated(points);
    invalidate();
}

double DisplayObject::scaleX() const { return std::hypot(props_.matrix.a, props_.matrix.b); }
double DisplayObject::scaleY() const { return std::hypot(props_.matrix.c, props_.matrix.d); }

// A new scale keeps the axis' direction (rotation and skew); from zero the axis lies along x or y.
void DisplayObject::setScaleX(double factor) {
    double current = scaleX();
    Matrix& m = props_.matrix;
    if (current == 0) {
        m.a = factor;
        m.b = 0;
    } else {
        // Dividing by the length keeps the axis direction. For example, a = 0.6 and b = 0.8 (scale
        // 1) with factor 2 become a = 1.2 and b = 1.6.
        m.a = m.a / current * factor;
        m.b = m.b / current * factor;
    }
    invalidate();
}

void DisplayObject::setScaleY(double factor) {
    double current = scaleY();
    Matrix& m = props_.matrix;
    if (current == 0) {
        m.c = 0;
        m.d = factor;
    } else {
        m.c = m.c / current * factor;
        m.d = m.d / current * factor;
    }
    invalidate();
}

void DisplayObject::setMatrix(const Matrix& matrix) {
    if (props_.matrix == matrix) return;
    props_.matrix = matrix;
    invalidate();
}

void DisplayObject::setColorTransform(const ColorTransform& transform) {
    if (props_.colorTransform == transform) return;
    props_.colorTransform = transform;
    invalidate();
}

void DisplayObject::setProps(const PlaceProps& props) {
    if (props_ == props) return;
    props_ = props;
    invalidate();
}

void DisplayObject::applyTimelineProps(const PlaceProps& props) {
    // Recorded before setProps, so timelineProps holds these values even when setProps returns
    // early because they are unchanged.
    timelineProps_ = props;
    setProps(props);
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = props_.matrix;
    // concat applies its second argument first, so each ancestor wraps the result from outside;
    // the translation is rounded to whole twips at every level.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = concat(p->props_.matrix, m);
    return m;
}

void DisplayObject::invalidate() const {
    // An object that is not on the stage marks nothing.
    if (Stage* s = stage()) s->markChanged();
}

std::optional<Rect> Graphic::localBounds() const {
    const CharacterDef* def = definition();
    if (!def) return std::nullopt;
    switch (def->kind()) {
        case CharacterKind::Shape: return static_cast<const ShapeDef*>(def)->graphics.bounds;
        case CharacterKind::MorphShape: {
            const auto* morph = static_cast<const MorphShapeDef*>(def);
            // The box covers both end shapes of the morph.
            return unite(morph->start.bounds, morph->end.bounds);
        }
        case CharacterKind::StaticText: {
            const auto* text = static_cast<const StaticTextDef*>(def);
            // Static text bounds go through the text's own matrix.
            return text->matrix.apply(text->bounds);
        }
        case CharacterKind::Bitmap: {
            const auto* bitmap = static_cast<const BitmapDef*>(def);
            // A bitmap spans its pixel size from the origin.
            return Rect{0, 0, double(bitmap->width), double(bitmap->height)};
        }
        default: return std::nullopt;
    }
}

}  // namespace rt
