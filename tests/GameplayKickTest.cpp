// Every kick ends on "fuera", "parado" or "gol" with the points of the result table: checked for
// every aim against every power limit that the rules use.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "tests/GameplayHarness.h"

namespace gameplay {
namespace {

struct Span {
    int from = 0;
    int to = -1;  // empty when to < from
    int points = 0;
    bool holds(int power) const { return power >= from && power <= to; }
};

// The whole decision for the powers the gauge can give, aim by aim: which powers are saved, which
// score in the lower and the upper goal band (with their points), which go out.
struct Decision {
    int aim;
    Span saved;
    Span lowerGoal;
    Span upperGoal;
    Span out;
};

constexpr Span kNone{};

const Decision kDecisions[] = {
    {1, kNone, kNone, kNone, {2, 100}},
    {2, kNone, kNone, kNone, {2, 100}},
    {3, {2, 45}, {46, 70, 7}, {71, 95, 8}, {96, 100}},
    {4, {2, 55}, {56, 75, 4}, {76, 95, 6}, {96, 100}},
    {5, {2, 65}, {66, 80, 1}, {81, 95, 2}, {96, 100}},
    {6, {2, 75}, {76, 85, 3}, {86, 95, 5}, {96, 100}},
    {7, {2, 85}, {86, 90, 9}, {91, 95, 10}, {96, 100}},
    {8, {2, 95}, kNone, kNone, {96, 100}},
    {9, {2, 95}, kNone, kNone, {96, 100}},
    {10, {2, 95}, kNone, kNone, {96, 100}},
    {11, {2, 85}, {86, 90, 9}, {91, 95, 10}, {96, 100}},
    {12, {2, 75}, {76, 85, 3}, {86, 95, 5}, {96, 100}},
    {13, {2, 65}, {66, 80, 1}, {81, 95, 2}, {96, 100}},
    {14, {2, 55}, {56, 75, 4}, {76, 95, 6}, {96, 100}},
    {15, {2, 45}, {46, 70, 7}, {71, 95, 8}, {96, 100}},
    {16, kNone, kNone, kNone, {2, 100}},
    {17, kNone, kNone, kNone, {2, 100}},
};

// Every limit that any rule uses, both sides of it, and the two ends of the gauge.
const int kPowers[] = {2, 45, 46, 55, 56, 65, 66, 69, 70, 71, 75, 76, 80, 81, 85, 86, 90, 91, 95, 96, 100};

struct Outcome {
    int frame;
    std::string label;
    int points;
};

Outcome expectedOutcome(const Decision& d, int power) {
    if (d.saved.holds(power)) return {47, "parado", 0};
    if (d.lowerGoal.holds(power)) return {48, "gol", d.lowerGoal.points};
    if (d.upperGoal.holds(power)) return {48, "gol", d.upperGoal.points};
    return {46, "fuera", 0};
}

bool isSideAim(int aim) { return (aim >= 3 && aim <= 7) || (aim >= 11 && aim <= 15); }

TEST(GameplayKicks, DecisionTableForEveryAimAtEveryLimit) {
    Session s;
    s.toPlayScreen();
    for (const Decision& d : kDecisions) {
        for (int power : kPowers) {
            SCOPED_TRACE("aim " + std::to_string(d.aim) + " power " + std::to_string(power));
            Outcome want = expectedOutcome(d, power);
            s.shoot(d.aim, power);
            s.frames(31);  // the kicker's frame 32 has decided the save flag
            ASSERT_EQ(s.kicker().currentFrame(), 32);
            ASSERT_EQ(s.kickerField("angular"), d.aim);
            ASSERT_EQ(s.kickerField("potencia"), power);
            // Only a save to a side is known this early; a centre save is marked by its outcome frame.
            bool sideSave = want.label == "parado" && isSideAim(d.aim);
            EXPECT_EQ(s.kickerField("haparado"), sideSave ? 1 : 0);
            s.frames(Session::kTicksToOutcome - 31);
            EXPECT_EQ(s.kicker().currentFrame(), want.frame);
            EXPECT_EQ(s.label(s.kicker()), want.label);
            EXPECT_FALSE(s.kicker().isPlaying());
            EXPECT_EQ(s.kickerField("puntos"), want.points);
            EXPECT_EQ(s.kickerField("haparado"), want.label == "parado" ? 1 : 0);
            EXPECT_EQ(s.kickerField("hatiradoanidado"), 2);
            // It stays there until the player acts.
            s.frames(5);
            EXPECT_EQ(s.kicker().currentFrame(), want.frame);
            s.tap("reiniciar");
            ASSERT_EQ(s.kicker().currentFrame(), 1);
        }
    }
    EXPECT_TRUE(s.errors().empty());
}

TEST(GameplayKicks, TheTwoSidesMirrorEachOther) {
    Session s;
    s.toPlayScreen();
    for (int aim = 3; aim <= 7; ++aim) {
        for (int power : {40, 60, 72, 78, 83, 88, 93}) {
            SCOPED_TRACE("aim " + std::to_string(aim) + " power " + std::to_string(power));
            s.shootAndWait(aim, power);
            int frame = s.kicker().currentFrame();
            double points = s.kickerField("puntos");
            s.tap("reiniciar");
            s.shootAndWait(18 - aim, power);
            EXPECT_EQ(s.kicker().currentFrame(), frame);
            EXPECT_EQ(s.kickerField("puntos"), points);
            s.tap("reiniciar");
        }
    }
}

TEST(GameplayKicks, OnlyTheGoalFrameStartsTheGoalSound) {
    Session s;
    s.toPlayScreen();
    auto goalSounds = [&] {
        int n = 0;
        for (const auto& start : s.sounds().starts) n += start.sound == 164;
        return n;
    };
    s.shootAndWait(3, 50);  // a goal
    EXPECT_EQ(s.label(s.kicker()), "gol");
    EXPECT_EQ(goalSounds(), 1);
    s.tap("prepararse");
    s.shootAndWait(3, 40);  // a save
    s.tap("prepararse");
    s.shootAndWait(1, 50);  // out
    EXPECT_EQ(goalSounds(), 1);
}

TEST(GameplayKicks, ANewKickerRestsReadyForTheFirstKick) {
    Session s;
    s.toPlayScreen();
    s.frames(10);
    EXPECT_EQ(s.kicker().currentFrame(), 1);
    EXPECT_FALSE(s.kicker().isPlaying());
    EXPECT_EQ(s.kickerField("puntos"), 0);
    EXPECT_EQ(s.kickerField("hatiradoanidado"), 1);
    EXPECT_EQ(s.kickerField("haparado"), 0);
    EXPECT_TRUE(s.kicker().get("angular").isUndefined());
    EXPECT_TRUE(s.kicker().get("potencia").isUndefined());
    for (const char* number : {"finalx", "finaly", "velocidadx", "velocidady"}) {
        EXPECT_FALSE(s.kicker().get(number).isUndefined()) << number;
        EXPECT_TRUE(std::isnan(s.kickerField(number))) << number;
    }
    EXPECT_EQ(s.label(s.keeper()), "quieto");
    EXPECT_FALSE(s.keeper().isPlaying());
    EXPECT_EQ(s.kicker().listenerCount(rt::EventType::EnterFrame), 0u);
}

TEST(GameplayKicks, AClosedKickLeavesItsAimAndPowerUntilTheNextStrike) {
    Session s;
    s.toPlayScreen();
    s.shootAndWait(12, 77);
    s.tap("prepararse");
    EXPECT_EQ(s.kicker().currentFrame(), 1);
    EXPECT_EQ(s.kickerField("puntos"), 0);
    EXPECT_EQ(s.kickerField("hatiradoanidado"), 1);
    EXPECT_EQ(s.kickerField("haparado"), 0);
    EXPECT_EQ(s.kickerField("angular"), 12);
    EXPECT_EQ(s.kickerField("potencia"), 77);
    EXPECT_EQ(s.kickerField("finaly"), -124);
}

TEST(GameplayKicks, TheKickerRunsUpStrikesAndDecidesOnTime) {
    Session s;
    s.toPlayScreen();
    s.aimFor(9, 50);
    s.tap("tirar");
    // "Tirar" finds the kicker already on frame 1, so no script runs yet.
    EXPECT_EQ(s.kicker().currentFrame(), 1);
    EXPECT_TRUE(s.kicker().isPlaying());
    EXPECT_EQ(s.label(s.keeper()), "quieto");
    s.frames(1);
    EXPECT_EQ(s.kicker().currentFrame(), 2);
    EXPECT_EQ(s.label(s.keeper()), "moviendose");
    s.frames(28);
    EXPECT_EQ(s.kicker().currentFrame(), 30);
    EXPECT_NE(s.kicker().childByName("ball"), nullptr);
    EXPECT_EQ(s.ball(), nullptr);
    s.frames(1);
    EXPECT_EQ(s.kicker().currentFrame(), 31);
    EXPECT_EQ(s.kicker().childByName("ball"), nullptr);
    ASSERT_NE(s.ball(), nullptr);
    EXPECT_EQ(s.ball()->x(), 74);
    EXPECT_EQ(s.ball()->y(), 129);
    EXPECT_EQ(s.kicker().listenerCount(rt::EventType::EnterFrame), 1u);
    s.frames(13);
    EXPECT_EQ(s.kicker().currentFrame(), 44);
    EXPECT_EQ(s.kickerField("hatiradoanidado"), 1);
    s.frames(1);
    EXPECT_EQ(s.label(s.kicker()), "parado");
}

}  // namespace
}  // namespace gameplay
