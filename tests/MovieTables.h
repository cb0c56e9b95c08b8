#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "runtime/Definitions.h"

// The shipped movie read as the tables it was built from: used by the tests that hold its
// dictionary, timelines and screens against those tables.

namespace movie_tables {

// The embedded movie, shared by the whole test run.
const rt::MovieDef& movie();

// The root (0) or the sprite of that number.
const rt::TimelineDef& timeline(int character);

// One stay of one instance on one depth, as the timeline's tags give it.
struct Span {
    int depth = 0;
    int character = 0;
    std::string name;
    int first = 0;
    int last = 0;
    rt::PlaceProps placed;
};

std::vector<Span> spansOf(const rt::TimelineDef& t);

inline double scaleX(const rt::Matrix& m) { return std::hypot(m.a, m.b); }
inline double scaleY(const rt::Matrix& m) { return std::hypot(m.c, m.d); }

// An opaque colour.
inline rt::Argb rgb(unsigned value) { return 0xff000000u | value; }

}  // namespace movie_tables
