// "Tirar", "Prepararse" and "Reiniciar" in every state of a kick: what each press does.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/GameplayHarness.h"

namespace gameplay {
namespace {

// What a press can change, read as the player sees it and as the fields hold it.
struct Snapshot {
    int rootFrame;
    double hatirado;
    double kicks;
    double score;
    std::string kicksShown;
    std::string scoreShown;
    std::size_t timers;
    int kickerFrame;
    bool kickerPlaying;
    double kickPoints;

    // Value-initialises every field, then reads the root fields and score box, which are read in
    // any frame.
    static Snapshot of(Session& s) {
        Snapshot snap{};
        snap.rootFrame = s.root().currentFrame();
        snap.hatirado = s.rootField("hatirado");
        snap.kicks = s.rootField("tiroefectuado");
        snap.score = s.rootField("puntuacion");
        snap.timers = s.player().runningTimers();
        snap.scoreShown = s.text("caja_puntos");
        // The kick-count box, kicker and kick points are read only on root frame 302. On any other
        // frame they keep the zeros, false and empty strings from snap{}, so two such snapshots
        // compare equal on them.
        if (snap.rootFrame == 302) {
            snap.kicksShown = s.text("caja_tiros");
            snap.kickerFrame = s.kicker().currentFrame();
            snap.kickerPlaying = s.kicker().isPlaying();
            snap.kickPoints = s.kickerField("puntos");
        }
        return snap;
    }
};

// Each value picks one expect* checker in the switch of EachButtonInEachStateOfAKick.
enum class Effect { Nothing, KickStarts, Banked, Restarted, MatchOver };

// name labels failures through SCOPED_TRACE. reach drives a fresh Session from the play screen to
// the state.
struct State {
    const char* name;
    std::function<void(Session&)> reach;
};

// The goals used to walk a match forward: aim 7 at power 93 is worth 10.
void closedKicks(Session& s, int count) {
    // Each pass takes a kick, waits for its outcome, then banks it with prepararse, so `count`
    // kicks end closed and the board reads `count` kicks.
    for (int i = 0; i < count; ++i) {
        s.shootAndWait(7, 93);
        s.tap("prepararse");
    }
}

// Nothing to do: the state is the play screen exactly as toPlayScreen leaves it.
const State kReady{"Ready, first kick", [](Session&) {}};
const State kReadyAgain{"Ready after a closed kick", [](Session& s) { closedKicks(s, 1); }};
// The two running states differ only in how many frames follow shoot(5, 70): 12 here, 36 in
// kFlight.
const State kRunUp{"Kick running, run-up", [](Session& s) {
                       s.shoot(5, 70);
                       s.frames(12);
                   }};
const State kFlight{"Kick running, ball in flight", [](Session& s) {
                        s.shoot(5, 70);
                        s.frames(36);
                    }};
// Two closed kicks, then a third waited on but not banked, so the kicker still holds its points
// when the row's button is pressed.
const State kOutcome{"Outcome shown, kick 3", [](Session& s) {
                         closedKicks(s, 2);
                         s.shootAndWait(3, 50);
                     }};
// Nine closed kicks plus a tenth shown but not banked. prepararse here is the row expected to end
// the match.
const State kOutcomeTenth{"Outcome shown, kick 10", [](Session& s) {
                              closedKicks(s, 9);
                              s.shootAndWait(4, 60);
                          }};

struct Row {
    const State* state;
    const char* button;
    Effect effect;
};

// Each of the six states meets each of the three buttons once, making 18 rows, each played in its
// own Session.
const Row kTable[] = {
    {&kReady, "tirar", Effect::KickStarts},
    {&kReady, "prepararse", Effect::Nothing},
    {&kReady, "reiniciar", Effect::Nothing},
    {&kReadyAgain, "tirar", Effect::KickStarts},
    {&kReadyAgain, "prepararse", Effect::Nothing},
    {&kReadyAgain, "reiniciar", Effect::Nothing},
    {&kRunUp, "tirar", Effect::Nothing},
    {&kRunUp, "prepararse", Effect::Nothing},
    {&kRunUp, "reiniciar", Effect::Restarted},
    {&kFlight, "tirar", Effect::Nothing},
    {&kFlight, "prepararse", Effect::Nothing},
    {&kFlight, "reiniciar", Effect::Restarted},
    {&kOutcome, "tirar", Effect::Nothing},
    {&kOutcome, "prepararse", Effect::Banked},
    {&kOutcome, "reiniciar", Effect::Restarted},
    {&kOutcomeTenth, "tirar", Effect::Nothing},
    {&kOutcomeTenth, "prepararse", Effect::MatchOver},
    {&kOutcomeTenth, "reiniciar", Effect::Restarted},
};

// Checks every captured field except kickPoints.
void expectNothing(const Snapshot& before, const Snapshot& after) {
    EXPECT_EQ(after.rootFrame, before.rootFrame);
    EXPECT_EQ(after.hatirado, before.hatirado);
    EXPECT_EQ(after.kicks, before.kicks);
    EXPECT_EQ(after.score, before.score);
    EXPECT_EQ(after.kicksShown, before.kicksShown);
    EXPECT_EQ(after.scoreShown, before.scoreShown);
    EXPECT_EQ(after.timers, before.timers);
    EXPECT_EQ(after.kickerFrame, before.kickerFrame);
    EXPECT_EQ(after.kickerPlaying, before.kickerPlaying);
}

// hatirado 1 marks a running kick. The count goes up by one and is shown, for example 1 before
// giving 2 and "2". No timer may keep running, and the kicker plays again from frame 1.
void expectKickStarts(const Snapshot& before, const Snapshot& after) {
    EXPECT_EQ(after.hatirado, 1);
    EXPECT_EQ(after.kicks, before.kicks + 1);
    EXPECT_EQ(after.kicksShown, std::to_string(static_cast<int>(before.kicks) + 1));
    EXPECT_EQ(after.score, before.score);
    EXPECT_EQ(after.timers, 0u);
    EXPECT_EQ(after.kickerFrame, 1);
    EXPECT_TRUE(after.kickerPlaying);
}

// The score gains the kickPoints read before the press. For example, a score of 10 with 10 pending
// gives 20, shown as "20". The kick count stays put, two timers run again, and the kicker rests at
// frame 1 with its points zeroed.
void expectBanked(const Snapshot& before, const Snapshot& after) {
    EXPECT_EQ(after.hatirado, 2);
    EXPECT_EQ(after.kicks, before.kicks);
    EXPECT_EQ(after.score, before.score + before.kickPoints);
    EXPECT_EQ(after.scoreShown, std::to_string(static_cast<int>(after.score)));
    EXPECT_EQ(after.timers, 2u);
    EXPECT_EQ(after.kickerFrame, 1);
    EXPECT_FALSE(after.kickerPlaying);
    EXPECT_EQ(after.kickPoints, 0);
}

// Ignores `before`: whatever the state, everything returns to zero on frame 302 with two timers
// running and the kicker stopped at frame 1.
void expectRestarted(const Snapshot&, const Snapshot& after) {
    EXPECT_EQ(after.rootFrame, 302);
    EXPECT_EQ(after.hatirado, 0);
    EXPECT_EQ(after.kicks, 0);
    EXPECT_EQ(after.score, 0);
    EXPECT_EQ(after.kicksShown, "0");
    EXPECT_EQ(after.scoreShown, "0");
    EXPECT_EQ(after.timers, 2u);
    EXPECT_EQ(after.kickerFrame, 1);
    EXPECT_FALSE(after.kickerPlaying);
}

// Root frame 303 is off the play screen, so Snapshot::of leaves the kicker fields unread and they
// are not checked here.
void expectMatchOver(const Snapshot& before, const Snapshot& after) {
    EXPECT_EQ(after.rootFrame, 303);
    EXPECT_EQ(after.hatirado, 2);
    EXPECT_EQ(after.kicks, 10);
    EXPECT_EQ(after.score, before.score + before.kickPoints);
    EXPECT_EQ(after.scoreShown, std::to_string(static_cast<int>(after.score)));
    EXPECT_EQ(after.timers, 0u);
}

TEST(GameplayControls, EachButtonInEachStateOfAKick) {
    for (const Row& row : kTable) {
        SCOPED_TRACE(std::string(row.state->name) + ", " + row.button);
        // A fresh Session for each row keeps one row's presses from leaking into the next.
        Session s;
        s.toPlayScreen();
        row.state->reach(s);
        Snapshot before = Snapshot::of(s);
        s.tap(row.button);
        Snapshot after = Snapshot::of(s);
        switch (row.effect) {
            case Effect::Nothing:
                expectNothing(before, after);
                break;
            case Effect::KickStarts:
                expectKickStarts(before, after);
                break;
            case Effect::Banked:
                expectBanked(before, after);
                break;
            case Effect::Restarted:
                expectRestarted(before, after);
                break;
            case Effect::MatchOver:
                expectMatchOver(before, after);
                break;
        }
        // Whatever its effect, a press must leave the session's error list empty.
        EXPECT_TRUE(s.errors().empty());
    }
}

TEST(GameplayControls, TirarAndPrepararseActOnTheFingerGoingDown) {
    Session s;
    s.toPlayScreen();
    // The field changes on press alone, before any release. The release at (1, 1), away from the
    // button, must not undo it.
    s.press("tirar");
    EXPECT_EQ(s.rootField("hatirado"), 1);
    s.player().pointerUp({1, 1});  // lifted away from the button
    s.frames(Session::kTicksToOutcome);
    s.press("prepararse");
    EXPECT_EQ(s.rootField("hatirado"), 2);
    s.player().pointerUp({1, 1});
}

// Unlike the other two, reiniciar waits for the release. Letting go over tirar cancels it, and
// only a press and release both on it restarts.
TEST(GameplayControls, ReiniciarActsOnlyOnAClickThatEndsOnIt) {
    Session s;
    s.toPlayScreen();
    s.shoot(9, 50);
    s.press("reiniciar");
    EXPECT_EQ(s.rootField("hatirado"), 1);
    s.player().pointerUp(s.centreOf("tirar"));  // slid off onto another button
    EXPECT_EQ(s.rootField("hatirado"), 1);
    EXPECT_EQ(s.rootField("tiroefectuado"), 1);
    s.press("reiniciar");
    s.release("reiniciar");
    EXPECT_EQ(s.rootField("hatirado"), 0);
    EXPECT_EQ(s.rootField("tiroefectuado"), 0);
}

TEST(GameplayControls, PrepararseDuringTheKickWaitsForTheOutcome) {
    Session s;
    s.toPlayScreen();
    s.shoot(11, 88);  // a goal worth 9
    // On each tick before the outcome, prepararse is ignored: the kick stays running and nothing
    // is scored. The tap at kTicksToOutcome banks the 9.
    for (int tick = 1; tick < Session::kTicksToOutcome; ++tick) {
        s.frames(1);
        s.tap("prepararse");
        ASSERT_EQ(s.rootField("hatirado"), 1) << "tick " << tick;
        ASSERT_EQ(s.rootField("puntuacion"), 0);
    }
    s.frames(1);
    s.tap("prepararse");
    EXPECT_EQ(s.rootField("puntuacion"), 9);
    EXPECT_EQ(s.text("caja_puntos"), "9");
}

TEST(GameplayControls, RepeatedTirarCountsOneKick) {
    Session s;
    s.toPlayScreen();
    // Taps come twice at once, after three frames, and after the outcome. Only the first starts a
    // kick, and with no timer running the kick is still the one in play.
    s.tap("tirar");
    s.tap("tirar");
    s.frames(3);
    s.tap("tirar");
    s.frames(Session::kTicksToOutcome);
    s.tap("tirar");
    EXPECT_EQ(s.rootField("tiroefectuado"), 1);
    EXPECT_EQ(s.text("caja_tiros"), "1");
    EXPECT_EQ(s.player().runningTimers(), 0u);
}

TEST(GameplayControls, ReiniciarKeepsTheGaugesWhereTheyStood) {
    Session s;
    s.toPlayScreen();
    // The gauges are set by hand so the test can see whether the restart keeps or resets them.
    s.root().set("potencia", 33);
    s.root().set("angulo", 12);
    s.root().set("variacion", -1);
    s.tap("tirar");
    s.frames(5);
    s.tap("reiniciar");
    EXPECT_EQ(s.rootField("potencia"), 33);
    EXPECT_EQ(s.rootField("angulo"), 12);
    EXPECT_EQ(s.rootField("variacion"), -1);
    EXPECT_EQ(s.player().runningTimers(), 2u);
    // The arrow's first step after the restart goes on downwards.
    for (int ms = 0; ms < 200 && s.rootField("angulo") == 12; ++ms) s.ms(1);
    // Stepping 1 ms at a time, for up to 200 ms, stops at the first change, so this checks a
    // single step of exactly one.
    EXPECT_EQ(s.rootField("angulo"), 11);
}

}  // namespace
}  // namespace gameplay
