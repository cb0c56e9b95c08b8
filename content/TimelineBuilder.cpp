/*
 * Turns placement specs into per-frame place, move and remove tags. statesOverSpan works out a
 * DisplayState for every frame of a placement from its first change and its keys, interpolating
 * numeric fields between tweened keys. addPlacement converts each state to PlaceProps. It emits a
 * place on the first frame, a remove and place on a character swap, a move only when the props
 * changed, and a remove after the last frame. orderFrameTags runs over the finished timeline,
 * putting removes first in each frame and then sorting by depth.
 */
#include "content/TimelineBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace content {

using rt::FrameTag;
using rt::PlaceProps;

namespace {

double radians(double degrees) { return degrees * std::numbers::pi / 180; }
double degrees(double radians) { return radians * 180 / std::numbers::pi; }

// Numbers move linearly; everything else keeps the earlier state until the key's own frame.
DisplayState interpolate(const DisplayState& from, const DisplayState& to, double t) {
    // Non-numeric fields come from `from`; at the key's own frame statesOverSpan writes the target
    // state instead.
    DisplayState state = from;
    for (int i = 0; i < kNumericCount; ++i)
        state.numbers[i] = from.numbers[i] + (to.numbers[i] - from.numbers[i]) * t;
    return state;
}

FrameTag placeTag(int depth, int character, const std::string& name, const PlaceProps& props) {
    FrameTag tag;
    tag.op = FrameTag::Op::Place;
    tag.depth = depth;
    tag.character = character;
    tag.name = name;
    tag.props = props;
    return tag;
}

FrameTag moveTag(int depth, const PlaceProps& props) {
    FrameTag tag;
    tag.op = FrameTag::Op::Move;
    tag.depth = depth;
    tag.props = props;
    return tag;
}

FrameTag removeTag(int depth) {
    FrameTag tag;
    tag.op = FrameTag::Op::Remove;
    tag.depth = depth;
    return tag;
}

}  // namespace

// Only fields the change sets overwrite the state; unset optionals leave the earlier value.
void DisplayChange::applyTo(DisplayState& state) const {
    for (int i = 0; i < kNumericCount; ++i)
        if (numbers[i]) state.numbers[i] = *numbers[i];
    if (clipDepth) state.clipDepth = *clipDepth;
    if (blend) state.blend = *blend;
    if (cacheAsBitmap) state.cacheAsBitmap = *cacheAsBitmap;
    if (visible) state.visible = *visible;
    if (filters) state.filters = *filters;
}

PlaceProps toPlaceProps(const DisplayState& state) {
    const auto& n = state.numbers;
    PlaceProps props;
    // Rotation adds to both skews. With rotation 90, no skew and scale 1: a = 0, b = 1, c = -1, d
    // = 0.
    double skewX = radians(n[kSkewX] + n[kRotation]);
    double skewY = radians(n[kSkewY] + n[kRotation]);
    props.matrix.a = n[kScaleX] * std::cos(skewY);
    props.matrix.b = n[kScaleX] * std::sin(skewY);
    props.matrix.c = -n[kScaleY] * std::sin(skewX);
    props.matrix.d = n[kScaleY] * std::cos(skewX);
    // Translation is turned into rounded twips, while the scale and skew parts stay as doubles.
    props.matrix.tx = rt::pointsToTwipsRounded(n[kX]);
    props.matrix.ty = rt::pointsToTwipsRounded(n[kY]);
    props.colorTransform.redMul = n[kMulRed];
    props.colorTransform.greenMul = n[kMulGreen];
    props.colorTransform.blueMul = n[kMulBlue];
    props.colorTransform.alphaMul = n[kAlpha];
    props.colorTransform.redAdd = n[kAddRed];
    props.colorTransform.greenAdd = n[kAddGreen];
    props.colorTransform.blueAdd = n[kAddBlue];
    props.filters = state.filters;
    props.blend = state.blend;
    props.cacheAsBitmap = state.cacheAsBitmap;
    props.ratio = n[kRatio];
    props.clipDepth = state.clipDepth;
    props.visible = state.visible;
    return props;
}

