/*
 * Wraps the Painter for three ways of producing the picture: drawing through a caller's cairo
 * context or surface, updating a caller-owned pixel buffer while tracking what changed, and
 * encoding a one-off PNG. update remembers the size, scale and movie its buffer held last. Any
 * difference, or Repaint::Whole, makes the ChangedArea forget and reports the whole buffer as
 * changed. encodePng builds a fresh Renderer, so no cached pictures carry over from earlier
 * frames.
 */
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/CairoUtil.h"
#include "render/ChangedArea.h"
#include "render/Painter.h"
#include "runtime/Value.h"

namespace render {

Renderer::Renderer(Caching caching)
    : painter_(std::make_unique<Painter>(caching == Caching::On)), changes_(std::make_unique<ChangedArea>()) {}
Renderer::~Renderer() = default;

void Renderer::draw(const rt::Stage& stage, const rt::MovieDef& movie, cairo_t* cr, double scale) {
    painter_->draw(stage, movie, cr, scale);
}

void Renderer::draw(const rt::Stage& stage, const rt::MovieDef& movie, cairo_surface_t* target,
                    double scale) {
    ContextPtr cr(cairo_create(target));
    painter_->draw(stage, movie, cr.get(), scale);
}

namespace {

// The picture is the stage rounded up to whole pixels: the stage may fall short of its last column or
// row by a fraction of a pixel, which gets the stage colour.
void paintUncovered(cairo_t* cr, const rt::MovieDef& movie, double scale, int width, int height) {
    // The covered part is the stage size rounded down. A stage 100.5 wide at scale 1 covers 100
    // columns of a 101-column picture, so column 100 gets the background.
    const int coveredWidth = static_cast<int>(std::floor(movie.width * scale));
    const int coveredHeight = static_cast<int>(std::floor(movie.height * scale));
    if (coveredWidth >= width && coveredHeight >= height) return;
    cairo_save(cr);
    // SOURCE replaces the pixels outright, so a translucent background is not blended over the
    // buffer's old content.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    setSource(cr, toRgba(movie.background));
    cairo_rectangle(cr, coveredWidth, 0, width - coveredWidth, height);
    cairo_rectangle(cr, 0, coveredHeight, width, height - coveredHeight);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

std::vector<PixelRect> Renderer::update(const rt::Stage& stage, const rt::MovieDef& movie,
                                        const PixelBuffer& target, double scale, Repaint repaint) {
    const int width = target.width, height = target.height;
    SurfacePtr picture(
        cairo_image_surface_create_for_data(target.data, CAIRO_FORMAT_ARGB32, width, height, target.stride));
    // If cairo cannot wrap the buffer, nothing is drawn and no area is reported as changed.
    if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS) return {};
    // The comparison is exact: any change in scale, even a tiny one, repaints the whole buffer.
    const bool whole = repaint == Repaint::Whole || width != keptWidth_ || height != keptHeight_ ||
                       scale != keptScale_ || &movie != keptMovie_;
    if (whole) {
        changes_->forget();
        keptWidth_ = width;
        keptHeight_ = height;
        keptScale_ = scale;
        keptMovie_ = &movie;
    }
    std::vector<PixelRect> changed;
    {
        ContextPtr cr(cairo_create(picture.get()));
        if (whole) paintUncovered(cr.get(), movie, scale, width, height);
        // Given changes_, the painter reports the rectangles it repainted since the last picture.
        changed = *painter_->draw(stage, movie, cr.get(), scale, changes_.get());
    }
    // The flush makes sure cairo's drawing is in the caller's memory before the rectangles are
    // returned.
    cairo_surface_flush(picture.get());
    // A whole repaint reports the full buffer, whatever the painter listed.
    if (whole) changed.assign(1, PixelRect{0, 0, width, height});
    return changed;
}

void Renderer::warmUp(const rt::MovieDef& movie, double scale) { painter_->warmUp(movie, scale); }

void Renderer::clearCaches() { painter_->clear(); }

namespace {

// The stream callback for cairo's PNG writer: each chunk is appended to the byte vector passed as
// the closure.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool encodePng(const rt::Stage& stage, const rt::MovieDef& movie, double scale, std::vector<unsigned char>& png,
               std::string& error, Caching caching) {
    // The largest image cairo makes is 32767 pixels a side; half of it is already far past any use.
    constexpr double kMaxSide = 16384;
    const double w = std::ceil(movie.width * scale);
    const double h = std::ceil(movie.height * scale);
    // Written as a negation so that a NaN scale, which fails every comparison, is rejected too.
    if (!(w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide)) {
        error = "a screenshot at scale " + rt::toText(scale) + " would not be 1 to " + rt::toText(kMaxSide) +
                " pixels a side";
        return false;
    }
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot make the picture: ") +
                cairo_status_to_string(cairo_surface_status(surface.get()));
        return false;
    }
    Renderer renderer(caching);
    renderer.draw(stage, movie, surface.get(), scale);
    // Cleared first so that `png` holds only this image. A write that fails partway can leave some
    // bytes in it.
    png.clear();
    if (cairo_status_t status = cairo_surface_write_to_png_stream(surface.get(), appendBytes, &png);
        status != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot make the picture: ") + cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace render
