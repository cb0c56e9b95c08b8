#pragma once

// Outlines and morphs in the form cairo draws from.

#include <cairo.h>

#include <vector>

#include "runtime/Graphics.h"

namespace render {

// One outline as cairo path data in the shape's own points, built once and appended as often as
// it is drawn (cairo_append_path maps it through whatever matrix is current).
class OutlinePath {
public:
    explicit OutlinePath(const rt::Path& path);
    bool empty() const { return data_.empty(); }
    // Adds the outline to the current path of `cr`, through its current matrix.
    void appendTo(cairo_t* cr) const;

private:
    std::vector<cairo_path_data_t> data_;
};

// The drawing of a morph at `ratio` (0: start, 1: end). Fills, strokes and outlines blend item by item;
// where the two ends disagree in structure the start's item stands.
rt::ShapeGraphics interpolate(const rt::ShapeGraphics& start, const rt::ShapeGraphics& end, double ratio);

}  // namespace render