// Decomposes a 2×3 matrix with rotation 0. For example, [0, 1, -1, 0, 5, 6] gives scaleX 1, skewY
// 90, scaleY 1, skewX 90, x 5 and y 6.
void setMatrix(DisplayChange& change, const std::array<double, 6>& m) {
    auto& n = change.numbers;
    n[kScaleX] = std::hypot(m[0], m[1]);
    n[kSkewY] = degrees(std::atan2(m[1], m[0]));
    n[kScaleY] = std::hypot(m[2], m[3]);
    n[kSkewX] = degrees(std::atan2(-m[2], m[3]));
    n[kRotation] = 0;
    n[kX] = m[4];
    n[kY] = m[5];
}

std::vector<DisplayState> statesOverSpan(const PlacementSpec& placement) {
    // One state per frame from first to last inclusive, indexed by frame minus first. Keys are
    // walked in the order given, each filling the frames from the previous key up to its own.
    std::vector<DisplayState> states(placement.last - placement.first + 1);
    DisplayState current;
    placement.change.applyTo(current);
    int previousFrame = placement.first;
    states[0] = current;
    for (const KeySpec& key : placement.keys) {
        DisplayState target = current;
        key.change.applyTo(target);
        // A new character is a new instance: nothing glides into it.
        bool step = !key.tween || key.character.has_value();
        // Keys at frames 1 and 5 tweening x from 0 to 40 give frames 2, 3 and 4 the values 10, 20
        // and 30.
        int span = key.frame - previousFrame;
        for (int f = previousFrame + 1; f < key.frame; ++f)
            states[f - placement.first] =
                step ? current : interpolate(current, target, double(f - previousFrame) / span);
        states[key.frame - placement.first] = target;
        current = target;
        previousFrame = key.frame;
    }
    // Frames after the last key hold its state.
    for (int f = previousFrame + 1; f <= placement.last; ++f) states[f - placement.first] = current;
    return states;
}

void addPlacement(rt::TimelineDef& timeline, const PlacementSpec& placement) {
    std::map<int, int> swaps;  // frame → character standing from it
    for (const KeySpec& key : placement.keys)
        if (key.character) swaps[key.frame] = *key.character;

    std::vector<DisplayState> states = statesOverSpan(placement);
    PlaceProps previous;
    int character = placement.character;
    for (int f = placement.first; f <= placement.last; ++f) {
        // Frames are numbered from 1, so frame f is at index f - 1.
        std::vector<FrameTag>& tags = timeline.frames[f - 1].tags;
        PlaceProps props = toPlaceProps(states[f - placement.first]);
        auto swap = swaps.find(f);
        if (f == placement.first) {
            tags.push_back(placeTag(placement.depth, character, placement.name, props));
        } else if (swap != swaps.end()) {
            character = swap->second;
            tags.push_back(removeTag(placement.depth));
            tags.push_back(placeTag(placement.depth, character, placement.name, props));
        } else if (props != previous) {
            tags.push_back(moveTag(placement.depth, props));
        }
        previous = std::move(props);
    }
    // Index `last` is the frame after the placement's last. A placement lasting to the final frame
    // is never removed.
    if (placement.last < timeline.frameCount())
        timeline.frames[placement.last].tags.push_back(removeTag(placement.depth));
}

void orderFrameTags(rt::TimelineDef& timeline) {
    // Since false sorts before true, removes come first in each frame and then tags go by depth.
    // The stable sort keeps same-key tags in the order they were added.
    auto order = [](const FrameTag& tag) { return std::pair(tag.op != FrameTag::Op::Remove, tag.depth); };
    for (rt::FrameDef& frame : timeline.frames)
        std::stable_sort(frame.tags.begin(), frame.tags.end(),
                         [&](const FrameTag& a, const FrameTag& b) { return order(a) < order(b); });
}

}  // namespace content
