#pragma once

// Render probes: tiny movies built in code, drawn at several scales, checked pixel by pixel at stage
// points whose colour is known. Shared by the render tests of each area.

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "render/Renderer.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Graphics.h"
#include "runtime/Player.h"
#include "runtime/Random.h"
#include "runtime/SoundOutput.h"
#include "tests/DefinitionBuilders.h"

namespace render_probe {

using Op = rt::PathCommand::Op;
using testing_support::at;
using testing_support::rectPath;
using testing_support::solid;
using testing_support::with;

inline constexpr rt::Argb kBackground = 0xff336699;
inline constexpr rt::Argb kRed = 0xffff0000;
inline constexpr rt::Argb kGreen = 0xff00ff00;
inline constexpr rt::Argb kBlue = 0xff0000ff;
inline constexpr rt::Argb kBlack = 0xff000000;
inline constexpr rt::Argb kWhite = 0xffffffff;
inline constexpr rt::Argb kYellow = 0xffffff00;
inline constexpr double kScales[] = {1, 2, 3};

inline std::string hex(rt::Argb c) {
    char text[16];
    std::snprintf(text, sizeof text, "#%08x", unsigned(c));
    return text;
}


// The largest difference of one channel between two colours (or two pixels).
inline int worstChannel(rt::Argb x, rt::Argb y) {
    const rt::Channels a = rt::channelsOf(x), b = rt::channelsOf(y);
    return std::max({std::abs(a.a - b.a), std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

inline ::testing::AssertionResult closeTo(rt::Argb actual, rt::Argb expected, int tolerance) {
    if (worstChannel(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << hex(actual) << " is not " << hex(expected) << " (±" << tolerance
                                         << ")";
}

inline rt::Fill linear(rt::Point from, rt::Point to, rt::Argb a, rt::Argb b,
                rt::SpreadMode spread = rt::SpreadMode::Pad) {
    rt::Fill f;
    f.kind = rt::Fill::Kind::Linear;
    f.from = from;
    f.to = to;
    f.stops = {{0, a}, {1, b}};
    f.spread = spread;
    return f;
}

// A movie of one root frame (unless a test adds more) on a #336699 stage, and a player over it.
class Scene {
public:
    Scene() {
        movie_->background = kBackground;
        movie_->root.frames.resize(1);
    }

    template <typename Def>
    Def& add(int id) {
        auto def = std::make_unique<Def>(id);
        Def& ref = *def;
        movie_->dictionary[id] = std::move(def);
        return ref;
    }

    // A shape of one rectangle with one fill.
    rt::ShapeDef& rect(int id, rt::Rect r, rt::Fill fill) {
        rt::ShapeDef& s = add<rt::ShapeDef>(id);
        s.graphics.bounds = r;
        s.graphics.fills.push_back(std::move(fill));
        s.graphics.paths.push_back(rectPath(r.xMin, r.yMin, r.width(), r.height()));
        return s;
    }

    rt::TimelineDef& sprite(int id) {
        auto& s = add<rt::SpriteDef>(id);
        s.timeline.frames.resize(1);
        return s.timeline;
    }

    rt::TimelineDef& root() { return movie_->root; }

    static void place(rt::TimelineDef& t, int depth, int character, rt::PlaceProps props = {},
                      const std::string& name = {}) {
        t.frames[0].tags.push_back({rt::FrameTag::Op::Place, depth, character, name, props});
    }
    void place(int depth, int character, rt::PlaceProps props = {}, const std::string& name = {}) {
        place(movie_->root, depth, character, props, name);
    }

    std::unique_ptr<rt::MovieDef> build() { return std::move(movie_); }

private:
    std::unique_ptr<rt::MovieDef> movie_ = std::make_unique<rt::MovieDef>();
};

// Plays a scene and reads back what the renderer drew.
class Probe {
public:
    explicit Probe(Scene& scene) : movie_(scene.build()), player_(*movie_, classes_, random_, sound_) {
        player_.setErrorReporter([](const std::string& message) { ADD_FAILURE() << message; });
        player_.start();
    }

    rt::Player& player() { return player_; }
    rt::MovieClip& root() { return *player_.root(); }

    void render(double scale) {
        scale_ = scale;
        int w = int(std::ceil(movie_->width * scale));
        int h = int(std::ceil(movie_->height * scale));
        surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
        renderer_.draw(player_.stage(), *movie_, surface_.get(), scale);
        cairo_surface_flush(surface_.get());
    }

    // The straight colour of the device pixel under a stage point.
    rt::Argb at(double x, double y) const {
        return pixel(int(std::floor(x * scale_)), int(std::floor(y * scale_)));
    }

    // How many device pixels inside a box of stage points differ from the background.
    int ink(rt::Rect box) const {
        int count = 0;
        for (int y = int(box.yMin * scale_); y < int(box.yMax * scale_); ++y)
            for (int x = int(box.xMin * scale_); x < int(box.xMax * scale_); ++x)
                if (!closeTo(pixel(x, y), kBackground, 40)) ++count;
        return count;
    }

    // The stage row (in points) of the lowest inked pixel inside a box, or -1.
    double lowestInk(rt::Rect box) const {
        for (int y = int(box.yMax * scale_) - 1; y >= int(box.yMin * scale_); --y)
            for (int x = int(box.xMin * scale_); x < int(box.xMax * scale_); ++x)
                if (!closeTo(pixel(x, y), kBackground, 100)) return (y + 1) / scale_;
        return -1;
    }

    // The centre of the ink inside a box of stage points, in device pixels, each pixel weighed by how
    // far its colour is from the background's.
    rt::Point inkCentre(rt::Rect box) const {
        double sum = 0, sx = 0, sy = 0;
        for (int y = int(box.yMin * scale_); y < int(box.yMax * scale_); ++y)
            for (int x = int(box.xMin * scale_); x < int(box.xMax * scale_); ++x) {
                const rt::Channels p = rt::channelsOf(pixel(x, y)), b = rt::channelsOf(kBackground);
                const double weight = std::abs(p.r - b.r) + std::abs(p.g - b.g) + std::abs(p.b - b.b);
                sum += weight;
                sx += weight * (x + 0.5);
                sy += weight * (y + 0.5);
            }
        return sum > 0 ? rt::Point{sx / sum, sy / sum} : rt::Point{-1, -1};
    }

    // The premultiplied device pixel as drawn.
    rt::Argb raw(int x, int y) const {
        cairo_surface_t* s = surface_.get();
        const auto* row =
            cairo_image_surface_get_data(s) + std::size_t(y) * cairo_image_surface_get_stride(s);
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    }

private:
    rt::Argb pixel(int x, int y) const {
        cairo_surface_t* s = surface_.get();
        if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(s) || y >= cairo_image_surface_get_height(s))
            return 0;
        const auto* row =
            cairo_image_surface_get_data(s) + std::size_t(y) * cairo_image_surface_get_stride(s);
        const rt::Channels p = rt::channelsOf(reinterpret_cast<const std::uint32_t*>(row)[x]);
        if (p.a == 0) return 0;
        auto unmul = [&](int v) { return int(std::lround(v * 255.0 / p.a)); };
        return rt::packArgb(p.a, unmul(p.r), unmul(p.g), unmul(p.b));
    }

    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };

    std::unique_ptr<rt::MovieDef> movie_;
    rt::ClassRegistry classes_;
    rt::SeededRandom random_{1};
    rt::SilentSoundOutput sound_;
    rt::Player player_;
    render::Renderer renderer_;
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
    double scale_ = 1;
};

struct Expect {
    const char* what;
    rt::Point point;
    rt::Argb colour;
    int tolerance = 3;
};

inline void expectColours(Probe& probe, const std::vector<Expect>& table) {
    for (double scale : kScales) {
        probe.render(scale);
        for (const Expect& e : table)
            EXPECT_TRUE(closeTo(probe.at(e.point.x, e.point.y), e.colour, e.tolerance))
                << e.what << " at (" << e.point.x << ", " << e.point.y << "), scale " << scale;
    }
}

}  // namespace render_probe
