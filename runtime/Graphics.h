#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Geometry.h"

namespace rt {

// Colour as 0xAARRGGBB.
using Argb = std::uint32_t;

// The four channels of an 0xAARRGGBB word, 0 to 255 each: a colour of the movie, or a pixel of an
// ARGB32 picture (whose colour channels are premultiplied by its alpha).
struct Channels {
    int a = 0;
    int r = 0;
    int g = 0;
    int b = 0;
    friend bool operator==(const Channels&, const Channels&) = default;
};

constexpr Channels channelsOf(Argb c) {
    return {int(c >> 24), int((c >> 16) & 0xff), int((c >> 8) & 0xff), int(c & 0xff)};
}

// The word of four channels, each 0 to 255.
constexpr Argb packArgb(int a, int r, int g, int b) {
    return Argb(a) << 24 | Argb(r) << 16 | Argb(g) << 8 | Argb(b);
}

struct GradientStop {
    double offset = 0;  // 0..1 along the gradient
    Argb color = 0xff000000;
    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

enum class SpreadMode { Pad, Reflect, Repeat };

// One way to paint an area. Gradient geometry and bitmap placement are in the shape's own points.
struct Fill {
    enum class Kind { Solid, Linear, Radial, Bitmap };
    Kind kind = Kind::Solid;
    Argb color = 0xff000000;           // Solid
    std::vector<GradientStop> stops;   // Linear, Radial
    SpreadMode spread = SpreadMode::Pad;
    Point from;                        // Linear: start and end of the colour ramp
    Point to;
    Point center;                      // Radial: circle of the last stop
    double radius = 0;
    Point focal;                       // Radial: where the first stop sits (defaults to the centre)
    int bitmap = 0;                    // Bitmap: character id
    Matrix bitmapMatrix;               // Bitmap: pixel space to shape space (translation in twips)
    bool smooth = true;
    bool repeat = false;
    friend bool operator==(const Fill&, const Fill&) = default;
};

enum class LineCap { Round, Butt, Square };
enum class LineJoin { Round, Bevel, Miter };

struct Stroke {
    double width = 1;  // points
    Argb color = 0xff000000;
    LineCap cap = LineCap::Round;
    LineJoin join = LineJoin::Round;
    double miterLimit = 3;
    friend bool operator==(const Stroke&, const Stroke&) = default;
};

struct PathCommand {
    enum class Op { Move, Line, Quad, Cubic, Close };
    Op op = Op::Move;
    std::array<double, 6> p{};  // Move/Line: p0,p1; Quad: control p0,p1 then p2,p3; Cubic: three points
    friend bool operator==(const PathCommand&, const PathCommand&) = default;
};

// One outline, painted with one fill and/or one stroke of its shape (indices, -1 for none).
struct Path {
    int fill = -1;
    int stroke = -1;
    bool evenOdd = false;
    std::vector<PathCommand> commands;
    friend bool operator==(const Path&, const Path&) = default;
};

// The drawing of a shape character, or one end of a morph.
struct ShapeGraphics {
    Rect bounds;
    std::vector<Fill> fills;
    std::vector<Stroke> strokes;
    std::vector<Path> paths;
};

}  // namespace rt
