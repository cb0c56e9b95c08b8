#pragma once

// Draws what the player shows with cairo.
//
//     render::Renderer renderer;                                   // one per movie; keeps caches
//     renderer.draw(player.stage(), player.movie(), surface, 2.0);  // 2 pixels to the point
//
// The stage background fills the stage's box, then the display list is drawn back to front and
// clipped to that box. Pictures cached along the way (outlines, gradients, bitmaps resampled to the
// output size, text layouts, instances cached as bitmaps, and the main timeline's children that held
// still, as a backdrop and pictures) are kept between calls and dropped once no longer drawn. An
// instance cached as a bitmap that only moves is put down at whole device pixels.
//
//     render::Renderer plain(render::Caching::Off);  // every frame from the display list alone

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "render/CairoUtil.h"
#include "render/PixelBuffer.h"

#include "runtime/Definitions.h"
#include "runtime/Stage.h"

namespace render {

class Painter;
class ChangedArea;

// Whether pictures of what was drawn are kept between frames (render/cache). Off, every frame is
// drawn from the display list alone: slower, and the reference the kept pictures must match when a
// drawing fault is hunted down. What only depends on the movie's definitions (outlines, bitmaps at
// the output size, glyphs) is prepared once either way.
enum class Caching { On, Off };

class Renderer {
public:
    explicit Renderer(Caching caching = Caching::On);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws through `cr`'s current matrix and clip, `scale` device units to the stage point.
    void draw(const rt::Stage& stage, const rt::MovieDef& movie, cairo_t* cr, double scale);
    // Draws into an ARGB32 image surface from its top left corner.
    void draw(const rt::Stage& stage, const rt::MovieDef& movie, cairo_surface_t* target, double scale);

    // Draws the stage's picture whole into `target`, which is the picture (the stage at `scale`, from
    // the top left corner, rounded up to whole pixels; the sliver the stage leaves uncovered at the
    // right and bottom gets the stage colour), and returns the rectangles where it may look different
    // from the picture drawn there last (see ChangedArea), for the window to send alone. With
    // Repaint::Whole (`target` is new, or does not hold the last picture) that is all of it.
    enum class Repaint { Changes, Whole };
    std::vector<PixelRect> update(const rt::Stage& stage, const rt::MovieDef& movie, const PixelBuffer& target,
                                  double scale, Repaint repaint);

    // Gets the later frames ready ahead of time: the outlines and gradients of every shape, every bitmap
    // (drawn on worker threads, picked up when first shown), and the glyphs of every text (and the
    // digits, for scores) at `scale`. Optional; call it after the first frame is on screen.
    void warmUp(const rt::MovieDef& movie, double scale);

    // Forgets every cached picture (for instance when memory is short); the next frame rebuilds them.
    void clearCaches();

private:
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<ChangedArea> changes_;
    // What `target` of update() held last.
    const rt::MovieDef* keptMovie_ = nullptr;
    double keptScale_ = 0;
    int keptWidth_ = 0;
    int keptHeight_ = 0;
};

// What the stage shows, encoded as a PNG of the stage's size times `scale`, in `png`. Returns false
// and says why in `error` when the picture cannot be made (a size beyond 1 to 16384 pixels a side).
bool encodePng(const rt::Stage& stage, const rt::MovieDef& movie, double scale, std::vector<unsigned char>& png,
               std::string& error, Caching caching = Caching::On);

// Frees what cairo and fontconfig keep for the whole process (font lookups and caches). Call it once on
// the way out, after every Renderer and cairo object is gone: leak checkers count those caches as leaks.
void releaseProcessCaches();

}  // namespace render
