#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "content/PathData.h"

namespace {

using content::parsePathData;
using content::PathDataError;
using rt::PathCommand;
using Op = rt::PathCommand::Op;

PathCommand move(double x, double y) { return {Op::Move, {x, y}}; }
PathCommand line(double x, double y) { return {Op::Line, {x, y}}; }
PathCommand quad(double cx, double cy, double x, double y) { return {Op::Quad, {cx, cy, x, y}}; }
PathCommand cubic(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    return {Op::Cubic, {c1x, c1y, c2x, c2y, x, y}};
}
PathCommand closePath() { return {Op::Close, {}}; }

struct CommandsCase {
    const char* data;
    std::vector<PathCommand> expected;
};

TEST(PathData, ReadsCommandsIntoOutlines) {
    const CommandsCase cases[] = {
        {"", {}},
        {"M 10 20 L 30 40 Z", {move(10, 20), line(30, 40), closePath()}},
        {"m10 20 l5 5 h10 v-5 z", {move(10, 20), line(15, 25), line(25, 25), line(25, 20), closePath()}},
        {"M5 5 H 1 V 2", {move(5, 5), line(1, 5), line(1, 2)}},
        // Pairs after a move are lines, relative after a relative move.
        {"M0 0 10 0 10 10", {move(0, 0), line(10, 0), line(10, 10)}},
        {"m1 1 2 2", {move(1, 1), line(3, 3)}},
        // Numbers run together: a second point or sign starts the next one.
        {"M1e1-.5.5.5", {move(10, -0.5), line(0.5, 0.5)}},
        {"M 1,2,3,4 +5E-1 -6", {move(1, 2), line(3, 4), line(0.5, -6)}},
        {"M0 0 C 10 0 20 10 20 20 S 30 40 40 40",
         {move(0, 0), cubic(10, 0, 20, 10, 20, 20), cubic(20, 30, 30, 40, 40, 40)}},
        {"M0 0 c 10 0 20 10 20 20 s 10 20 20 20",
         {move(0, 0), cubic(10, 0, 20, 10, 20, 20), cubic(20, 30, 30, 40, 40, 40)}},
        // Without a cubic before it, a smooth curve's first control is the current point.
        {"M0 0 L 5 5 S 10 10 20 0", {move(0, 0), line(5, 5), cubic(5, 5, 10, 10, 20, 0)}},
        {"M0 0 Q 10 10 20 0 T 40 0", {move(0, 0), quad(10, 10, 20, 0), quad(30, -10, 40, 0)}},
        {"M0 0 q10 10 20 0 t20 0 t20 0",
         {move(0, 0), quad(10, 10, 20, 0), quad(30, -10, 40, 0), quad(50, 10, 60, 0)}},
        {"M0 0 C 0 0 0 0 5 5 T 9 9", {move(0, 0), cubic(0, 0, 0, 0, 5, 5), quad(5, 5, 9, 9)}},
        // Drawing on after a close starts again from the closed outline's start.
        {"M5 5 l10 0 z l0 10", {move(5, 5), line(15, 5), closePath(), move(5, 5), line(5, 15)}},
        {"M0 0 L10 0 Z M 3 3 L 4 4", {move(0, 0), line(10, 0), closePath(), move(3, 3), line(4, 4)}},
        // An arc with a zero radius is a line; one that ends where it starts draws nothing.
        {"M0 0 A 0 10 0 0 1 10 10", {move(0, 0), line(10, 10)}},
        {"M7 7 A 5 5 0 0 1 7 7 L 8 8", {move(7, 7), line(8, 8)}},
    };
    for (const CommandsCase& c : cases) EXPECT_EQ(parsePathData(c.data), c.expected) << c.data;
}

struct ArcCase {
    const char* data;
    rt::Point start;
    rt::Point end;
    int cubics;
    rt::Point center;
    double rx;
    double ry;
    double rotationDegrees;
};

// How far a point lies off the ellipse, as a fraction of its radius (0 on the curve).
double offEllipse(const ArcCase& arc, rt::Point p) {
    double phi = arc.rotationDegrees * std::numbers::pi / 180;
    double dx = p.x - arc.center.x, dy = p.y - arc.center.y;
    double u = (std::cos(phi) * dx + std::sin(phi) * dy) / arc.rx;
    double v = (-std::sin(phi) * dx + std::cos(phi) * dy) / arc.ry;
    return std::abs(std::hypot(u, v) - 1);
}

rt::Point cubicAt(rt::Point p0, const PathCommand& c, double t) {
    double s = 1 - t;
    double w0 = s * s * s, w1 = 3 * s * s * t, w2 = 3 * s * t * t, w3 = t * t * t;
    return {w0 * p0.x + w1 * c.p[0] + w2 * c.p[2] + w3 * c.p[4],
            w0 * p0.y + w1 * c.p[1] + w2 * c.p[3] + w3 * c.p[5]};
}

TEST(PathData, ArcsBecomeQuarterTurnCubicsOnTheEllipse) {
    const ArcCase cases[] = {
        {"M10 0 A10 10 0 0 1 0 10", {10, 0}, {0, 10}, 1, {0, 0}, 10, 10, 0},
        {"M0 0 A 10 10 0 0 1 20 0", {0, 0}, {20, 0}, 2, {10, 0}, 10, 10, 0},
        {"M0 0 A 10 10 0 0 0 20 0", {0, 0}, {20, 0}, 2, {10, 0}, 10, 10, 0},
        // Three quarters of a circle: the large arc around the far side.
        {"M10 0 a10 10 0 1 1 -10 -10", {10, 0}, {0, -10}, 3, {0, 0}, 10, 10, 0},
        // Radii too small to reach the end grow until they just do.
        {"M0 0 A 1 1 0 0 1 20 0", {0, 0}, {20, 0}, 2, {10, 0}, 10, 10, 0},
        // An ellipse turned a quarter: its long axis runs down.
        {"M0 0 A 20 10 90 0 1 0 40", {0, 0}, {0, 40}, 2, {0, 20}, 20, 10, 90},
        {"M3 4 l 0 0 a 5 2.5 0 0 0 10 0", {3, 4}, {13, 4}, 2, {8, 4}, 5, 2.5, 0},
    };
    for (const ArcCase& arc : cases) {
        std::vector<PathCommand> commands = parsePathData(arc.data);
        std::vector<PathCommand> cubics;
        for (const PathCommand& c : commands)
            if (c.op == Op::Cubic) cubics.push_back(c);
        ASSERT_EQ(cubics.size(), size_t(arc.cubics)) << arc.data;
        EXPECT_EQ(cubics.back().p[4], arc.end.x) << arc.data;
        EXPECT_EQ(cubics.back().p[5], arc.end.y) << arc.data;
        rt::Point from = arc.start;
        for (const PathCommand& c : cubics) {
            for (double t : {0.25, 0.5, 0.75})
                EXPECT_LT(offEllipse(arc, cubicAt(from, c, t)), 1e-3) << arc.data;
            EXPECT_LT(offEllipse(arc, {c.p[4], c.p[5]}), 1e-9) << arc.data;
            from = {c.p[4], c.p[5]};
        }
    }
}

TEST(PathData, SweepFlagPicksTheSideOfTheArc) {
    // From (0,0) to (20,0) around (10,0): with y down, a positive sweep passes above (y < 0).
    std::vector<PathCommand> positive = parsePathData("M0 0 A 10 10 0 0 1 20 0");
    std::vector<PathCommand> negative = parsePathData("M0 0 A 10 10 0 0 0 20 0");
    EXPECT_NEAR(positive[1].p[5], -10, 1e-9);
    EXPECT_NEAR(negative[1].p[5], 10, 1e-9);
}

struct ErrorCase {
    const char* data;
    std::size_t offset;
    const char* message;
};

TEST(PathData, ErrorsGiveTheOffset) {
    const ErrorCase cases[] = {
        {"L 1 2", 0, "path data must start with M or m"},
        {"  M 1", 5, "expected a number"},
        {"M 1 2 X 3", 6, "unknown command 'X'"},
        {"M 1 2 Z 3 4", 8, "expected a command"},
        {"M 0 0 A 1 1 0 2 0 5 5", 14, "expected a flag (0 or 1)"},
        {"M 1e 2", 4, "expected the digits of an exponent"},
        {"M 1,,2", 4, "expected a number"},
        {"M 1 2 L 3 .", 10, "expected a number"},
    };
    for (const ErrorCase& c : cases) {
        try {
            parsePathData(c.data);
            ADD_FAILURE() << "no error for " << c.data;
        } catch (const PathDataError& e) {
            EXPECT_EQ(e.offset(), c.offset) << c.data;
            EXPECT_EQ(e.what(), "offset " + std::to_string(c.offset) + ": " + c.message) << c.data;
        }
    }
}

}  // namespace
