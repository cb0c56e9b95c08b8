/*
 * Reads the optional display members of a placement-like JSON object into a DisplayChange. Members
 * that are absent leave their fields empty. A transform comes either as decomposed numbers or as
 * one matrix, never both. Colour, filters and blend names are checked through the JsonNode
 * accessors, which throw MovieError naming the offending member's pointer.
 */
#include "content/DisplayReader.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "content/ValueReaders.h"

namespace content {

namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();

constexpr std::string_view kColorTransformMembers[] = {"mul", "add"};
constexpr std::string_view kBlurMembers[] = {"type", "x", "y", "passes"};
constexpr std::string_view kColorMatrixMembers[] = {"type", "matrix"};

// JSON names of the blend modes, in the order of the enumerators.
constexpr std::string_view kBlendNames[] = {"normal", "layer",      "multiply", "screen",   "lighten",
                                            "darken", "difference", "add",      "subtract", "invert",
                                            "alpha",  "erase",      "overlay",  "hardlight"};

void readTransform(const JsonObject& object, DisplayChange& change) {
    // Parallel to kTransformMembers: entry i stores the member named kTransformMembers[i], so both
    // arrays must keep the same order.
    static constexpr Numeric kSlots[] = {kX, kY, kScaleX, kScaleY, kRotation, kSkewX, kSkewY};
    std::optional<JsonNode> matrix = object.find("matrix");
    for (std::size_t i = 0; i < std::size(kTransformMembers); ++i)
        if (auto member = object.find(kTransformMembers[i])) {
            // The error is raised at the matrix member as soon as any decomposed member is found
            // alongside it.
            if (matrix)
                matrix->fail(
                    "a matrix replaces x, y, scaleX, scaleY, rotation, skewX and skewY: give one or the "
                    "other");
            change.numbers[kSlots[i]] = member->number();
        }
    if (matrix) setMatrix(change, readMatrixNumbers(*matrix));
}

void readColorTransform(const JsonNode& node, DisplayChange& change) {
    JsonObject color = node.object({kColorTransformMembers});
    if (auto mul = color.find("mul")) {
        std::vector<double> v = mul->numbers(3);
        for (int i = 0; i < 3; ++i) change.numbers[kMulRed + i] = v[i];
    }
    if (auto add = color.find("add")) {
        std::vector<JsonNode> v = add->array(3);
        // Each of the three add values must lie in -255..255, while the mul values are taken
        // unbounded.
        for (int i = 0; i < 3; ++i) change.numbers[kAddRed + i] = v[i].number(-255, 255);
    }
}

rt::Filter readFilter(const JsonNode& node) {
    rt::Filter filter;
    // The type is read through anyObject first, because the allowed member list depends on it.
    // object() then rejects members of the other kind, e.g. "passes" on a colorMatrix.
    JsonNode type = node.anyObject().get("type");
    if (type.string() == "blur") {
        JsonObject blur = node.object({kBlurMembers});
        filter.kind = rt::Filter::Kind::Blur;
        filter.blurX = blur.get("x").number(0, 255);
        filter.blurY = blur.get("y").number(0, 255);
        // passes defaults to 1 when absent and must be 1 to 15 otherwise.
        filter.passes = blur.integer("passes", 1, 1, 15);
    } else if (type.string() == "colorMatrix") {
        JsonObject matrix = node.object({kColorMatrixMembers});
        filter.kind = rt::Filter::Kind::ColorMatrix;
        std::vector<double> v = matrix.get("matrix").numbers(20);
        std::copy(v.begin(), v.end(), filter.matrix.begin());
    } else {
        type.fail("unknown filter type \"" + type.string() + "\" (one of: blur, colorMatrix)");
    }
    return filter;
}

}  // namespace

DisplayChange readDisplayChange(const JsonObject& object, int depth) {
    DisplayChange change;
    readTransform(object, change);
    auto& n = change.numbers;
    if (auto alpha = object.find("alpha")) n[kAlpha] = alpha->number(0, 1);
    if (auto ratio = object.find("ratio")) n[kRatio] = ratio->number(0, 1);
    if (auto color = object.find("color")) readColorTransform(*color, change);
    if (auto clipDepth = object.find("clipDepth")) {
        change.clipDepth = clipDepth->integer(0, kMaxInt);
        // A clipDepth of 0 is accepted at any depth. Otherwise it must exceed the depth: at depth
        // 5, 5 fails and 6 passes.
        if (*change.clipDepth != 0 && *change.clipDepth <= depth)
            clipDepth->fail("a mask's clipDepth must be above its own depth " + std::to_string(depth));
    }
    if (auto blend = object.find("blend"))
        change.blend = static_cast<rt::BlendMode>(readChoice(*blend, kBlendNames, "blend mode"));
    if (auto cache = object.find("cacheAsBitmap")) change.cacheAsBitmap = cache->boolean();
    if (auto visible = object.find("visible")) change.visible = visible->boolean();
    if (auto filters = object.find("filters")) {
        // emplace makes the list present even for "filters": [], which keeps an empty list
        // distinct from an absent member.
        change.filters.emplace();
        for (const JsonNode& filter : filters->array()) change.filters->push_back(readFilter(filter));
    }
    return change;
}

}  // namespace content
