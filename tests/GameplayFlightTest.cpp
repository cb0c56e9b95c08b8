// The struck ball flies a tenth of the way to its target each frame, at half size, until it has
// passed the target's height; the goalkeeper is held on the first frame of the matching dive.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/GameplayHarness.h"

namespace gameplay {
namespace {

struct FlightRun {
    double x;
    double y;
};

// Shoots and plays the flight frame by frame until the flight handler is gone.
std::vector<FlightRun> fly(Session& s, int aim, int power) {
    s.shoot(aim, power);
    s.frames(30);
    std::vector<FlightRun> runs;
    while (s.kicker().listenerCount(rt::EventType::EnterFrame) == 1 && runs.size() < 20) {
        s.frames(1);
        runs.push_back({s.ball()->x(), s.ball()->y()});
    }
    return runs;
}

struct BandCase {
    const char* band;
    int power;
    std::vector<double> ys;  // after each run
    int lastKickerFrame;     // the kicker's frame in the tick of the last run
};

TEST(GameplayFlight, HeightsFrameByFrameInTheThreeBands) {
    const BandCase cases[] = {
        {"low", 50, {113.4, 97.8, 82.2, 66.6, 50.95, 35.35, 19.75, 4.15, -11.45, -27.05}, 41},
        // After ten runs the ball is level with the target, which is not past it.
        {"middle", 80, {103.7, 78.4, 53.1, 27.8, 2.5, -22.8, -48.1, -73.4, -98.7, -124.0, -149.3}, 42},
        {"over",
         98,
         {93.6, 58.2, 22.8, -12.55, -47.95, -83.35, -118.75, -154.15, -189.55, -224.95, -260.3},
         42},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.band);
        Session s;
        s.toPlayScreen();
        std::vector<FlightRun> runs = fly(s, 9, c.power);
        ASSERT_EQ(runs.size(), c.ys.size());
        for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_DOUBLE_EQ(runs[i].y, c.ys[i]) << "run " << i + 1;
        EXPECT_EQ(s.kicker().currentFrame(), c.lastKickerFrame);
        // Once the flight is over the ball stays where it is.
        FlightRun last = runs.back();
        s.frames(2);
        EXPECT_DOUBLE_EQ(s.ball()->x(), last.x);
        EXPECT_DOUBLE_EQ(s.ball()->y(), last.y);
        EXPECT_TRUE(s.errors().empty());
    }
}

struct SideCase {
    int aim;
    double targetX;
    double afterTen;
    double afterEleven;
};

TEST(GameplayFlight, WhereTheBallEndsAcrossTheGoal) {
    const SideCase cases[] = {
        {1, -28, -29.15, -39.45}, {3, 17, 16.0, 10.2},     {4, 24, 22.95, 17.85},     {5, 31, 29.95, 25.5},
        {6, 38, 36.8, 33.05},     {7, 45, 44.0, 41.0},     {9, 71, 69.85, 69.4},      {11, 107, 106.0, 109.2},
        {12, 114, 113.0, 116.9},  {13, 121, 119.9, 124.5}, {14, 128, 126.85, 132.15}, {15, 135, 134.0, 140.0},
        {17, 170, 169.0, 178.5},
    };
    Session s;
    s.toPlayScreen();
    for (const SideCase& c : cases) {
        SCOPED_TRACE("aim " + std::to_string(c.aim));
        std::vector<FlightRun> low = fly(s, c.aim, 30);
        ASSERT_EQ(low.size(), 10u);
        EXPECT_DOUBLE_EQ(low.back().x, c.afterTen);
        EXPECT_DOUBLE_EQ(s.kickerField("finalx"), c.targetX);
        EXPECT_DOUBLE_EQ(s.kickerField("finaly"), -27);
        s.tap("reiniciar");
        std::vector<FlightRun> middle = fly(s, c.aim, 90);
        ASSERT_EQ(middle.size(), 11u);
        EXPECT_DOUBLE_EQ(middle[9].x, c.afterTen);
        EXPECT_DOUBLE_EQ(middle.back().x, c.afterEleven);
        EXPECT_DOUBLE_EQ(s.kickerField("finaly"), -124);
        EXPECT_DOUBLE_EQ(s.kickerField("velocidadx"), (c.targetX - 75) / 10);
        s.tap("reiniciar");
    }
    EXPECT_TRUE(s.errors().empty());
}

struct DiveCase {
    int aim;
    int power;
    const char* label;
    int frame;
};

TEST(GameplayFlight, TheGoalkeeperIsHeldOnTheFirstFrameOfItsDive) {
    const DiveCase cases[] = {
        {1, 50, "fuera", 52},       {2, 80, "fuera", 52},       {3, 50, "paradaizqb", 41},
        {7, 80, "paradaizqm", 48},  {8, 30, "paradacenb", 61},  {10, 95, "paradacenm", 72},
        {11, 69, "paradaderb", 84}, {15, 70, "paradaderm", 91}, {5, 96, "fuera", 52},
        {9, 100, "fuera", 52},      {16, 20, "fuera", 52},      {17, 90, "fuera", 52},
    };
    Session s;
    s.toPlayScreen();
    for (const DiveCase& c : cases) {
        SCOPED_TRACE("aim " + std::to_string(c.aim) + " power " + std::to_string(c.power));
        s.shoot(c.aim, c.power);
        s.frames(30);
        // Until the first run the keeper sways in step with the kicker.
        EXPECT_EQ(s.keeper().currentFrame(), 31);
        EXPECT_TRUE(s.keeper().isPlaying());
        int runs = 0;
        while (s.kicker().listenerCount(rt::EventType::EnterFrame) == 1 && runs < 20) {
            s.frames(1);
            ++runs;
            EXPECT_EQ(s.keeper().currentFrame(), c.frame) << "run " << runs;
            EXPECT_EQ(s.label(s.keeper()), c.label);
            EXPECT_DOUBLE_EQ(s.ball()->scaleX(), 0.5);
            EXPECT_DOUBLE_EQ(s.ball()->scaleY(), 0.5);
        }
        // Then it plays its dive on.
        s.frames(1);
        EXPECT_EQ(s.keeper().currentFrame(), c.frame + 1);
        s.tap("reiniciar");
    }
    EXPECT_TRUE(s.errors().empty());
}

TEST(GameplayFlight, ReiniciarMidFlightLeavesNoFlightBehind) {
    Session s;
    s.toPlayScreen();
    s.shoot(4, 80);
    s.frames(35);  // five runs into the flight
    ASSERT_EQ(s.kicker().listenerCount(rt::EventType::EnterFrame), 1u);
    ASSERT_EQ(s.label(s.keeper()), "paradaizqm");
    s.tap("reiniciar");
    EXPECT_EQ(s.kicker().currentFrame(), 1);
    EXPECT_EQ(s.kicker().listenerCount(rt::EventType::EnterFrame), 0u);
    EXPECT_EQ(s.ball(), nullptr);
    EXPECT_NE(s.kicker().childByName("ball"), nullptr);
    // The keeper goes back to rest with the kicker and stays there.
    s.frames(10);
    EXPECT_EQ(s.keeper().currentFrame(), 1);
    EXPECT_EQ(s.label(s.keeper()), "quieto");
    EXPECT_FALSE(s.keeper().isPlaying());
    // The next kick flies and dives like any other.
    s.shoot(11, 80);
    s.frames(30);
    std::vector<double> ys;
    while (s.kicker().listenerCount(rt::EventType::EnterFrame) == 1 && ys.size() < 20) {
        s.frames(1);
        ys.push_back(s.ball()->y());
        EXPECT_EQ(s.label(s.keeper()), "paradaderm");
    }
    EXPECT_EQ(ys.size(), 11u);
    EXPECT_DOUBLE_EQ(ys.back(), -149.3);
    s.frames(Session::kTicksToOutcome - 30 - 11);
    EXPECT_EQ(s.label(s.kicker()), "parado");
    EXPECT_EQ(s.rootField("tiroefectuado"), 1);
    EXPECT_TRUE(s.errors().empty());
}

TEST(GameplayFlight, ReiniciarDuringTheRunUpPutsTheKeeperBackAtRest) {
    Session s;
    s.toPlayScreen();
    s.shoot(6, 40);
    s.frames(15);
    ASSERT_EQ(s.label(s.keeper()), "movimiento");
    s.tap("reiniciar");
    EXPECT_EQ(s.label(s.keeper()), "quieto");
    EXPECT_EQ(s.kicker().listenerCount(rt::EventType::EnterFrame), 0u);
    s.frames(40);
    EXPECT_EQ(s.kicker().currentFrame(), 1);
    EXPECT_EQ(s.keeper().currentFrame(), 1);
    EXPECT_TRUE(s.errors().empty());
}

}  // namespace
}  // namespace gameplay
