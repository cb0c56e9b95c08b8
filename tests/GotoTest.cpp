/*
 * Tests how a timeline player handles frame jumps through gotoAndStop and gotoAndPlay. The tests
 * cover when frame scripts run relative to a jump and the deferral of jumps made inside a clip's
 * own frame script. They also cover how placements are rebuilt when going back, script errors for
 * bad targets, a bound on chains of nested jumps, and the lifetime of a clip that its own landing
 * script removes. Each test sets ScriptedClip::onConstruct to attach frame scripts, builds a movie
 * through startWith, and compares the notes gathered in `log` and the player's errors. Scenarios
 * that could crash run first in a child process.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/MovieBuilder.h"
#include "tests/ScriptedClip.h"

namespace {

using testing_support::MovieBuilder;
using testing_support::ScriptedClip;
using testing_support::TestPlayer;

// Each test builds a root of six frames bound to ScriptedClip, a child sprite 10 of five frames also
// bound to it, and a square 1; `log` collects what the scripts did, in order.
class GotoTest : public ::testing::Test {
protected:
    // Points the static log at this fixture's vector so that scripts' notes land in this test.
    void SetUp() override { ScriptedClip::log = &log; }
    void TearDown() override {
        // Both statics outlive the fixture. Left set, a later test would write into a destroyed
        // vector or call a hook that captured this fixture.
        ScriptedClip::log = nullptr;
        ScriptedClip::onConstruct = nullptr;
    }

    // The optional callback adds placement tags to the root and child timelines before the movie
    // is built. The registry makes the root and sprite 10 ScriptedClips, so onConstruct runs for
    // each one constructed. start() enters frame 1, so frame 1's scripts have already run and
    // logged when this returns.
    std::unique_ptr<TestPlayer> startWith(std::function<void(rt::TimelineDef& root, rt::TimelineDef& child)> tags) {
        MovieBuilder b;
        b.rootClass("test.Scripted");
        rt::TimelineDef& root = b.root(6);
        rt::TimelineDef& child = b.sprite(10, 5, "test.Scripted");
        b.shape(1);
        if (tags) tags(root, child);
        rt::ClassRegistry registry;
        registry.add("test.Scripted", rt::construct<ScriptedClip>);
        auto p = std::make_unique<TestPlayer>(b.build(), std::move(registry));
        p->player.start();
        return p;
    }

    // Scripts that log "<who>:<frame>" for every frame of every scripted clip.
    static void logEveryFrame(ScriptedClip& clip, int frames) {
        // Frame scripts are keyed by zero-based index, so index f-1 logs frame f.
        for (int f = 1; f <= frames; ++f)
            clip.addFrameScript({{f - 1, [&clip, f] {
                                      // The root logs as "root", and any other clip by its
                                      // instance name, such as "kid".
                                      clip.note((clip.root() == &clip ? "root" : clip.name()) +
                                                ":" + std::to_string(f));
                                  }}});
    }

    // The cast holds because the root class is registered as test.Scripted.
    ScriptedClip& root(TestPlayer& p) { return static_cast<ScriptedClip&>(*p.player.root()); }

    // Runs `scenario` first in a child process, so that a crash fails this test alone, and then, when
    // the child lived, here, where its expectations count.
    void expectNoCrashThenRun(const std::function<void()>& scenario) {
        // The block runs in a forked child. It passes only if the child exits with code 0, and the
        // empty pattern accepts any stderr. Failed expectations in the child do not change its
        // exit code, so they are not counted.
        EXPECT_EXIT(
            {
                scenario();
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "");
        // This rerun in the test's own process is where the scenario's expectations count. It is
        // skipped when the child crashed.
        if (!HasFailure()) scenario();
    }

    // A root of six frames whose every frame script jumps on to the next, round to frame 1, each
    // jump deferred until the script returns, until `hops` jumps are made (0: for ever).
    void startJumpingRound(int hops) {
        // Reset so each run counts only its own chain.
        jumps = 0;
        ScriptedClip::onConstruct = [this, hops](ScriptedClip& c) {
            for (int f = 1; f <= 6; ++f)
                c.addFrameScript({{f - 1, [this, hops, &c, f] {
                                       // With hops of 0 the guard never stops the chain; otherwise
                                       // the chain stops after `hops` jumps.
                                       if (hops != 0 && jumps >= hops) return;
                                       ++jumps;
                                       // f % 6 + 1 takes frame 3 to 4 and frame 6 back to 1.
                                       c.gotoAndPlay(f % 6 + 1);
                                   }}});
        };
        // start() enters frame 1, whose script starts the chain, so the chain and any error it
        // raises happen inside this call.
        player = startWith(nullptr);
    }

    std::vector<std::string> log;
    std::unique_ptr<TestPlayer> player;
    int jumps = 0;
};

// The second script at index 0 replaces logEveryFrame's, since no "root:1" is logged. Inside the
// script the frame stays 1, frame 5 is never entered, and only the last request, play from 3,
// takes effect once the script returns.
TEST_F(GotoTest, InsideItsOwnFrameScriptAJumpWaitsForTheScriptAndTheLastRequestCounts) {
    ScriptedClip::onConstruct = [](ScriptedClip& c) {
        logEveryFrame(c, 6);
        c.addFrameScript({{0, [&c] {
                               c.note("root:1 begins");
                               c.gotoAndStop(5);
                               c.gotoAndPlay(3);
                               c.note("root:1 ends on " + std::to_string(c.currentFrame()));
                           }}});
    };
    auto p = startWith(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"root:1 begins", "root:1 ends on 1", "root:3"}));
    EXPECT_EQ(p->player.root()->currentFrame(), 3);
    EXPECT_TRUE(p->player.root()->isPlaying());
}

// Each case first returns to frame 1, which runs frame 1's script; clearing the log afterwards
// leaves only the landing frame's note.
TEST_F(GotoTest, AJumpFromOutsideRunsOnlyTheLandingScriptBeforeItReturns) {
    ScriptedClip::onConstruct = [](ScriptedClip& c) { logEveryFrame(c, 6); };
    auto p = startWith(nullptr);
    struct Case {
        int target;
        bool play;
    };
    for (const Case& c : {Case{5, false}, Case{5, true}, Case{2, true}, Case{6, false}}) {
        root(*p).gotoAndStop(1);
        log.clear();
        if (c.play)
            root(*p).gotoAndPlay(c.target);
        else
            root(*p).gotoAndStop(c.target);
        EXPECT_EQ(log, std::vector<std::string>{"root:" + std::to_string(c.target)}) << "jump to " << c.target;
        EXPECT_EQ(root(*p).currentFrame(), c.target);
        EXPECT_EQ(root(*p).isPlaying(), c.play);
    }
}

// Jumping to the frame already shown enters no frame and runs no script, but still switches
// between playing and stopped. A Value holding 4 behaves the same as the integer 4.
TEST_F(GotoTest, AJumpToTheFrameShownRunsNoScriptButSetsThePlayState) {
    ScriptedClip::onConstruct = [](ScriptedClip& c) { logEveryFrame(c, 6); };
    auto p = startWith(nullptr);
    root(*p).gotoAndStop(4);
    log.clear();
    root(*p).gotoAndPlay(4);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(root(*p).isPlaying());
    root(*p).gotoAndStop(rt::Value(4));
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(root(*p).isPlaying());
}

// Index 1 is frame 2, and this script replaces the logged one there in both clips, so the kid
// returns early. The root's jump on the kid is not deferred: "kid:4" appears inside the root's
// script, and the kid already reports frame 4.
TEST_F(GotoTest, AJumpOnAnotherClipFromAFrameScriptTakesEffectAtOnce) {
    ScriptedClip::onConstruct = [](ScriptedClip& c) {
        logEveryFrame(c, 5);
        c.addFrameScript({{1, [&c] {
                               if (!c.kid) return;  // only the root has the child
                               c.note("root:2 begins");
                               c.kid->gotoAndStop(4);
                               c.note("root:2 sees kid on " + std::to_string(c.kid->currentFrame()));
                           }}});
    };
    // The kid, sprite 10, is placed on frame 1 at depth 1. Clearing the log drops frame 1's notes,
    // and one advance enters root frame 2.
    auto p = startWith([](rt::TimelineDef& root, rt::TimelineDef&) { MovieBuilder::place(root, 1, 1, 10, "kid"); });
    log.clear();
    p->player.advanceFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"root:2 begins", "kid:4", "root:2 sees kid on 4"}));
}

// The kid is placed on frame 2 at depth 3 and removed on frame 4. The root's script sees the named
// field set on frames 2 and 3 and cleared from frame 4; four advances run frames 2 to 5.
TEST_F(GotoTest, NamedChildrenAreSetBeforeTheParentsScriptAndClearedWhenTheTimelineRemovesThem) {
    ScriptedClip::onConstruct = [](ScriptedClip& c) {
        for (int f = 1; f <= 6; ++f)
            c.addFrameScript(
                {{f - 1, [&c, f] {
                      if (c.root() == &c) c.note(std::to_string(f) + (c.kid ? " kid" : " none"));
                  }}});
    };
    auto p = startWith([](rt::TimelineDef& root, rt::TimelineDef&) {
        MovieBuilder::place(root, 2, 3, 10, "kid");
        MovieBuilder::remove(root, 4, 3);
    });
    p->player.advanceFrames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"1 none", "2 kid", "3 kid", "4 none", "5 none"}));
    EXPECT_FALSE(root(*p).kid);
}

// Depth 1 holds shape 1 from frame 1 at x 0, moved to x 30 on frame 3. Depth 2 is placed on frame
// 2, removed on frame 4 and placed again on frame 5.
TEST_F(GotoTest, GoingBackKeepsAnInstanceStillPlacedAndReplacesOneFromALaterPlacement) {
    auto p = startWith([](rt::TimelineDef& root, rt::TimelineDef&) {
        MovieBuilder::place(root, 1, 1, 1, "", testing_support::at(0, 0));
        MovieBuilder::move(root, 3, 1, testing_support::at(30, 0));
        MovieBuilder::place(root, 2, 2, 1);
        MovieBuilder::remove(root, 4, 2);
        MovieBuilder::place(root, 5, 2, 1);
    });
    rt::MovieClip& r = *p->player.root();
    r.gotoAndStop(3);
    rt::DisplayObject* first = r.childAtDepth(1);
    rt::DisplayObject* second = r.childAtDepth(2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->x(), 30);
    r.gotoAndStop(2);
    EXPECT_EQ(r.childAtDepth(1), first) << "same placement keeps its identity";
    EXPECT_EQ(first->x(), 0) << "and takes the frame's properties";
    EXPECT_EQ(r.childAtDepth(2), second);
    r.gotoAndStop(5);
    EXPECT_NE(r.childAtDepth(2), nullptr);
    r.gotoAndStop(1);
    EXPECT_EQ(r.childAtDepth(2), nullptr);
    EXPECT_EQ(r.childAtDepth(1), first);
}

// Six advances from frame 1 go through frames 2 to 6 and wrap to frame 1, whose script runs again.
TEST_F(GotoTest, APlayingClipLoopsFromItsLastFrameAndRunsTheFirstFrameScriptAgain) {
    ScriptedClip::onConstruct = [](ScriptedClip& c) { logEveryFrame(c, 6); };
    auto p = startWith(nullptr);
    log.clear();
    p->player.advanceFrames(6);
    EXPECT_EQ(log, (std::vector<std::string>{"root:2", "root:3", "root:4", "root:5", "root:6", "root:1"}));
}

// The label "nowhere" raises an error that ends frame 2's script before "not reached". An
// undefined target on frame 3 also raises an error. Frame 4's script still runs, so the errors are
// recorded and play goes on.
TEST_F(GotoTest, BadTargetsAreScriptErrorsAndThePlayerGoesOn) {
    ScriptedClip::onConstruct = [](ScriptedClip& c) {
        c.addFrameScript({{1, [&c] {
                               c.note("before");
                               c.gotoAndStop("nowhere");
                               c.note("not reached");
                           }},
                          {2, [&c] { c.gotoAndStop(rt::Value()); }},
                          {3, [&c] { c.note("frame 4 runs"); }}});
    };
    auto p = startWith(nullptr);
    p->player.advanceFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "frame 4 runs"}));
    ASSERT_EQ(p->errors.size(), 2u);
    EXPECT_NE(p->errors[0].find("nowhere"), std::string::npos);
    EXPECT_NE(p->errors[1].find("undefined"), std::string::npos);
}

// 99.5 is past the last of six frames, so the root lands on frame 6.
TEST_F(GotoTest, AFrameNumberPastTheEndLandsOnTheLastFrame) {
    auto p = startWith(nullptr);
    root(*p).gotoAndStop(rt::Value(99.5));
    EXPECT_EQ(root(*p).currentFrame(), 6);
}

// The cut comes from the bound on jumps made inside jumps, so it does not depend on how much stack
// each jump takes; the next tick starts the chain anew and is cut again.
TEST_F(GotoTest, AnEndlessChainOfDeferredJumpsIsCutOnceATickAndThePlayerGoesOn) {
    // The unbounded chain is cut inside start() with one error, after between 100 and 1000 jumps.
    // Each of the two ticks that follow starts a chain again, is cut again, and adds one error,
    // for three in all.
    expectNoCrashThenRun([this] {
        startJumpingRound(0);
        ASSERT_EQ(player->errors.size(), 1u);
        EXPECT_NE(player->errors[0].find("frame jumps nested too deeply"), std::string::npos) << player->errors[0];
        const int cutAfter = jumps;
        EXPECT_GT(cutAfter, 100);
        EXPECT_LT(cutAfter, 1000);

        player->player.advanceFrames(2);
        EXPECT_EQ(player->player.ticks(), 2u);
        EXPECT_EQ(player->errors.size(), 3u) << "one error line a tick";
        EXPECT_GT(jumps, 2 * cutAfter) << "each tick jumps as far again";
    });
}

// Even a chain bounded at 50000 is cut below 1000 jumps with one error, and the root is left
// playing.
TEST_F(GotoTest, ALongFiniteChainOfDeferredJumpsIsCutWithOneErrorAndNeverCrashes) {
    expectNoCrashThenRun([this] {
        startJumpingRound(50000);
        ASSERT_EQ(player->errors.size(), 1u);
        EXPECT_LT(jumps, 1000);
        EXPECT_TRUE(root(*player).isPlaying());
    });
}

// A go-to made straight on a clip, from no script and no tick: the landing frame's script has its
// clip taken off the stage and goes on running; the clip must live until the script is over.
TEST_F(GotoTest, AClipRemovedByItsOwnLandingScriptLivesUntilTheScriptEndsWhoeverCalledTheJump) {
    // The kid sits on frame 1 at depth 3 and is removed on frame 2. Its frame 3 script, at index
    // 2, sends the root to frame 2, which takes the kid off the stage while that script is still
    // running.
    expectNoCrashThenRun([this] {
        log.clear();
        ScriptedClip::onConstruct = [](ScriptedClip& c) {
            c.addFrameScript({{2, [&c] {
                                   c.note(c.name() + ":3 begins");
                                   rt::MovieClip* main = c.root();
                                   main->gotoAndStop(2);  // a frame without this clip
                                   c.note(c.name() + ":3 ends " + (c.stage() ? "on" : "off") + " the stage");
                               }}});
        };
        player = startWith([](rt::TimelineDef& root, rt::TimelineDef&) {
            MovieBuilder::place(root, 1, 3, 10, "kid");
            MovieBuilder::remove(root, 2, 3);
        });
        ScriptedClip& main = root(*player);
        ASSERT_TRUE(main.kid);
        rt::MovieClip& kid = *main.kid;
        // A weak reference watches the kid's lifetime without holding it alive.
        std::weak_ptr<const void> kidLife = kid.lifeToken();

        // A direct call from the test, outside any script or tick.
        kid.gotoAndStop(3);
        EXPECT_EQ(log, (std::vector<std::string>{"kid:3 begins", "kid:3 ends off the stage"}));
        EXPECT_EQ(main.currentFrame(), 2);
        EXPECT_FALSE(main.kid);
        EXPECT_TRUE(kidLife.expired()) << "freed once nothing runs on it";
    });
}

// The child's frame 2 script is queued for the tick's script phase when it advances; a listener
// then jumps it away and back, which enters frame 2 anew and runs the script at once.
TEST_F(GotoTest, EachEntryIntoAFrameRunsItsScriptOnce) {
    ScriptedClip::onConstruct = [](ScriptedClip& c) { logEveryFrame(c, 5); };
    auto p = startWith([](rt::TimelineDef& root, rt::TimelineDef&) { MovieBuilder::place(root, 1, 1, 10, "kid"); });
    ScriptedClip& main = root(*p);
    ASSERT_TRUE(main.kid);
    rt::MovieClip& kid = *main.kid;
    bool jumped = false;
    rt::Listener jumper;
    // The listener is keyed by its owner and a name, and its life token ties it to the root's
    // lifetime.
    jumper.key = {&main, "jumper"};
    jumper.life = main.lifeToken();
    jumper.call = [&] {
        // Only the first tick jumps; later ticks leave the kid to play on.
        if (jumped) return;
        jumped = true;
        kid.gotoAndPlay(4);
        kid.gotoAndPlay(2);
    };
    main.addEventListener(rt::EventType::EnterFrame, jumper);
    log.clear();
    p->player.advanceFrames(1);
    // The kid's entry into frame 2 on this tick is queued, then the listener's jumps enter frames
    // 4 and 2 at once, each running its script. The queued run for the earlier entry never
    // happens, and the root's frame 2 script follows in the script phase.
    EXPECT_EQ(log, (std::vector<std::string>{"kid:4", "kid:2", "root:2"}));
    p->player.advanceFrames(1);
    // On the next tick the root's script runs before the kid's.
    EXPECT_EQ(log, (std::vector<std::string>{"kid:4", "kid:2", "root:2", "root:3", "kid:3"}));
}

}  // namespace
