// The power bar and the aim arrow step by themselves; the strike takes one step more.

#include <gtest/gtest.h>

#include <vector>

#include "tests/GameplayHarness.h"

namespace gameplay {
namespace {

// The values a field takes, one per change, while the clock runs a millisecond at a time.
std::vector<double> watch(Session& s, std::string_view field, int changes) {
    // Keeps a value only when it differs from the previous reading, so the result lists the
    // changes in order. It stops after `changes` changes or after ten seconds of clock; a field
    // that stops moving returns fewer values than asked, and the callers catch that by comparing
    // sizes.
    std::vector<double> seen;
    double last = s.rootField(field);
    for (int ms = 0; ms < 10000 && static_cast<int>(seen.size()) < changes; ++ms) {
        s.ms(1);
        double now = s.rootField(field);
        if (now != last) seen.push_back(now);
        last = now;
    }
    return seen;
}

// Tracing from 98, the bar steps to 99, then 100, then goes round to 2 rather than 1, then 3. The
// bar's frame follows the value while the bar itself is stopped, so its frame is set by the script
// and not by playback.
TEST(GameplayGauges, PowerCountsToAHundredAndStartsAgainAtTwo) {
    Session s;
    s.toPlayScreen();
    s.root().set("potencia", 98);
    EXPECT_EQ(watch(s, "potencia", 4), (std::vector<double>{99, 100, 2, 3}));
    EXPECT_EQ(s.powerBar().currentFrame(), 3);
    EXPECT_FALSE(s.powerBar().isPlaying());
}

TEST(GameplayGauges, PowerStepsEveryTenMilliseconds) {
    Session s;
    s.toPlayScreen();
    s.root().set("potencia", 20);
    // Starting one millisecond in keeps the 100 ms window clear of a step boundary at its start,
    // so exactly ten steps fall inside it whatever the timer's phase.
    s.ms(1);  // somewhere inside a step's interval
    double start = s.rootField("potencia");
    s.ms(100);
    EXPECT_EQ(s.rootField("potencia") - start, 10);
    EXPECT_EQ(s.powerBar().currentFrame(), s.rootField("potencia"));
}

// `from` and `direction` are written into "angulo" and "variacion"; `aims` and `directions` hold
// what those two read after each successive change.
struct AimCase {
    const char* what;
    int from;
    int direction;
    std::vector<double> aims;
    std::vector<double> directions;
};

TEST(GameplayGauges, AimTurnsAtBothEnds) {
    // The end value is reached first and the direction turns only on the following step: from 16
    // going up the arrow shows 17 with direction still 1, then 16 with direction -1.
    const AimCase cases[] = {
        {"up to the right end", 16, 1, {17, 16, 15}, {1, -1, -1}},
        {"down to the left end", 2, -1, {1, 2, 3}, {-1, 1, 1}},
        {"up from the left end", 1, 1, {2, 3}, {1, 1}},
        {"down from the right end", 17, -1, {16, 15}, {-1, -1}},
    };
    for (const AimCase& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        s.toPlayScreen();
        s.root().set("angulo", c.from);
        s.root().set("variacion", c.direction);
        std::vector<double> aims;
        std::vector<double> directions;
        for (std::size_t i = 0; i < c.aims.size(); ++i) {
            std::vector<double> next = watch(s, "angulo", 1);
            ASSERT_EQ(next.size(), 1u);
            aims.push_back(next[0]);
            // The direction is read right after the change that produced it, so it shows whether
            // that step turned the arrow.
            directions.push_back(s.rootField("variacion"));
            EXPECT_EQ(s.aimArrow().currentFrame(), next[0]);
        }
        EXPECT_EQ(aims, c.aims);
        EXPECT_EQ(directions, c.directions);
    }
}

// Going up from 1 takes sixteen steps to reach 17 (2 to 17), and sixteen more bring it back down
// to 1 (16 to 1), which makes thirty-two.
TEST(GameplayGauges, AimSwingsAcrossAllSeventeenInThirtyTwoSteps) {
    Session s;
    s.toPlayScreen();
    s.root().set("angulo", 1);
    s.root().set("variacion", 1);
    std::vector<double> swing = watch(s, "angulo", 32);
    std::vector<double> expected;
    for (int a = 2; a <= 17; ++a) expected.push_back(a);
    for (int a = 16; a >= 1; --a) expected.push_back(a);
    EXPECT_EQ(swing, expected);
}

TEST(GameplayGauges, TirarFreezesBothGauges) {
    Session s;
    s.toPlayScreen();
    s.ms(500);
    s.tap("tirar");
    // "Tirar" stops both gauge timers at once, before any frame is played.
    EXPECT_EQ(s.player().runningTimers(), 0u);
    double power = s.rootField("potencia");
    double aim = s.rootField("angulo");
    s.frames(29);  // the kicker is on frame 30, just before the strike
    EXPECT_EQ(s.kicker().currentFrame(), 30);
    EXPECT_EQ(s.rootField("potencia"), power);
    EXPECT_EQ(s.rootField("angulo"), aim);
    EXPECT_EQ(s.powerBar().currentFrame(), power);
    EXPECT_EQ(s.aimArrow().currentFrame(), aim);
}

// The shown values are written before "Tirar"; the kick values are what the kicker and the root
// read at the kicker's frame 31, one gauge step further on.
struct StrikeCase {
    const char* what;
    int shownPower;
    int shownAim;
    int direction;
    int kickPower;
    int kickAim;
};

TEST(GameplayGauges, TheStrikeTakesOneStepMoreThanTheGaugesShowed) {
    // Power 100 goes round to 2, while 99 steps to 100. Aim 17 going up turns back to 16, and aim
    // 1 going down turns back to 2, just as in the turning cases above.
    const StrikeCase cases[] = {
        {"power 100 goes round to 2", 100, 5, 1, 2, 6}, {"power 99 becomes 100", 99, 5, -1, 100, 4},
        {"aim 17 turns back to 16", 50, 17, 1, 51, 16}, {"aim 1 turns back to 2", 50, 1, -1, 51, 2},
        {"aim 9 going down", 69, 9, -1, 70, 8},
    };
    for (const StrikeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        s.toPlayScreen();
        s.root().set("potencia", c.shownPower);
        s.root().set("angulo", c.shownAim);
        s.root().set("variacion", c.direction);
        s.tap("tirar");
        s.frames(30);  // the kicker strikes on its frame 31
        ASSERT_EQ(s.kicker().currentFrame(), 31);
        EXPECT_EQ(s.kickerField("potencia"), c.kickPower);
        EXPECT_EQ(s.kickerField("angular"), c.kickAim);
        EXPECT_EQ(s.rootField("potencia"), c.kickPower);
        EXPECT_EQ(s.rootField("angulo"), c.kickAim);
        // The gauges show the kick's values from the strike on.
        EXPECT_EQ(s.powerBar().currentFrame(), c.kickPower);
        EXPECT_EQ(s.aimArrow().currentFrame(), c.kickAim);
        EXPECT_TRUE(s.errors().empty());
    }
}

// 40 and 12 going down become the kick's 41 and 11; after "prepararse" restarts both timers, the
// arrow goes on down to 10 with its direction unchanged.
TEST(GameplayGauges, AfterAKickTheGaugesGoOnFromTheKicksValues) {
    Session s;
    s.toPlayScreen();
    s.root().set("potencia", 40);
    s.root().set("angulo", 12);
    s.root().set("variacion", -1);
    s.tap("tirar");
    s.frames(Session::kTicksToOutcome);
    s.tap("prepararse");
    EXPECT_EQ(s.player().runningTimers(), 2u);
    EXPECT_EQ(s.rootField("potencia"), 41);
    EXPECT_EQ(s.rootField("angulo"), 11);
    EXPECT_EQ(watch(s, "angulo", 1), std::vector<double>{10});
    EXPECT_EQ(s.rootField("variacion"), -1);
}

}  // namespace
}  // namespace gameplay
