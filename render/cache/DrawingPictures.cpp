/*
 * Keeps bitmaps of display groups, keyed by drawing signature, linear transform and sub-pixel
 * phase, and hands back a surface with the device rectangle to put it at. find tracks each
 * instance across frames in shown_. It reuses the last signature while the stage's change counter
 * stays put, and makes a picture only on the first miss in a row or when a drawing comes back.
 * endFrame must run once per frame after every find: it forgets instances not asked about, ages
 * out drawings and pictures, trims to the budget, then advances the frame counter that lastUsed is
 * measured against.
 */
#include "render/cache/DrawingPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

#include "render/cache/DrawingSignature.h"

namespace render {

namespace {

// Pictures wider or taller than this are not kept.
constexpr int kMaxSide = 4096;
// After showing this many new drawings in a row an instance is drawn directly, until it shows a drawing
// again (held, or come back): making a picture only pays when it is shown more than once.
constexpr int kRestlessFrames = 2;
// A picture not shown for this many frames (ten seconds of play) is let go.
constexpr std::uint64_t kKeepFrames = 240;

// True when both pointers share one control block, two empty ones included, so a new object at a
// freed object's address is told apart from it.
bool sameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

std::size_t DrawingPictures::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::uint64_t>{}(k.signature);
    for (double v : {k.xx, k.yx, k.xy, k.yy, k.phaseX, k.phaseY})
        h = h * 0x9e3779b97f4a7c15ull + std::hash<double>{}(v);
    return h;
}

// Only the translation's fraction is kept: x0 = -2.25 floors to -3 and gives phaseX 0.75, so the
// same drawing at any whole-pixel offset with that phase shares one key.
DrawingPictures::Key DrawingPictures::keyOf(std::uint64_t signature, const cairo_matrix_t& m) {
    return {signature, m.xx, m.yx, m.xy, m.yy, m.x0 - std::floor(m.x0), m.y0 - std::floor(m.y0)};
}

std::optional<DrawingPictures::Placed> DrawingPictures::find(const rt::DisplayObject& o, const cairo_matrix_t& m,
                                                       const rt::Stage& stage, bool snap,
                                                       const std::function<PixelRect()>& bounds,
                                                       const Paint& paint) {
    auto it = shown_.find(&o);
    // A stale entry, for an object gone or another one now at this address, is dropped so its
    // signature and miss count are not inherited.
    if (it != shown_.end() && (it->second.life.expired() || !sameOwner(it->second.life, o.lifeToken()))) {
        shown_.erase(it);
        it = shown_.end();
    }
    const bool seenBefore = it != shown_.end();
    if (!seenBefore) it = shown_.emplace(&o, Shown{}).first;
    Shown& s = it->second;
    if (!seenBefore) s.life = o.lifeToken();
    s.used = true;
    // The change counter is global: only when it moved is the subtree itself looked at.
    const std::uint64_t signature =
        seenBefore && s.changeCount == stage.changeCount() ? s.key.signature : subtreeSignature(o);
    s.changeCount = stage.changeCount();

    const Key key = keyOf(signature, m);
    Picture* p = nullptr;
    if (auto found = pictures_.find(key); found != pictures_.end()) {
        p = &found->second;
        s.key = key;
    } else if (auto last = pictures_.find(s.key); snap && seenBefore && last != pictures_.end() &&
                                                  s.key.signature == signature && s.key.sameTurn(key)) {
        p = &last->second;  // only moved: shifted by whole pixels, as cached instances are
    }
    if (p) {
        s.misses = 0;
    } else {
        s.key = key;
        const bool cameBack = unpictured_.erase(key) > 0;
        if (++s.misses < kRestlessFrames || cameBack) p = make(key, m, bounds, paint);
        if (!p) unpictured_[key] = frame_;
    }
    if (!p) return std::nullopt;
    // The hit count and frame decide endFrame's eviction order.
    ++p->shown;
    p->lastUsed = frame_;
    // Placed by the shift since drawing: drawn at tx 10.3 over rect.x 5 and shown at x0 13.3, it
    // lands at x 8. With snap, a move to 13.8 rounds 3.5 up, to x 9.
    PixelRect at = p->rect;
    at.x += int(std::lround(m.x0 - p->tx));
    at.y += int(std::lround(m.y0 - p->ty));
    return Placed{p->surface.get(), at};
}

DrawingPictures::Picture* DrawingPictures::make(const Key& key, const cairo_matrix_t& m,
                                          const std::function<PixelRect()>& bounds, const Paint& paint) {
    // bounds is evaluated only when a picture is made; an empty rect, a side over 4096, or no
    // memory gives null and find returns none.
    const PixelRect r = bounds();
    if (r.empty() || r.width > kMaxSide || r.height > kMaxSide) return nullptr;
    SurfacePtr surface = spares_.take(r.width, r.height);
    if (!surface) return nullptr;
    paint(surface.get(), r);
    Picture& p = pictures_[key];
    p.surface = std::move(surface);
    p.rect = r;
    // The translation at drawing time, the origin find measures later moves from.
    p.tx = m.x0;
    p.ty = m.y0;
    return &p;
}

// The surface's real footprint, row padding included.
std::size_t DrawingPictures::bytesOf(const Picture& p) const {
    return std::size_t(cairo_image_surface_get_stride(p.surface.get())) *
           std::size_t(cairo_image_surface_get_height(p.surface.get()));
}

void DrawingPictures::endFrame() {
    for (auto it = shown_.begin(); it != shown_.end();) {
        if (!it->second.used || it->second.life.expired()) {
            it = shown_.erase(it);
            continue;
        }
        it->second.used = false;
        ++it;
    }
    // lastUsed never exceeds frame_, so the difference is the age: at 240 frames an entry stays,
    // at 241 it goes.
    std::erase_if(unpictured_, [&](const auto& entry) { return frame_ - entry.second > kKeepFrames; });

    std::size_t bytes = 0;
    std::vector<std::tuple<std::uint64_t, std::uint64_t, Key>> byWorth;
    // Ages out pictures first, then totals the rest and lists them with hit count and last frame
    // for the budget pass.
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            spares_.give(std::move(it->second.surface));
            it = pictures_.erase(it);
            continue;
        }
        bytes += bytesOf(it->second);
        byWorth.emplace_back(it->second.shown, it->second.lastUsed, it->first);
        ++it;
    }
    if (bytes > budget_) {
        // Ascending by times shown, then by last frame: a picture shown 3 times goes before one
        // shown 5 times however recent, so a loop larger than the budget keeps its most shown
        // drawings.
        std::sort(byWorth.begin(), byWorth.end(), [](const auto& a, const auto& b) {
            return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
        });
        for (const auto& [shown, lastUsed, key] : byWorth) {
            if (bytes <= budget_) break;
            if (lastUsed == frame_) continue;  // this frame's pictures stay
            auto it = pictures_.find(key);
            bytes -= bytesOf(it->second);
            spares_.give(std::move(it->second.surface));
            pictures_.erase(it);
        }
    }
    // Advanced last, so every find of the next frame stamps the new number.
    ++frame_;
}

// frame_ and the budget stay; only what was cached is forgotten.
void DrawingPictures::clear() {
    pictures_.clear();
    unpictured_.clear();
    shown_.clear();
}

}  // namespace render
