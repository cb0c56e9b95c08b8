// Whole matches: ten kicks to the final screen, then "Nuevo juego" and a fresh match.

#include <gtest/gtest.h>

#include <string>

#include "tests/GameplayHarness.h"

namespace gameplay {
namespace {

// One kick's input, an aim and a power for shootAndWait, and the points the kicker must hold once
// that kick's outcome is shown.
struct Kick {
    int aim;
    int power;
    int points;
};

// A mixed match: goals in every band of points, saves and misses.
const Kick kMixedMatch[] = {
    {3, 50, 7},  {9, 60, 0},  {7, 93, 10}, {1, 40, 0},  {13, 70, 1},
    {12, 90, 5}, {15, 30, 0}, {4, 80, 6},  {6, 100, 0}, {11, 87, 9},
};

// Plays the ten kicks in order and returns the sum of their expected points. After each kick it
// checks that the kick counter shows the kick's number and that the kicker holds the expected
// points, then taps "prepararse" to bank them. The fixed size of 10 matches the ten kicks of a
// match.
int playMatch(Session& s, const Kick (&kicks)[10]) {
    int banked = 0;
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE("kick " + std::to_string(k + 1));
        s.shootAndWait(kicks[k].aim, kicks[k].power);
        EXPECT_EQ(s.text("caja_tiros"), std::to_string(k + 1));
        EXPECT_EQ(s.kickerField("puntos"), kicks[k].points);
        s.tap("prepararse");
        banked += kicks[k].points;
        // Only the first nine banks return to the play screen. There the running score shows and
        // the two gauge timers restart. The tenth "prepararse" ends the match, so the caller
        // checks what follows it.
        if (k < 9) {
            EXPECT_EQ(s.text("caja_puntos"), std::to_string(banked));
            EXPECT_EQ(s.player().runningTimers(), 2u);
        }
    }
    return banked;
}

TEST(GameplayMatch, TenKicksReachTheFinalScreenAndANewMatchStartsFromZero) {
    Session s;
    s.toPlayScreen();
    int total = playMatch(s, kMixedMatch);
    // Points of kMixedMatch are 7+0+10+0+1+5+0+6+0+9, which is 38.
    EXPECT_EQ(total, 38);
    // Frame 303 is the final screen, labelled "final", and no timers run on it.
    EXPECT_EQ(s.root().currentFrame(), 303);
    EXPECT_EQ(s.label(s.root()), "final");
    EXPECT_EQ(s.text("caja_puntos"), "38");
    EXPECT_EQ(s.player().runningTimers(), 0u);
    // The final screen has none of the play screen's controls, player, kick box or gauge icons.
    for (const char* gone :
         {"tirar", "prepararse", "reiniciar", "jugador", "caja_tiros", "iconopotencia", "iconoangulo"})
        EXPECT_EQ(s.root().childByName(gone), nullptr) << gone;
    // The final screen waits.
    s.frames(100);
    EXPECT_EQ(s.root().currentFrame(), 303);

    s.tap("nuevo");
    // "nuevo" leads to frame 301 and stays there. It runs no timers, and it leaves the fields
    // unchanged until "jugar" sets up a match.
    EXPECT_EQ(s.root().currentFrame(), 301);
    EXPECT_EQ(s.player().runningTimers(), 0u);
    s.frames(10);
    EXPECT_EQ(s.root().currentFrame(), 301);
    // The fields keep the last match until the next set-up.
    EXPECT_EQ(s.rootField("puntuacion"), 38);

    // A draw of 0.55 gives a tenfold of 5.5, which falls in bucket 6, the one checked on
    // "aleatorio" below.
    s.random().queue({0.55});
    s.tap("jugar");
    EXPECT_EQ(s.root().currentFrame(), 302);
    EXPECT_EQ(s.rootField("aleatorio"), 6);
    EXPECT_EQ(s.rootField("tiroefectuado"), 0);
    EXPECT_EQ(s.rootField("puntuacion"), 0);
    EXPECT_EQ(s.rootField("hatirado"), 0);
    EXPECT_EQ(s.text("caja_tiros"), "0");
    EXPECT_EQ(s.text("caja_puntos"), "0");
    EXPECT_EQ(s.player().runningTimers(), 2u);
    // A new kicker: nothing of the last match's kick survives in it.
    EXPECT_TRUE(s.kicker().get("angular").isUndefined());
    EXPECT_EQ(s.kickerField("hatiradoanidado"), 1);

    // And it plays like the first.
    s.shootAndWait(7, 95);
    s.tap("prepararse");
    EXPECT_EQ(s.text("caja_puntos"), "10");
    EXPECT_EQ(s.text("caja_tiros"), "1");
    EXPECT_TRUE(s.errors().empty());
}

TEST(GameplayMatch, TenTopGoalsScoreAHundred) {
    Kick best[10];
    // Aim 11 at power 94 is a top goal worth 10 points each time, so ten of them make 100.
    for (Kick& k : best) k = {11, 94, 10};
    Session s;
    s.toPlayScreen();
    EXPECT_EQ(playMatch(s, best), 100);
    EXPECT_EQ(s.text("caja_puntos"), "100");
}

TEST(GameplayMatch, AMatchWithoutAGoalShowsZero) {
    Kick none[10];
    // Aim 9 at power 50 scores no points, so the match ends on frame 303 showing "0".
    for (Kick& k : none) k = {9, 50, 0};
    Session s;
    s.toPlayScreen();
    EXPECT_EQ(playMatch(s, none), 0);
    EXPECT_EQ(s.root().currentFrame(), 303);
    EXPECT_EQ(s.text("caja_puntos"), "0");
}

// After the tenth outcome, "prepararse" closes the match on frame 303. "reiniciar" instead starts
// a new match on frame 302 with zeroed counters and running gauges, and that match takes its first
// kick.
TEST(GameplayMatch, ReiniciarAtTheTenthOutcomeStartsOverInsteadOfEnding) {
    Session s;
    s.toPlayScreen();
    for (int k = 0; k < 9; ++k) {
        s.shootAndWait(3, 60);
        s.tap("prepararse");
    }
    s.shootAndWait(3, 60);
    EXPECT_EQ(s.text("caja_tiros"), "10");
    // Ten kicks are taken: no eleventh.
    s.tap("prepararse");
    EXPECT_EQ(s.root().currentFrame(), 303);

    Session again;
    again.toPlayScreen();
    for (int k = 0; k < 9; ++k) {
        again.shootAndWait(3, 60);
        again.tap("prepararse");
    }
    again.shootAndWait(3, 60);
    again.tap("reiniciar");
    EXPECT_EQ(again.root().currentFrame(), 302);
    EXPECT_EQ(again.text("caja_tiros"), "0");
    EXPECT_EQ(again.text("caja_puntos"), "0");
    EXPECT_EQ(again.player().runningTimers(), 2u);
    again.shootAndWait(3, 60);
    EXPECT_EQ(again.text("caja_tiros"), "1");
}

TEST(GameplayMatch, NoEleventhKickBeforeTheMatchIsClosed) {
    Session s;
    s.toPlayScreen();
    for (int k = 0; k < 9; ++k) {
        s.shootAndWait(1, 50);
        s.tap("prepararse");
    }
    s.shootAndWait(1, 50);
    // With ten kicks taken and the tenth not yet banked, "tirar" is ignored. The counter stays at
    // 10, and the kicker stays on its outcome frame, 46.
    s.tap("tirar");
    EXPECT_EQ(s.rootField("tiroefectuado"), 10);
    EXPECT_EQ(s.kicker().currentFrame(), 46);
}

}  // namespace
}  // namespace gameplay
