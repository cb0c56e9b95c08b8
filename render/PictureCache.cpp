/*
 * Keeps one device-space picture per display object from frame to frame and decides, on each
 * lookup, whether to reuse it, repaint it or give up on it. find keys entries by object address
 * and uses the weak life token to tell a new object at a reused address apart. It compares the
 * matrix's linear part and the subtree signature, and calls redraw, which takes a surface from the
 * shared spares and runs the caller's paint. endFrame is meant to run once after a frame's
 * lookups: entries not looked up since the last endFrame give their surfaces back.
 */
#include "render/PictureCache.h"

#include <cmath>

#include "render/Signature.h"

namespace render {

namespace {

// Pictures wider or taller than this are not kept.
constexpr int kMaxSide = 4096;
// After changing this many frames in a row a subtree is drawn directly until it holds still again.
constexpr int kRestlessFrames = 2;

// Two weak pointers share an owner when neither orders before the other. This still works after
// they expire.
bool sameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

std::optional<PictureCache::Placed> PictureCache::find(const rt::DisplayObject& o, const cairo_matrix_t& m,
                                                       const rt::Stage& stage,
                                                       const std::function<PixelRect()>& bounds,
                                                       const Paint& paint) {
    auto it = pictures_.find(&o);
    // An expired or different token means the address now belongs to another object, so the old
    // entry is dropped.
    if (it != pictures_.end() && (it->second.life.expired() || !sameOwner(it->second.life, o.lifeToken()))) {
        pictures_.erase(it);
        it = pictures_.end();
    }
    if (it == pictures_.end()) {
        it = pictures_.emplace(&o, Picture{}).first;
        it->second.life = o.lifeToken();
        it->second.signature = subtreeSignature(o);
        it->second.changeCount = stage.changeCount();
        it->second.xx = m.xx, it->second.yx = m.yx, it->second.xy = m.xy, it->second.yy = m.yy;
        it->second.valid = redraw(it->second, m, bounds, paint);
    } else {
        Picture& p = it->second;
        // Only scale, rotation and skew are compared. A translation change alone keeps the picture
        // and shifts it below.
        const bool sameTurn = p.xx == m.xx && p.yx == m.yx && p.xy == m.xy && p.yy == m.yy;
        // The change counter is global: only when it moved is the subtree itself looked at.
        const bool unchanged =
            sameTurn && (p.changeCount == stage.changeCount() || subtreeSignature(o) == p.signature);
        p.changeCount = stage.changeCount();
        if (unchanged) {
            p.changes = 0;
            if (!p.valid) p.valid = redraw(p, m, bounds, paint);
        } else {
            p.signature = subtreeSignature(o);
            p.xx = m.xx, p.yx = m.yx, p.xy = m.xy, p.yy = m.yy;
            // The first change after a still frame sets changes to 1 and repaints. A second change
            // in a row reaches 2, skips redraw through the short circuit and returns none until an
            // unchanged frame resets the count and repaints.
            p.valid = ++p.changes < kRestlessFrames && redraw(p, m, bounds, paint);
        }
    }
    Picture& p = it->second;
    p.used = true;
    if (!p.valid) return std::nullopt;
    PixelRect at = p.rect;
    // The picture moves by the rounded change in translation. Drawn at x0 10.3 and now at 12.8, it
    // shifts lround(2.5) = 3 pixels.
    at.x += int(std::lround(m.x0 - p.tx));
    at.y += int(std::lround(m.y0 - p.ty));
    return Placed{p.surface.get(), at};
}

bool PictureCache::redraw(Picture& p, const cairo_matrix_t& m, const std::function<PixelRect()>& bounds,
                          const Paint& paint) {
    const PixelRect r = bounds();
    // An empty box, or one wider or taller than kMaxSide, leaves the picture invalid so the caller
    // draws directly.
    if (r.empty() || r.width > kMaxSide || r.height > kMaxSide) return false;
    // The old surface goes back to the spares before a new one is taken, so the same one can be
    // reused when it fits.
    spares_.give(std::move(p.surface));
    p.surface = spares_.take(r.width, r.height);
    if (!p.surface) return false;
    paint(p.surface.get(), r);
    p.rect = r;
    p.tx = m.x0;
    p.ty = m.y0;
    return true;
}

void PictureCache::endFrame() {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.used && !it->second.life.expired()) {
            ++it;
            continue;
        }
        spares_.give(std::move(it->second.surface));
        it = pictures_.erase(it);
    }
    // Survivors are unmarked so that the next frame's lookups decide whether they are kept.
    for (auto& entry : pictures_) entry.second.used = false;
}

}  // namespace render
