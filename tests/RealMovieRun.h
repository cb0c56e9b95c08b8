#pragma once

// A scripted run of the shipped movie for tests that check pictures over a whole game, and what they
// compare pictures with.
//
// The run: the loading screen and the intro, the start screen and "Jugar", a kick broken off in
// mid-flight by "Reiniciar", ten kicks (goals, saves and misses to the left, in the centre and to the
// right), the final screen, "Nuevo juego" and the first kick of a second match.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "tests/GameplayHarness.h"

namespace gameplay {

// Plays the run on `s` one frame at a time, calling `frame` after each with what is being played.
// Stops early with a test failure when the game does not go where the script expects.
void playScriptedRun(Session& s, const std::function<void(const std::string& what)>& frame);

}  // namespace gameplay

namespace pictures {

using SurfacePtr = std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)>;

// An ARGB32 picture of the stage at `scale` pixels to the point.
SurfacePtr canvas(double scale);

struct Difference {
    int pixels = 0;  // pixels with a channel off by more than the tolerance
    int worst = 0;   // the largest difference of a channel
    int firstX = -1, firstY = -1;
};

// Compares two pictures of the same size, channel by channel.
Difference compare(cairo_surface_t* a, cairo_surface_t* b, int channelTolerance);

}  // namespace pictures
