#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Definitions.h"

namespace content {

// The numeric display properties, in the decomposed form that keys interpolate.
enum Numeric {
    kX,  // points
    kY,
    kScaleX,
    kScaleY,
    kRotation,  // degrees, clockwise
    kSkewX,
    kSkewY,
    kAlpha,
    kMulRed,
    kMulGreen,
    kMulBlue,
    kAddRed,
    kAddGreen,
    kAddBlue,
    kRatio,
    kNumericCount
};

// Everything a placement, key or button record says about an instance's display.
struct DisplayState {
    std::array<double, kNumericCount> numbers{0, 0, 1, 1, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0};
    int clipDepth = 0;
    rt::BlendMode blend = rt::BlendMode::Normal;
    bool cacheAsBitmap = false;
    bool visible = true;
    std::vector<rt::Filter> filters;
};

// The properties one placement or key sets; the others stay as they were.
struct DisplayChange {
    std::array<std::optional<double>, kNumericCount> numbers;
    std::optional<int> clipDepth;
    std::optional<rt::BlendMode> blend;
    std::optional<bool> cacheAsBitmap;
    std::optional<bool> visible;
    std::optional<std::vector<rt::Filter>> filters;

    void applyTo(DisplayState& state) const;
};

// a = scaleX·cos(skewY + rotation), b = scaleX·sin(skewY + rotation),
// c = −scaleY·sin(skewX + rotation), d = scaleY·cos(skewX + rotation); x, y rounded to twips.
rt::PlaceProps toPlaceProps(const DisplayState& state);

// The decomposed members that rebuild a given [a, b, c, d, tx, ty] (tx, ty in points), rotation 0.
void setMatrix(DisplayChange& change, const std::array<double, 6>& matrix);

struct KeySpec {
    int frame = 0;
    bool tween = true;
    std::optional<int> character;  // a new instance from this frame on
    DisplayChange change;
};

// One instance on one depth over frames first..last (one-based, inclusive), already validated:
// keys ascend strictly within (first, last].
struct PlacementSpec {
    int depth = 1;
    int character = 0;
    std::string name;
    int first = 1;
    int last = 1;
    DisplayChange change;
    std::vector<KeySpec> keys;
};

// The display state of every frame of a placement's span, index 0 being its first frame.
std::vector<DisplayState> statesOverSpan(const PlacementSpec& placement);

// Adds the place, move and remove tags of a placement to the timeline's frames.
void addPlacement(rt::TimelineDef& timeline, const PlacementSpec& placement);

// Puts the tags of every frame in playing order: removes first, then places and moves by depth.
void orderFrameTags(rt::TimelineDef& timeline);

}  // namespace content
