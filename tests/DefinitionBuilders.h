#pragma once

// One-line builders for the pieces of hand-made movies in tests and benchmarks: a placement at a
// point, a property tweak, a rectangle outline, a solid fill.

#include "runtime/Definitions.h"
#include "runtime/Graphics.h"

namespace testing_support {

inline rt::PlaceProps at(double x, double y, double scale = 1) {
    rt::PlaceProps p;
    p.matrix.a = p.matrix.d = scale;
    p.matrix.tx = rt::pointsToTwipsRounded(x);
    p.matrix.ty = rt::pointsToTwipsRounded(y);
    return p;
}

template <typename Change>
rt::PlaceProps with(rt::PlaceProps p, Change change) {
    change(p);
    return p;
}

inline rt::Path rectPath(double x, double y, double w, double h, int fill = 0, int stroke = -1) {
    using Op = rt::PathCommand::Op;
    rt::Path p;
    p.fill = fill;
    p.stroke = stroke;
    p.commands = {{Op::Move, {x, y}},
                  {Op::Line, {x + w, y}},
                  {Op::Line, {x + w, y + h}},
                  {Op::Line, {x, y + h}},
                  {Op::Close, {}}};
    return p;
}

inline rt::Fill solid(rt::Argb c) {
    rt::Fill f;
    f.color = c;
    return f;
}

}  // namespace testing_support
