#include "render/Renderer.h"

#include <cmath>

#include "render/CairoUtil.h"
#include "render/Painter.h"

namespace render {

Renderer::Renderer(Caching caching) : painter_(std::make_unique<Painter>(caching == Caching::On)) {}
Renderer::~Renderer() = default;

void Renderer::draw(const rt::Stage& stage, const rt::MovieDef& movie, cairo_t* cr, double scale) {
    painter_->draw(stage, movie, cr, scale);
}

void Renderer::draw(const rt::Stage& stage, const rt::MovieDef& movie, cairo_surface_t* target,
                    double scale) {
    ContextPtr cr(cairo_create(target));
    painter_->draw(stage, movie, cr.get(), scale);
}

void Renderer::warmUp(const rt::MovieDef& movie, double scale) { painter_->warmUp(movie, scale); }

void Renderer::clearCaches() { painter_->clear(); }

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
