#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "render/CairoUtil.h"
#include "render/Painter.h"

namespace render {

Renderer::Renderer(Caching caching)
    : painter_(std::make_unique<Painter>(caching == Caching::On)) {}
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
    const int coveredWidth = static_cast<int>(std::floor(movie.width * scale));
    const int coveredHeight = static_cast<int>(std::floor(movie.height * scale));
    if (coveredWidth >= width && coveredHeight >= height) return;
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    setSource(cr, toRgba(movie.background));
    cairo_rectangle(cr, coveredWidth, 0, width - coveredWidth, height);
    cairo_rectangle(cr, 0, coveredHeight, width, height - coveredHeight);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Where row `y` of two pictures differs: the first pixel and one past the last; an empty span when alike.
std::pair<int, int> changedSpan(const PixelBuffer& a, const PixelBuffer& b, int y) {
    const auto* ra = reinterpret_cast<const std::uint32_t*>(a.data + std::ptrdiff_t(y) * a.stride);
    const auto* rb = reinterpret_cast<const std::uint32_t*>(b.data + std::ptrdiff_t(y) * b.stride);
    if (std::memcmp(ra, rb, std::size_t(a.width) * 4) == 0) return {0, 0};
    int first = 0, last = a.width;
    while (ra[first] == rb[first]) ++first;
    while (ra[last - 1] == rb[last - 1]) --last;
    return {first, last};
}

void copyRect(const PixelBuffer& from, const PixelBuffer& to, const PixelRect& r) {
    for (int y = r.y; y < r.bottom(); ++y)
        std::memcpy(to.data + std::ptrdiff_t(y) * to.stride + std::ptrdiff_t(r.x) * 4,
                    from.data + std::ptrdiff_t(y) * from.stride + std::ptrdiff_t(r.x) * 4, std::size_t(r.width) * 4);
}

}  // namespace

std::vector<PixelRect> Renderer::update(const rt::Stage& stage, const rt::MovieDef& movie,
                                        const PixelBuffer& target, double scale, Repaint repaint) {
    const int width = target.width, height = target.height;
    if (width <= 0 || height <= 0) return {};
    if (!next_ || cairo_image_surface_get_width(next_.get()) != width ||
        cairo_image_surface_get_height(next_.get()) != height) {
        next_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        repaint = Repaint::Whole;
    }
    if (cairo_surface_status(next_.get()) != CAIRO_STATUS_SUCCESS) {
        next_.reset();
        return {};
    }
    {
        ContextPtr cr(cairo_create(next_.get()));
        paintUncovered(cr.get(), movie, scale, width, height);
        painter_->draw(stage, movie, cr.get(), scale);
    }
    cairo_surface_flush(next_.get());
    const PixelBuffer next{cairo_image_surface_get_data(next_.get()), width, height,
                           cairo_image_surface_get_stride(next_.get())};
    if (repaint == Repaint::Whole) {
        copyRect(next, target, {0, 0, width, height});
        return {PixelRect{0, 0, width, height}};
    }
    // Bands of rows that changed, each as wide as its rows' changes reach.
    std::vector<PixelRect> changed;
    bool inBand = false;
    for (int y = 0; y < height; ++y) {
        const auto [first, last] = changedSpan(next, target, y);
        if (first == last) {
            inBand = false;
            continue;
        }
        if (!inBand) {
            changed.push_back({first, y, last - first, 1});
            inBand = true;
            continue;
        }
        PixelRect& band = changed.back();
        const int x0 = std::min(band.x, first), x1 = std::max(band.right(), last);
        band = {x0, band.y, x1 - x0, band.height + 1};
    }
    for (const PixelRect& r : changed) copyRect(next, target, r);
    return changed;
}

void Renderer::warmUp(const rt::MovieDef& movie, double scale) { painter_->warmUp(movie, scale); }

void Renderer::clearCaches() {
    painter_->clear();
    next_.reset();
}

bool writePng(const rt::Stage& stage, const rt::MovieDef& movie, double scale, const std::string& file,
              std::string& error, Caching caching) {
    const double w = std::ceil(movie.width * scale);
    const double h = std::ceil(movie.height * scale);
    if (!(w >= 1 && h >= 1 && w <= 16384 && h <= 16384)) {
        error = "a screenshot at scale " + std::to_string(scale) + " would be " + std::to_string(w) + " x " +
                std::to_string(h) + " pixels; use a scale that gives 1 to 16384 pixels a side";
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
    cairo_status_t status = cairo_surface_write_to_png(surface.get(), file.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + file + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace render
