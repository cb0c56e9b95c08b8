#include "render/BitmapCache.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "render/PaintSupport.h"
#include "render/pictures/Pictures.h"

namespace render {

namespace {

// A resampled copy that has not been drawn for this many frames is let go: ten seconds of play while
// its bitmap is on the stage, a second once it is not.
constexpr std::uint64_t kKeepScaledFrames = 240;
constexpr std::uint64_t kKeepOffStageFrames = 24;

constexpr std::string_view kRecipePrefix = "procedural:";

struct ByteReader {
    std::span<const unsigned char> bytes;
    std::size_t at = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<ByteReader*>(closure);
    if (reader->bytes.size() - reader->at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes.data() + reader->at, length);
    reader->at += length;
    return CAIRO_STATUS_SUCCESS;
}

SurfacePtr decodePng(std::span<const unsigned char> bytes) {
    ByteReader reader{bytes};
    SurfacePtr s(cairo_image_surface_create_from_png_stream(readBytes, &reader));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return s;
}

// A recipe we do not know, or a file that is missing: light grey with a darker frame, so the layout
// still reads.
SurfacePtr placeholder(int width, int height) {
    SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* cr = cairo_create(s.get());
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    cairo_paint(cr);
    int frame = std::max(1, std::min(width, height) / 64);
    if (width > 2 * frame && height > 2 * frame) {
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
        cairo_rectangle(cr, frame, frame, width - 2 * frame, height - 2 * frame);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    return s;
}

bool isRecipe(const rt::BitmapDef& bitmap) { return std::string_view(bitmap.source).starts_with(kRecipePrefix); }

// The drawn ARGB32 picture seen as RGB24 in the same memory: both formats lay out a pixel in 32 bits
// alike, so this reads exactly as a copy would, without holding a second full-size picture (8 MB at
// output scale 3) while the copy is made. The RGB24 surface owns the drawn one and lets it go with it.
SurfacePtr withoutAlpha(SurfacePtr drawn) {
    cairo_surface_t* argb = drawn.get();
    cairo_surface_flush(argb);
    SurfacePtr opaque(cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(argb), CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(argb),
        cairo_image_surface_get_height(argb), cairo_image_surface_get_stride(argb)));
    static cairo_user_data_key_t pixelsOwner;
    if (cairo_surface_status(opaque.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(opaque.get(), &pixelsOwner, argb, [](void* owned) {
            cairo_surface_destroy(static_cast<cairo_surface_t*>(owned));
        }) != CAIRO_STATUS_SUCCESS)
        return drawn;  // kept with alpha: blended where it could be copied, slower only
    drawn.release();
    return opaque;
}

// `part` of a drawn ARGB32 picture, kept without alpha when `opaque` (see withoutAlpha). A part is
// copied out of the whole, whose pixels are the very ones drawing it alone would give.
SurfacePtr partOf(SurfacePtr drawn, const PixelRect& part, bool opaque) {
    cairo_surface_t* whole = drawn.get();
    if (part == PixelRect{0, 0, cairo_image_surface_get_width(whole), cairo_image_surface_get_height(whole)})
        return opaque ? withoutAlpha(std::move(drawn)) : std::move(drawn);
    SurfacePtr kept(cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, part.width,
                                               part.height));
    if (cairo_surface_status(kept.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    const PixelView all = viewOf(whole, part.right(), part.bottom());
    copyPixels({all.row(part.y) + part.x, part.width, part.height, all.stride},
               viewOf(kept.get(), part.width, part.height));
    cairo_surface_mark_dirty(kept.get());
    return kept;
}

}  // namespace

cairo_surface_t* BitmapCache::source(const rt::BitmapDef& bitmap) {
    auto it = sources_.find(&bitmap);
    if (it != sources_.end()) return it->second.get();
    const int width = std::max(1, bitmap.width);
    const int height = std::max(1, bitmap.height);
    SurfacePtr s;
    const std::string_view name(bitmap.source);
    if (name.starts_with(kRecipePrefix)) {
        s = pictures::draw(name.substr(kRecipePrefix.size()), width, height);
    } else if (!bitmap.bytes.empty()) {
        s = decodePng(bitmap.bytes);
    }
    if (!s) s = placeholder(width, height);
    cairo_surface_t* raw = s.get();
    sources_.emplace(&bitmap, std::move(s));
    return raw;
}

const BitmapCache::Scaled& BitmapCache::scaled(const rt::BitmapDef& bitmap, cairo_surface_t* source,
                                               int width, int height, bool smooth, const PixelRect& wanted) {
    ScaledKey key{&bitmap, width, height, smooth};
    auto it = scaled_.find(key);
    if (it != scaled_.end() && !holds(it->second.part, wanted)) {
        // Drawn for a placement that showed less of it: drawn again with both parts, so that a picture
        // shown in two places settles on what both show rather than being drawn over and over. The old
        // copy goes first: never both at once.
        const PixelRect both = unite(it->second.part, wanted);
        scaled_.erase(it);
        return scaled(bitmap, source, width, height, smooth, both);
    }
    if (it == scaled_.end() && isRecipe(bitmap)) {
        // A recipe is drawn straight at the size it is shown at: the picture at its own size (8 MB for
        // the intro's page) is never made, and a resize draws it again at the new size.
        SurfacePtr drawn = pictures::draw(std::string_view(bitmap.source).substr(kRecipePrefix.size()), width,
                                          height);
        if (drawn) drawn = partOf(std::move(drawn), wanted, !bitmap.hasAlpha);
        if (drawn) it = scaled_.emplace(key, Scaled{std::move(drawn), wanted, frame_}).first;
    }
    if (it == scaled_.end()) {
        if (!source) source = this->source(bitmap);
        // An opaque picture is kept without alpha, which lets pixman copy it instead of blending it.
        SurfacePtr s(cairo_image_surface_create(bitmap.hasAlpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
                                                width, height));
        cairo_t* cr = cairo_create(s.get());
        const double sx = double(width) / cairo_image_surface_get_width(source);
        const double sy = double(height) / cairo_image_surface_get_height(source);
        cairo_scale(cr, sx, sy);
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        // Done once per size, so it can afford a filter that averages every source pixel.
        cairo_pattern_set_filter(cairo_get_source(cr), smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        it = scaled_.emplace(key, Scaled{std::move(s), PixelRect{0, 0, width, height}, frame_}).first;
    }
    it->second.lastUsed = frame_;
    return it->second;
}

namespace {

// Where a bitmap drawn through `pixelToDevice` goes when it is put down one to one: axis aligned, as a
// copy at the size it is shown at (no larger than a copy is made for), its origin on a whole pixel.
std::optional<PixelRect> oneToOne(const rt::BitmapDef& bitmap, const cairo_matrix_t& m) {
    if (!(std::abs(m.xy) < 1e-9 && std::abs(m.yx) < 1e-9 && m.xx != 0 && m.yy != 0)) return std::nullopt;
    const int w = std::max(1, int(std::lround(std::abs(m.xx) * std::max(1, bitmap.width))));
    const int h = std::max(1, int(std::lround(std::abs(m.yy) * std::max(1, bitmap.height))));
    if (w > 8192 || h > 8192) return std::nullopt;
    const int x = int(std::round(m.x0)), y = int(std::round(m.y0));
    return PixelRect{m.xx > 0 ? x : x - w, m.yy > 0 ? y : y - h, w, h};
}

// The same size at (0, 0): all of a copy, in its own pixels.
PixelRect atOrigin(const PixelRect& r) { return {0, 0, r.width, r.height}; }

// The part of a copy put down upright over `shown` that falls within `visible`, in the copy's pixels.
PixelRect seenPart(const PixelRect& shown, const PixelRect& visible) {
    const PixelRect seen = intersect(shown, visible);
    return {seen.x - shown.x, seen.y - shown.y, seen.width, seen.height};
}

}  // namespace

std::optional<PixelRect> BitmapCache::wholePixels(const rt::BitmapDef& bitmap,
                                                  const cairo_matrix_t& pixelToDevice) {
    return oneToOne(bitmap, pixelToDevice);
}

void BitmapCache::prescale(const rt::BitmapDef& bitmap, double scale) {
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, scale, scale);
    const auto shown = oneToOne(bitmap, m);
    if (!shown) return;
    if (isRecipe(bitmap)) {
        if (shown->width != std::max(1, bitmap.width) || shown->height != std::max(1, bitmap.height))
            scaled(bitmap, nullptr, shown->width, shown->height, true, atOrigin(*shown));
        return;
    }
    cairo_surface_t* src = source(bitmap);
    if (shown->width != cairo_image_surface_get_width(src) || shown->height != cairo_image_surface_get_height(src))
        scaled(bitmap, src, shown->width, shown->height, true, atOrigin(*shown));
}

PatternPtr BitmapCache::pattern(const rt::BitmapDef& bitmap, const cairo_matrix_t& pixelToDevice, bool smooth,
                                bool repeat, const std::optional<PixelRect>& visible) {
    const auto shown = oneToOne(bitmap, pixelToDevice);
    // A recipe's picture at its own size is only wanted where it is not shown one to one.
    const bool ownSize = shown && shown->width == std::max(1, bitmap.width) &&
                         shown->height == std::max(1, bitmap.height);
    const bool recipeAtSize = shown && !ownSize && isRecipe(bitmap) && !sources_.contains(&bitmap);
    cairo_surface_t* src = recipeAtSize ? nullptr : source(bitmap);
    const int sw = src ? cairo_image_surface_get_width(src) : std::max(1, bitmap.width);
    const int sh = src ? cairo_image_surface_get_height(src) : std::max(1, bitmap.height);
    if (sw <= 0 || sh <= 0) return nullptr;

    // From the decoded picture's pixels to the device: the picture may differ in size from the
    // bitmap's declared one.
    cairo_matrix_t m = pixelToDevice;
    cairo_matrix_scale(&m, double(std::max(1, bitmap.width)) / sw, double(std::max(1, bitmap.height)) / sh);

    cairo_surface_t* use = src;
    cairo_filter_t filter = smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST;
    // Drawing through a scaling filter every frame is what makes bitmaps slow: a copy at the size it is
    // shown at goes onto whole device pixels one to one (half a pixel off at most).
    if (shown) {
        PixelRect part = atOrigin(*shown);
        if (shown->width != sw || shown->height != sh) {
            // A recipe drawn upright and once (not repeated as a fill) keeps only what can show.
            const PixelRect wanted = recipeAtSize && !repeat && visible && m.xx > 0 && m.yy > 0
                                         ? seenPart(*shown, *visible)
                                         : part;
            if (wanted.empty()) return nullptr;
            const Scaled& copy = scaled(bitmap, src, shown->width, shown->height, smooth, wanted);
            use = copy.surface.get();
            part = copy.part;
        }
        cairo_matrix_init(&m, m.xx > 0 ? 1 : -1, 0, 0, m.yy > 0 ? 1 : -1, std::round(m.x0) + part.x,
                          std::round(m.y0) + part.y);
        filter = CAIRO_FILTER_NEAREST;
    }
    if (!use || cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) return nullptr;
    PatternPtr p(cairo_pattern_create_for_surface(use));
    cairo_pattern_set_matrix(p.get(), &m);
    cairo_pattern_set_extend(p.get(), repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(p.get(), filter);
    return p;
}

void BitmapCache::endFrame(const std::unordered_set<const rt::BitmapDef*>& onStage) {
    ++frame_;
    std::erase_if(scaled_, [&](const auto& entry) {
        const bool shown = onStage.contains(std::get<0>(entry.first));
        return frame_ - entry.second.lastUsed > (shown ? kKeepScaledFrames : kKeepOffStageFrames);
    });
}

void BitmapCache::clear() {
    scaled_.clear();
    sources_.clear();
}

}  // namespace render
