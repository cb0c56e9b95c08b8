/*
 * Reads the JSON of a shape's outlines into runtime graphics and checks the two ends of a morph
 * against each other. readShapeBody reads fills, then strokes, then paths. That order matters
 * because each path's fill and stroke indexes are checked against the lists already read. A path's
 * outline comes either from path data through parsePathData or from a rectangle. Without explicit
 * bounds, the box is computed from the points read. Errors are raised through the JSON node's fail
 * at the place of the offending value.
 */
#include "content/ShapeReader.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "content/PathData.h"
#include "content/ValueReaders.h"

namespace content {

namespace {

// The open upper limit of a radial gradient's radius.
constexpr double kInf = std::numeric_limits<double>::infinity();

// The member names given to object() for each kind of JSON object. Every fill list includes
// "type", which picks the kind first.
constexpr std::string_view kSolidMembers[] = {"type", "color", "alpha"};
constexpr std::string_view kLinearMembers[] = {"type", "from", "to", "stops", "spread"};
constexpr std::string_view kRadialMembers[] = {"type", "center", "radius", "focal", "stops", "spread"};
constexpr std::string_view kBitmapFillMembers[] = {"type", "bitmap", "matrix", "smooth", "repeat"};
constexpr std::string_view kStrokeMembers[] = {"width", "color", "alpha", "cap", "join", "miterLimit"};
constexpr std::string_view kPathMembers[] = {"fill", "stroke", "evenOdd", "d", "rect"};

// JSON names of enumerations, in the order of the enumerators.
constexpr std::string_view kFillNames[] = {"solid", "linear", "radial", "bitmap"};
constexpr std::string_view kSpreadNames[] = {"pad", "reflect", "repeat"};
constexpr std::string_view kCapNames[] = {"round", "butt", "square"};
constexpr std::string_view kJoinNames[] = {"round", "bevel", "miter"};

// An index into a shape's fills or strokes.
int readIndex(const JsonNode& node, std::size_t count, const std::string& list) {
    // An empty list gets its own message instead of integer(0, -1), whose range would be empty.
    if (count == 0) node.fail("the shape has no " + list);
    // With three fills, the valid indexes are 0 to 2.
    return node.integer(0, static_cast<int>(count) - 1);
}

std::vector<rt::GradientStop> readStops(const JsonNode& node) {
    std::vector<rt::GradientStop> stops;
    for (const JsonNode& element : node.array()) {
        std::vector<JsonNode> parts = element.array();
        // Offsets lie in 0..1 and must not decrease, though equal offsets are accepted; a missing
        // alpha counts as 1.
        if (parts.size() != 2 && parts.size() != 3)
            element.fail("expected [offset, \"#rrggbb\"] or [offset, \"#rrggbb\", alpha]");
        double offset = parts[0].number(0, 1);
        if (!stops.empty() && offset < stops.back().offset) parts[0].fail("stop offsets must not decrease");
        double alpha = parts.size() == 3 ? parts[2].number(0, 1) : 1;
        stops.push_back({offset, withAlpha(readRgb(parts[1]), alpha)});
    }
    if (stops.empty()) node.fail("a gradient needs at least one stop");
    return stops;
}

void readGradient(const JsonObject& object, rt::Fill& fill) {
    fill.stops = readStops(object.get("stops"));
    // The Fill's own spread is passed as the value to keep when the member is absent.
    fill.spread = readEnum(object, "spread", fill.spread, kSpreadNames, "spread");
}

rt::Fill readFill(const JsonNode& node, const BitmapUse& useBitmap) {
    rt::Fill fill;
    // The type is read through anyObject first, so the kind is known before the object is read
    // with that kind's member list.
    fill.kind =
        static_cast<rt::Fill::Kind>(readChoice(node.anyObject().get("type"), kFillNames, "fill type"));
    switch (fill.kind) {
        case rt::Fill::Kind::Solid: {
            JsonObject object = node.object({kSolidMembers});
            fill.color = withAlpha(readRgb(object.get("color")), object.number("alpha", 1, 0, 1));
            break;
        }
        case rt::Fill::Kind::Linear: {
            JsonObject object = node.object({kLinearMembers});
            fill.from = readPoint(object.get("from"));
            fill.to = readPoint(object.get("to"));
            readGradient(object, fill);
            break;
        }
        case rt::Fill::Kind::Radial: {
            JsonObject object = node.object({kRadialMembers});
            fill.center = readPoint(object.get("center"));
            fill.radius = object.get("radius").number(0, kInf);
            auto focal = object.find("focal");
            // Without a focal point, the gradient's focus is its centre.
            fill.focal = focal ? readPoint(*focal) : fill.center;
            readGradient(object, fill);
            break;
        }
        case rt::Fill::Kind::Bitmap: {
            JsonObject object = node.object({kBitmapFillMembers});
            JsonNode bitmap = object.get("bitmap");
            // The id is only range-checked here. useBitmap gets the node so a later check can
            // complain at this place.
            fill.bitmap = bitmap.integer(1, kMaxCharacterId);
            useBitmap(bitmap, fill.bitmap);
            if (auto matrix = object.find("matrix")) fill.bitmapMatrix = readMatrix(*matrix);
            fill.smooth = object.boolean("smooth", fill.smooth);
            fill.repeat = object.boolean("repeat", fill.repeat);
            break;
        }
    }
    return fill;
}

rt::Stroke readStroke(const JsonNode& node) {
    JsonObject object = node.object({kStrokeMembers});
    rt::Stroke stroke;
    // Each stroke field starts from rt::Stroke's default, which is kept when the member is absent.
    stroke.width = object.number("width", stroke.width, 0, 255);
    stroke.color = readArgb(object, stroke.color);
    stroke.cap = readEnum(object, "cap", stroke.cap, kCapNames, "cap");
    stroke.join = readEnum(object, "join", stroke.join, kJoinNames, "join");
    stroke.miterLimit = object.number("miterLimit", stroke.miterLimit, 1, 255);
    return stroke;
}

std::vector<rt::PathCommand> rectangle(const JsonNode& node) {
    // Reads [x, y, width, height]: [10, 20, 30, 40] outlines (10,20) to (40,60) as a closed
    // four-sided path.
    std::vector<double> v = node.numbers(4);
    if (v[2] < 0 || v[3] < 0) node.fail("expected [x, y, width, height] with a size of at least 0");
    double x0 = v[0], y0 = v[1], x1 = v[0] + v[2], y1 = v[1] + v[3];
    using Op = rt::PathCommand::Op;
    return {{Op::Move, {x0, y0}},
            {Op::Line, {x1, y0}},
            {Op::Line, {x1, y1}},
            {Op::Line, {x0, y1}},
            {Op::Close, {}}};
}

std::vector<rt::PathCommand> readPathData(const JsonNode& node) {
    try {
        // Path-data errors are raised again at the "d" node; the text offset is already in the
        // message.
        return parsePathData(node.string());
    } catch (const PathDataError& e) {
        node.fail(e.what());
    }
}

rt::Path readPath(const JsonNode& node, const rt::ShapeGraphics& graphics) {
    JsonObject object = node.object({kPathMembers});
    rt::Path path;
    // Fills and strokes are already read, so an index beyond them fails here.
    if (auto fill = object.find("fill")) path.fill = readIndex(*fill, graphics.fills.size(), "fills");
    if (auto stroke = object.find("stroke"))
        path.stroke = readIndex(*stroke, graphics.strokes.size(), "strokes");
    path.evenOdd = object.boolean("evenOdd", false);
    auto d = object.find("d");
    auto rect = object.find("rect");
    // Exactly one of "d" and "rect" must be present.
    if (d && rect) rect->fail("give either d or rect, not both");
    if (!d && !rect) object.fail("missing member \"d\" (or \"rect\")");
    path.commands = d ? readPathData(*d) : rectangle(*rect);
    return path;
}

// The box of every point of the outlines, widened by half the widest stroke any of them uses.
rt::Rect boundsOfPaths(const rt::ShapeGraphics& graphics) {
    std::optional<rt::Rect> box;
    double halfStroke = 0;
    for (const rt::Path& path : graphics.paths) {
        // The widest stroke of any path widens the whole box, not just that path's points.
        if (path.stroke >= 0) halfStroke = std::max(halfStroke, graphics.strokes[path.stroke].width / 2);
        for (const rt::PathCommand& command : path.commands) {
            // The number of coordinate pairs per op. Control points are included, so the box may
            // be larger than the curve itself.
            int points = command.op == rt::PathCommand::Op::Close   ? 0
                         : command.op == rt::PathCommand::Op::Quad  ? 2
                         : command.op == rt::PathCommand::Op::Cubic ? 3
                                                                    : 1;
            for (int i = 0; i < points; ++i) {
                double x = command.p[2 * i], y = command.p[2 * i + 1];
                box = rt::unite(box, rt::Rect{x, y, x, y});
            }
        }
    }
    // With no points at all, the bounds are a default Rect.
    if (!box) return {};
    return {box->xMin - halfStroke, box->yMin - halfStroke, box->xMax + halfStroke, box->yMax + halfStroke};
}

void checkMorphPath(const rt::Path& start, const rt::Path& end, const JsonObject& endObject, std::size_t i) {
    // The complaint points at the end's own i-th path node.
    JsonNode node = endObject.get("paths").array()[i];
    if (end.fill != start.fill || end.stroke != start.stroke || end.evenOdd != start.evenOdd)
        node.fail("fill, stroke and evenOdd must be those of the start's path " + std::to_string(i));
    // Only the ops are compared; coordinates may differ, since they are what the morph blends.
    bool same = end.commands.size() == start.commands.size();
    for (std::size_t c = 0; same && c < end.commands.size(); ++c)
        same = end.commands[c].op == start.commands[c].op;
    if (!same)
        node.fail("the commands differ from the start's path " + std::to_string(i) +
                  " (arcs become one cubic per quarter turn, so equal arcs must sweep alike)");
}

}  // namespace

// Lists that are absent stay empty; the order of the three reads is needed for readPath's index
// checks.
rt::ShapeGraphics readShapeBody(const JsonObject& object, const BitmapUse& useBitmap) {
    rt::ShapeGraphics graphics;
    if (auto fills = object.find("fills"))
        for (const JsonNode& fill : fills->array()) graphics.fills.push_back(readFill(fill, useBitmap));
    if (auto strokes = object.find("strokes"))
        for (const JsonNode& stroke : strokes->array()) graphics.strokes.push_back(readStroke(stroke));
    if (auto paths = object.find("paths"))
        for (const JsonNode& path : paths->array()) graphics.paths.push_back(readPath(path, graphics));
    auto bounds = object.find("bounds");
    // Explicit bounds replace the computed box entirely.
    graphics.bounds = bounds ? readBounds(*bounds) : boundsOfPaths(graphics);
    return graphics;
}

void checkMorphEnds(const rt::ShapeGraphics& start, const rt::ShapeGraphics& end, const JsonNode& endNode) {
    JsonObject object = endNode.anyObject();
    // Reports at the named member of the end object, or at the end node itself when that member is
    // absent.
    auto mismatch = [&](const std::string& key, const std::string& what) {
        std::optional<JsonNode> member = object.find(key);
        (member ? *member : endNode).fail(what + " differ from the start's");
    };
    if (end.fills.size() != start.fills.size()) mismatch("fills", "the number of fills");
    // Fills must match in kind and number of stops only; strokes must match only in count.
    for (std::size_t i = 0; i < end.fills.size(); ++i)
        if (end.fills[i].kind != start.fills[i].kind ||
            end.fills[i].stops.size() != start.fills[i].stops.size())
            mismatch("fills", "the kind or stops of fill " + std::to_string(i));
    if (end.strokes.size() != start.strokes.size()) mismatch("strokes", "the number of strokes");
    if (end.paths.size() != start.paths.size()) mismatch("paths", "the number of paths");
    for (std::size_t i = 0; i < end.paths.size(); ++i)
        checkMorphPath(start.paths[i], end.paths[i], object, i);
}

}  // namespace content
