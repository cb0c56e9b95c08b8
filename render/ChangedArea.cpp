#include "render/ChangedArea.h"

#include <algorithm>
#include <cstring>

#include "render/PaintSupport.h"
#include "render/cache/DrawingSignature.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/SimpleButton.h"

namespace render {

namespace {

std::uint64_t mix(std::uint64_t seed, std::uint64_t value) {
    // splitmix64's finaliser over the pair: neighbouring depths and matrices land far apart.
    std::uint64_t z = seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

std::uint64_t mix(std::uint64_t seed, const cairo_matrix_t& m) {
    for (double v : {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        seed = mix(seed, bits);
    }
    return seed;
}

// A clip whose children may be told apart: drawn one by one straight onto what lies below, in their
// own places (no group, filter, tint or blend of its own between them and the picture).
bool plainClip(const rt::DisplayObject& o) {
    if (!dynamic_cast<const rt::DisplayObjectContainer*>(&o) || dynamic_cast<const rt::SimpleButton*>(&o))
        return false;
    const rt::PlaceProps& p = o.props();
    return p.filters.empty() && !p.cacheAsBitmap && p.colorTransform.isIdentity() &&
           p.blend == rt::BlendMode::Normal && p.clipDepth == 0;
}

bool touch(const PixelRect& a, const PixelRect& b) {
    return a.x <= b.right() && b.x <= a.right() && a.y <= b.bottom() && b.y <= a.bottom();
}

bool byKey(const auto& a, const auto& b) { return a.key < b.key; }

// Frames a main timeline's child is drawn again after it last changed: kept pictures of children that
// held still are laid over from their second still frame on.
constexpr int kSettleFrames = 2;

}  // namespace

const std::vector<PixelRect>& ChangedArea::update(const rt::Stage& stage, const cairo_matrix_t& toDevice,
                                                  const PixelRect& clip, std::uint32_t background,
                                                  const Bounds& bounds) {
    bounds_ = &bounds;
    pieces_.clear();
    children_.clear();
    std::uint64_t seed = mix(std::uint64_t(0), std::uint64_t(background));
    seed = mix(mix(mix(seed, std::uint64_t(clip.x)), std::uint64_t(clip.y)),
               (std::uint64_t(std::uint32_t(clip.width)) << 32) | std::uint32_t(clip.height));
    collect(stage, toDevice, seed);
    if (const rt::DisplayObjectContainer* root = plainRoot(stage)) {
        const cairo_matrix_t rootToDevice =
            compose(compose(toDevice, toCairo(stage.matrix())), toCairo(root->matrix()));
        const std::uint64_t inside = mix(seed, rootToDevice);
        for (const auto& child : root->children())
            children_.push_back({mix(mix(inside, std::uint64_t(std::int64_t(child->depth()))), displaySignature(*child)),
                                 grow(bounds(*child, compose(rootToDevice, toCairo(child->matrix()))), 1, 1)});
    }
    bounds_ = nullptr;
    std::sort(pieces_.begin(), pieces_.end(), byKey<Piece, Piece>);
    std::sort(children_.begin(), children_.end(), byKey<Piece, Piece>);

    changed_.clear();
    compare(pieces_, lastPieces_, clip, 0);
    compare(children_, lastChildren_, clip, kSettleFrames);
    if (!known_) {
        changed_.clear();
        if (!clip.empty()) changed_.push_back(clip);
    }
    std::swap(lastPieces_, pieces_);
    std::swap(lastChildren_, children_);
    known_ = true;
    return changed_;
}

// Marks what `now` and `before` (both by key) do not share, and what has been in `now` unchanged for
// no more than `settle` frames.
void ChangedArea::compare(std::vector<Piece>& now, const std::vector<Piece>& before, const PixelRect& clip,
                          int settle) {
    auto a = before.begin();
    auto b = now.begin();
    while (a != before.end() || b != now.end()) {
        if (b == now.end() || (a != before.end() && a->key < b->key)) {
            mark(intersect(a++->rect, clip));
        } else if (a == before.end() || b->key < a->key) {
            b->age = 0;
            mark(intersect(b++->rect, clip));
        } else {
            b->age = a->age + 1;
            if (b->age <= settle) mark(intersect(b->rect, clip));
            ++a, ++b;
        }
    }
}

// Adds `r`, merging rectangles that overlap or touch into their bounds until none do.
void ChangedArea::mark(const PixelRect& r) {
    if (r.empty()) return;
    PixelRect grown = r;
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = changed_.begin(); it != changed_.end(); ++it) {
            if (!touch(*it, grown)) continue;
            grown = unite(grown, *it);
            changed_.erase(it);
            merged = true;
            break;
        }
    }
    changed_.push_back(grown);
}

void ChangedArea::collect(const rt::DisplayObject& o, const cairo_matrix_t& parent, std::uint64_t context) {
    const rt::PlaceProps& p = o.props();
    if (!p.visible) return;
    const cairo_matrix_t m = compose(parent, toCairo(p.matrix));
    if (!plainClip(o)) {
        // A pixel more than the drawing's own slack: instances put down at whole pixels move by half a
        // pixel at most.
        pieces_.push_back({mix(context, displaySignature(o)), grow((*bounds_)(o, m), 1, 1)});
        return;
    }
    const std::uint64_t inside = mix(mix(context, std::uint64_t(o.characterId())), m);
    const auto& children = static_cast<const rt::DisplayObjectContainer&>(o).children();
    for (std::size_t i = 0; i < children.size();) {
        const rt::DisplayObject& child = *children[i];
        const std::uint64_t here = mix(inside, std::uint64_t(std::int64_t(child.depth())));
        const int clipDepth = child.props().clipDepth;
        if (clipDepth <= 0) {
            collect(child, m, here);
            ++i;
            continue;
        }
        // A mask and what it masks are one piece, within what the mask covers.
        std::uint64_t key = mix(here, displaySignature(child));
        std::size_t j = i + 1;
        for (; j < children.size() && children[j]->depth() <= clipDepth; ++j)
            key = mix(key, displaySignature(*children[j]));
        pieces_.push_back({key, grow((*bounds_)(child, compose(m, toCairo(child.matrix()))), 1, 1)});
        i = j;
    }
}

}  // namespace render
