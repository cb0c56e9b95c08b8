#include "render/cache/StillBackdrop.h"

#include <algorithm>

#include "render/PaintWithAlpha.h"
#include "render/cache/DrawingSignature.h"

namespace render {

namespace {

// Frames a child must have looked the same before it goes into a picture of its own: one that changes
// every other frame would otherwise have its picture made over and over.
constexpr int kStillFrames = 2;
// Frames a child must have been fit for the backdrop before it joins: every child that joins or leaves
// means painting the whole backdrop again, so only the ones that have settled for a second join.
constexpr int kSettledFrames = 24;

bool samePlace(const double (&a)[6], const cairo_matrix_t& m) {
    return a[0] == m.xx && a[1] == m.yx && a[2] == m.xy && a[3] == m.yy && a[4] == m.x0 && a[5] == m.y0;
}

bool sameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

void StillBackdrop::update(const rt::DisplayObjectContainer& root,
                         const std::function<PixelRect(std::size_t)>& bounds) {
    const auto& children = root.children();
    std::unordered_map<const rt::DisplayObject*, Seen> now;
    current_.clear();
    lives_.clear();
    still_.assign(children.size(), false);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const rt::DisplayObject* child = children[i].get();
        Seen s{displaySignature(*child)};
        auto before = seen_.find(child);
        if (before != seen_.end() && before->second.signature == s.signature) {
            s.stillFrames = before->second.stillFrames + 1;
            s.fitFrames = before->second.fitFrames;
            s.inBackdrop = before->second.inBackdrop;
        }
        now.emplace(child, s);
        current_.emplace_back(child, s.signature);
        lives_.push_back(child->lifeToken());
        const rt::BlendMode blend = child->props().blend;
        still_[i] = s.stillFrames >= kStillFrames &&
                    (blend == rt::BlendMode::Normal || blend == rt::BlendMode::Layer);
    }
    // A mask and what it masks are drawn together.
    for (std::size_t i = 0; i < children.size(); ++i) {
        const int clipDepth = children[i]->props().clipDepth;
        if (clipDepth <= 0) continue;
        still_[i] = false;
        for (std::size_t j = i + 1; j < children.size() && children[j]->depth() <= clipDepth; ++j)
            still_[j] = false;
    }

    // Fit for the backdrop is a still child that overlaps nothing below it which is drawn apart.
    backdropped_.assign(children.size(), false);
    backdropChildren_.clear();
    std::vector<PixelRect> apart;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const PixelRect box = children[i]->visible() ? bounds(i) : PixelRect{};
        bool fit = still_[i];
        for (const PixelRect& other : apart)
            if (fit && !intersect(box, other).empty()) fit = false;
        Seen& s = now[children[i].get()];
        s.fitFrames = fit ? s.fitFrames + 1 : 0;
        s.inBackdrop = fit && (s.inBackdrop || s.fitFrames >= kSettledFrames);
        if (s.inBackdrop) {
            backdropped_[i] = true;
            backdropChildren_.push_back(i);
            // Its own picture goes before the backdrop that takes it in is made, not after: never both.
            if (auto own = pictures_.find(children[i].get()); own != pictures_.end()) {
                spares_.give(std::move(own->second.surface));
                pictures_.erase(own);
            }
        } else if (!box.empty()) {
            apart.push_back(box);
        }
    }
    seen_ = std::move(now);
}

bool StillBackdrop::refresh(Picture& p, const std::vector<std::size_t>& children, const cairo_matrix_t& base,
                          const PixelRect& clip) {
    Layers layers;
    for (std::size_t i : children) layers.push_back(current_[i]);
    p.used = true;
    if (p.surface && samePlace(p.matrix, base) && p.clip == clip && p.layers == layers) return false;
    p.layers = std::move(layers);
    const double m[6] = {base.xx, base.yx, base.xy, base.yy, base.x0, base.y0};
    std::copy(std::begin(m), std::end(m), p.matrix);
    p.clip = clip;
    return true;
}

void StillBackdrop::render(Picture& p, const std::function<void(cairo_t*)>& under, const Paint& paint,
                         const std::vector<std::size_t>& children) {
    spares_.give(std::move(p.surface));
    if (p.rect.empty()) return;
    p.surface = spares_.take(p.rect.width, p.rect.height);
    cairo_surface_t* s = p.surface.get();
    if (!s) return;
    cairo_surface_set_device_offset(s, -p.rect.x, -p.rect.y);
    ContextPtr cr(cairo_create(s));
    if (under) under(cr.get());
    paint(cr.get(), children);
    cr.reset();
    cairo_surface_set_device_offset(s, 0, 0);
}

// One picture of the whole backdrop: a second one of its part at the back, kept to remake it faster when
// a child higher up joins or leaves, would hold another screen's worth of memory for a rare frame.
void StillBackdrop::copyBackdrop(cairo_t* cr, const cairo_matrix_t& base, const PixelRect& clip,
                                 const std::function<void(cairo_t*)>& paintBackground, const Paint& paint) {
    if (backdropChildren_.empty()) {  // the stage colour alone is quicker painted than copied
        paintBackground(cr);
        return;
    }
    if (refresh(backdrop_, backdropChildren_, base, clip)) {
        backdrop_.rect = clip;
        render(backdrop_, paintBackground, paint, backdropChildren_);
    }
    if (!backdrop_.surface) {  // no memory for it: draw as if there were no backdrop
        paintBackground(cr);
        paint(cr, backdropChildren_);
        return;
    }
    copy(cr, backdrop_);
}

// Nothing lies under a backdrop: copied, not blended.
void StillBackdrop::copy(cairo_t* cr, const Picture& p) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, p.surface.get(), p.rect.x, p.rect.y);
    cairo_rectangle(cr, p.rect.x, p.rect.y, p.rect.width, p.rect.height);
    cairo_fill(cr);
    cairo_restore(cr);
}

void StillBackdrop::drawStill(cairo_t* cr, std::size_t index, const cairo_matrix_t& base, const PixelRect& clip,
                            const std::function<PixelRect()>& bounds, const Paint& paint) {
    const std::vector<std::size_t> child{index};
    Picture& p = pictures_[current_[index].first];
    if (!sameOwner(p.life, lives_[index])) {  // another object at a reused address
        p.layers.clear();
        p.life = lives_[index];
    }
    if (refresh(p, child, base, clip)) {
        p.rect = intersect(bounds(), clip);
        render(p, nullptr, paint, child);
    }
    if (!p.surface) {
        if (!p.rect.empty()) paint(cr, child);  // no memory for it: draw it directly
        return;
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, p.surface.get(), p.rect.x, p.rect.y);
    cairo_rectangle(cr, p.rect.x, p.rect.y, p.rect.width, p.rect.height);
    cairo_clip(cr);
    paintWithAlpha(cr, 1);
    cairo_restore(cr);
}

void StillBackdrop::endFrame() {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.used) {
            it->second.used = false;
            ++it;
            continue;
        }
        spares_.give(std::move(it->second.surface));
        it = pictures_.erase(it);
    }
    if (!backdrop_.used) {
        spares_.give(std::move(backdrop_.surface));
        backdrop_ = Picture{};
    }
    backdrop_.used = false;
}

void StillBackdrop::clear() {
    seen_.clear();
    current_.clear();
    lives_.clear();
    still_.clear();
    backdropped_.clear();
    backdropChildren_.clear();
    backdrop_ = Picture{};
    pictures_.clear();
}

}  // namespace render
