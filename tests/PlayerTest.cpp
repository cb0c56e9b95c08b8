/*
 * Tests the player's tick order, interval timers, listener bookkeeping, rest state, button input,
 * script errors, late-bound members, timeline sounds and position rounding. Most tests set the
 * static ScriptedClip::onConstruct hook, then call start(), which builds a four-frame root of
 * class test.Scripted and starts the player, so the hook attaches frame scripts as the root is
 * constructed. The clips write to the fixture's log vector through the static ScriptedClip::log,
 * and each test compares that log with the expected calls. One tick moves the clock by 42 ms, so a
 * tick's clock readings are multiples of 42.
 */
#include <gtest/gtest.h>

#include <limits>

#include "runtime/SimpleButton.h"
#include "tests/MovieBuilder.h"
#include "tests/ScriptedClip.h"

namespace {

using testing_support::MovieBuilder;
using testing_support::ScriptedClip;
using testing_support::TestPlayer;

// A root of four frames bound to ScriptedClip, with a button 20 (square 1) at (100, 100) and a sound 5
// started on frame 3.
class PlayerTest : public ::testing::Test {
protected:
    // ScriptedClip::log is static, so it is pointed at this test's own vector before anything can
    // write to it.
    void SetUp() override { ScriptedClip::log = &log; }
    void TearDown() override {
        ScriptedClip::log = nullptr;
        // onConstruct is static too: without this reset, a later test that calls start() without
        // setting it would run the previous test's frame scripts.
        ScriptedClip::onConstruct = nullptr;
    }

    // The name given to rootClass must match the registry entry below, or the root is not made as
    // a ScriptedClip. Arguments to place: frame 1, depth 7, character 20, no name, at (100, 100).
    std::unique_ptr<TestPlayer> start() {
        MovieBuilder b;
        b.rootClass("test.Scripted");
        rt::TimelineDef& root = b.root(4);
        b.shape(1);
        b.button(20, 1);
        b.sound(5);
        MovieBuilder::place(root, 1, 7, 20, "", testing_support::at(100, 100));
        // frames is zero-based, so index 2 is frame 3.
        root.frames[2].sounds.push_back(5);
        rt::ClassRegistry registry;
        registry.add("test.Scripted", rt::construct<ScriptedClip>);
        auto p = std::make_unique<TestPlayer>(b.build(), std::move(registry));
        p->player.start();
        return p;
    }

    // An unchecked downcast, valid only because start() registers ScriptedClip for the root's
    // class.
    ScriptedClip& root(TestPlayer& p) { return static_cast<ScriptedClip&>(*p.player.root()); }

    // What a timer of `delay` started at clock 0 by a stopped root logs while the clock runs on.
    std::vector<std::string> firingsOf(double delay, std::int64_t runFor) {
        // Cleared on each call because one test calls this once per case.
        log.clear();
        // Frame-script keys are zero-based, so key 0 runs on frame 1. Stopping keeps the root
        // there, so only the timer writes to the log.
        ScriptedClip::onConstruct = [delay](ScriptedClip& clip) {
            clip.addFrameScript({{0, [&clip, delay] {
                                      clip.stop();
                                      clip.setInterval<&ScriptedClip::onTimer>(delay);
                                  }}});
        };
        auto p = start();
        p->player.advance(runFor);
        return log;
    }

    // Depth 7 is where start() placed button 20.
    rt::SimpleButton& button(TestPlayer& p) { return static_cast<rt::SimpleButton&>(*root(p).childAtDepth(7)); }

    std::vector<std::string> log;
};

// start() runs frame 1's script, which registers the listeners and the 42 ms timer. A single tick
// then shows the order: the timeline is already on frame 2 when enterFrame fires, and the clock at
// 42 makes the timer due.
TEST_F(PlayerTest, OneTickRunsTimelinesThenEnterFrameThenTimersThenFrameScriptsThenExitFrame) {
    ScriptedClip::onConstruct = [](ScriptedClip& c) {
        c.addFrameScript({{0, [&c] {
                               c.addEventListener<&ScriptedClip::onEnter>(rt::EventType::EnterFrame);
                               c.addEventListener<&ScriptedClip::onExit>(rt::EventType::ExitFrame);
                               c.setInterval<&ScriptedClip::onTimer>(42);
                           }},
                          {1, [&c] { c.note("script@2"); }}});
    };
    auto p = start();
    p->player.advanceFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"enterFrame@2", "timer@42", "script@2", "exitFrame"}));
}

// A stopped root stays on frame 1, yet each of the three ticks still delivers enterFrame.
TEST_F(PlayerTest, EnterFrameReachesAStoppedClipEveryTick) {
    ScriptedClip::onConstruct = [](ScriptedClip& c) {
        c.addFrameScript({{0, [&c] {
                               c.stop();
                               c.addEventListener<&ScriptedClip::onEnter>(rt::EventType::EnterFrame);
                           }}});
    };
    auto p = start();
    p->player.advanceFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"enterFrame@1", "enterFrame@1", "enterFrame@1"}));
}

// Ticks fall at 42, 84, 126, ...; timers shorter than a frame are served between ticks too.
struct TimerCase {
    // Milliseconds between firings, handed to setInterval as is.
    double delay;
    // Milliseconds the clock is advanced after start().
    std::int64_t runFor;
    // Expected log entries, each reading "timer@" and the clock at that firing.
    std::vector<std::string> firings;
};

TEST_F(PlayerTest, IntervalTimersFireWhenTheClockReachesTheLastFiringPlusTheDelay) {
    // For delay 100: ticks at 42 and 84 find nothing due, 126 fires, the next is due at 226, so
    // 168 and 210 pass and 252 fires. A delay of 10.5 gives the same 10 ms rhythm as 10.
    const TimerCase cases[] = {
        {10, 84, {"timer@10", "timer@20", "timer@30", "timer@40", "timer@50", "timer@60", "timer@70", "timer@80"}},
        {42, 130, {"timer@42", "timer@84", "timer@126"}},
        {100, 260, {"timer@126", "timer@252"}},  // checked at ticks only: late firings shift the rhythm
        {10.5, 32, {"timer@10", "timer@20", "timer@30"}},
    };
    for (const TimerCase& c : cases) EXPECT_EQ(firingsOf(c.delay, c.runFor), c.firings) << "delay " << c.delay;
}

// The clock counts whole milliseconds in 64 bits: a firing beyond about 9.2e18 ms can never come.
TEST_F(PlayerTest, ADelayPastTheClocksRangeNeverFiresAndAMissingOneIsOneMillisecond) {
    // 1e19 and 9.3e18 lie past the largest 64-bit count (about 9.22e18), as do 1.7e308 and
    // infinity. NaN, minus infinity and 0 each fire every millisecond: 1, 2 and 3 within 3 ms.
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const TimerCase cases[] = {
        {1e19, 130, {}},
        {9.3e18, 130, {}},
        {1.7e308, 130, {}},
        {kInfinity, 130, {}},
        {std::numeric_limits<double>::quiet_NaN(), 3, {"timer@1", "timer@2", "timer@3"}},
        {-kInfinity, 3, {"timer@1", "timer@2", "timer@3"}},
        {0, 3, {"timer@1", "timer@2", "timer@3"}},
    };
    for (const TimerCase& c : cases) EXPECT_EQ(firingsOf(c.delay, c.runFor), c.firings) << "delay " << c.delay;
}

// setInterval hands out ids 1 and 2 in call order. onOtherTimer logs "other@" and the clock.
TEST_F(PlayerTest, ClearingATimerStopsItAndUnknownIdsAreIgnored) {
    rt::Value first, second;
    ScriptedClip::onConstruct = [&](ScriptedClip& c) {
        c.addFrameScript({{0, [&] {
                               c.stop();
                               first = c.setInterval<&ScriptedClip::onTimer>(10);
                               second = c.setInterval<&ScriptedClip::onOtherTimer>(10);
                           }}});
    };
    auto p = start();
    EXPECT_EQ(first.toNumber(), 1);
    EXPECT_EQ(second.toNumber(), 2);
    // Only the first call removes anything. The repeat, an undefined value and the never-issued 77
    // change nothing.
    root(*p).clearInterval(first);
    root(*p).clearInterval(first);
    root(*p).clearInterval(rt::Value());
    root(*p).clearInterval(77);
    EXPECT_EQ(p->player.runningTimers(), 1u);
    // Only the second timer is left, due at 10 and 20.
    p->player.advance(20);
    EXPECT_EQ(log, (std::vector<std::string>{"other@10", "other@20"}));
}

// The root is not stopped here, but 10 ms is less than a 42 ms tick, so it is still on frame 1 at
// the pause.
TEST_F(PlayerTest, WhilePausedNothingRunsAndResumingBringsNoBurst) {
    ScriptedClip::onConstruct = [](ScriptedClip& c) {
        c.addFrameScript({{0, [&c] { c.setInterval<&ScriptedClip::onTimer>(10); }}});
    };
    auto p = start();
    p->player.advance(10);
    p->player.pause();
    // Neither clock time nor ticks are counted while paused. After resume() the next firing reads
    // timer@20, not one per 10 ms of the 5000 paused.
    p->player.advance(5000);
    p->player.advanceFrames(3);
    EXPECT_EQ(root(*p).currentFrame(), 1);
    p->player.resume();
    p->player.advance(10);
    EXPECT_EQ(log, (std::vector<std::string>{"timer@10", "timer@20"}));
}

// bind gives the same key for the same method of the same object, so the second add is not
// counted. A different method is a different key.
TEST_F(PlayerTest, OneMethodOfOneObjectIsOneListener) {
    auto p = start();
    ScriptedClip& r = root(*p);
    rt::SimpleButton& b = button(*p);
    b.addEventListener(rt::EventType::Click, r.bind<&ScriptedClip::onClick>());
    b.addEventListener(rt::EventType::Click, r.bind<&ScriptedClip::onClick>());
    EXPECT_EQ(b.listenerCount(rt::EventType::Click), 1u);
    b.addEventListener(rt::EventType::Click, r.bind<&ScriptedClip::onMouseDown>());
    EXPECT_EQ(b.listenerCount(rt::EventType::Click), 2u);
    b.removeEventListener(rt::EventType::Click, r.bind<&ScriptedClip::onClick>().key);
    EXPECT_EQ(b.listenerCount(rt::EventType::Click), 1u);
    b.removeEventListener(rt::EventType::Click, r.bind<&ScriptedClip::onClick>().key);  // not there: ignored
    EXPECT_EQ(b.listenerCount(rt::EventType::Click), 1u);
}

// passer's life token ends with it, so the dispatch skips its listener. The next add drops it,
// leaving only the new listener in the count.
TEST_F(PlayerTest, AListenerWhoseOwnerIsGoneIsDroppedAndNeverCalled) {
    auto p = start();
    rt::SimpleButton& b = button(*p);
    auto passer = std::make_unique<ScriptedClip>();
    b.addEventListener(rt::EventType::Click, passer->bind<&ScriptedClip::onClick>());
    passer.reset();
    b.dispatchEvent(rt::EventType::Click, p->player);
    EXPECT_TRUE(log.empty());
    b.addEventListener(rt::EventType::Click, root(*p).bind<&ScriptedClip::onMouseDown>());
    EXPECT_EQ(b.listenerCount(rt::EventType::Click), 1u);
}

// A hand-built listener: the key pairs an object with a name, life ties it to r, and call is what
// the dispatch runs. Added first, it removes onClick before onClick's turn comes, so no "click" is
// logged.
TEST_F(PlayerTest, AListenerRemovedDuringADispatchIsNotCalledInIt) {
    auto p = start();
    ScriptedClip& r = root(*p);
    rt::SimpleButton& b = button(*p);
    rt::Listener remover;
    remover.key = {&r, "remover"};
    remover.life = r.lifeToken();
    remover.call = [&] {
        r.note("remover");
        b.removeEventListener(rt::EventType::Click, r.bind<&ScriptedClip::onClick>().key);
    };
    b.addEventListener(rt::EventType::Click, remover);
    b.addEventListener(rt::EventType::Click, r.bind<&ScriptedClip::onClick>());
    b.dispatchEvent(rt::EventType::Click, p->player);
    EXPECT_EQ(log, (std::vector<std::string>{"remover"}));
}

// The tick skips the walk for an event nothing listens to; a listener added during the tick, by a
// listener of another event, must still hear the later broadcast of that same tick.
TEST_F(PlayerTest, AListenerAddedDuringATickForAnEventNobodyHeardHearsItInThatTick) {
    auto p = start();
    ScriptedClip& r = root(*p);
    rt::SimpleButton& b = button(*p);
    // anyListens is a static query over every dispatcher, so nothing anywhere listens to exitFrame
    // yet.
    ASSERT_FALSE(rt::EventDispatcher::anyListens(rt::EventType::ExitFrame));
    rt::Listener adder;
    adder.key = {&r, "adder"};
    adder.life = r.lifeToken();
    adder.call = [&] {
        r.note("adder");
        b.addEventListener(rt::EventType::ExitFrame, r.bind<&ScriptedClip::onExit>());
    };
    r.addEventListener(rt::EventType::EnterFrame, adder);
    p->player.advanceFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"adder", "exitFrame"}));
}

// Checks that the static anyListens count follows adds, removals and deaths of listeners across
// the root, the button and a clip that is not on stage.
TEST_F(PlayerTest, TheTickHearsListenersOnAnyObjectUntilTheLastOneGoes) {
    auto p = start();
    ScriptedClip& r = root(*p);
    rt::SimpleButton& b = button(*p);
    const auto exit = rt::EventType::ExitFrame;
    // The key names r's method, not the object it is added to, so the same key removes the
    // listener from both b and r.
    const auto onExit = r.bind<&ScriptedClip::onExit>().key;
    // Clears the log, runs one tick and returns what was heard in it.
    auto heardInATick = [&] {
        log.clear();
        p->player.advanceFrames(1);
        return log;
    };
    ASSERT_FALSE(rt::EventDispatcher::anyListens(exit));

    b.addEventListener(exit, r.bind<&ScriptedClip::onExit>());
    r.addEventListener<&ScriptedClip::onExit>(exit);
    EXPECT_EQ(heardInATick(), (std::vector<std::string>{"exitFrame", "exitFrame"}));

    r.removeEventListener(exit, onExit);
    EXPECT_EQ(heardInATick(), (std::vector<std::string>{"exitFrame"}));

    // A listener whose owner went is dropped when the next one is added; the one on the button stays.
    auto passer = std::make_unique<ScriptedClip>();
    r.addEventListener(exit, passer->bind<&ScriptedClip::onExit>());
    passer.reset();
    r.addEventListener<&ScriptedClip::onExit>(exit);
    EXPECT_EQ(r.listenerCount(exit), 1u);
    EXPECT_EQ(heardInATick(), (std::vector<std::string>{"exitFrame", "exitFrame"}));

    b.removeEventListener(exit, onExit);
    r.removeEventListener(exit, onExit);
    // With both removed the count reaches zero, so the tick skips exitFrame entirely.
    EXPECT_FALSE(rt::EventDispatcher::anyListens(exit));
    EXPECT_TRUE(heardInATick().empty());

    // An object that goes takes its listeners with it.
    auto lone = std::make_unique<ScriptedClip>();
    lone->addEventListener<&ScriptedClip::onExit>(rt::EventType::FrameConstructed);
    EXPECT_TRUE(rt::EventDispatcher::anyListens(rt::EventType::FrameConstructed));
    lone.reset();
    EXPECT_FALSE(rt::EventDispatcher::anyListens(rt::EventType::FrameConstructed));
}

// At rest, the window sleeps until the player does something: every way a tick can change what is
// shown must keep the player from it.
TEST(PlayerAtRest, OnlyWhileNoTickCanChangeWhatIsShown) {
    // The main timeline has two frames, sprite 30 has three and sprite 31 has one. "single" goes
    // at depth 1 and "spinner" at depth 2, both on frame 1.
    MovieBuilder b;
    rt::TimelineDef& main = b.root(2);
    b.sprite(30, 3);
    b.sprite(31, 1);
    MovieBuilder::place(main, 1, 1, 31, "single");
    MovieBuilder::place(main, 1, 2, 30, "spinner");
    TestPlayer p(b.build());
    p.player.start();
    rt::MovieClip& root = *p.player.root();
    auto& spinner = dynamic_cast<rt::MovieClip&>(*root.childByName("spinner"));
    auto& single = dynamic_cast<rt::MovieClip&>(*root.childByName("single"));

    EXPECT_FALSE(p.player.atRest()) << "the main timeline plays";
    root.stop();
    EXPECT_FALSE(p.player.atRest()) << "a child's timeline plays";
    spinner.stop();
    // single is still playing, yet with one frame it cannot change what is shown.
    ASSERT_TRUE(single.isPlaying());
    EXPECT_TRUE(p.player.atRest()) << "a timeline of one frame has nowhere to go";

    std::shared_ptr<int> life = std::make_shared<int>(0);
    // The shared_ptr is the listener's life token, and its address stands in as the key's object.
    // setInterval returns the id that clearInterval takes.
    const int timer = p.player.setInterval(rt::Listener{{life.get(), nullptr}, [] {}, life}, 1000);
    EXPECT_FALSE(p.player.atRest()) << "a timer runs";
    p.player.clearInterval(timer);
    EXPECT_TRUE(p.player.atRest());

    // Each of the three tick events, heard by anything, keeps the player from rest.
    for (rt::EventType type :
         {rt::EventType::EnterFrame, rt::EventType::FrameConstructed, rt::EventType::ExitFrame}) {
        const rt::Listener listener{{life.get(), "tick"}, [] {}, life};
        single.addEventListener(type, listener);
        EXPECT_FALSE(p.player.atRest()) << "something listens to a tick's event";
        single.removeEventListener(type, listener.key);
        EXPECT_TRUE(p.player.atRest());
    }

    spinner.play();
    EXPECT_FALSE(p.player.atRest());
}

// Button 20 covers the square from (100, 100), so (105, 105) is on it.
TEST_F(PlayerTest, PressingAButtonSendsMouseDownAndReleasingOverItClick) {
    auto p = start();
    ScriptedClip& r = root(*p);
    rt::SimpleButton& b = button(*p);
    b.addEventListener(rt::EventType::MouseDown, r.bind<&ScriptedClip::onMouseDown>());
    b.addEventListener(rt::EventType::Click, r.bind<&ScriptedClip::onClick>());

    p->player.pointerDown({105, 105});
    EXPECT_EQ(b.state(), rt::SimpleButton::State::Down);
    p->player.pointerUp({105, 105});
    EXPECT_EQ(b.state(), rt::SimpleButton::State::Over);
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown", "click"}));

    log.clear();
    p->player.pointerDown({105, 105});
    // Moving off while pressed shows Up, and the release away from the button then brings no
    // click.
    p->player.pointerMove({300, 300});
    EXPECT_EQ(b.state(), rt::SimpleButton::State::Up);
    p->player.pointerUp({300, 300});
    // A press that starts off the button sends no mouseDown, and its release over the button is no
    // click either.
    p->player.pointerDown({99, 99});  // just outside the square
    p->player.pointerUp({105, 105});
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown"})) << "a release away from the press is no click";
}

// Key 1 is frame 2. Its script throws at the empty reference, so "after" never runs. The script on
// frame 3 still runs, and errors holds that one message.
TEST_F(PlayerTest, AScriptErrorEndsOnlyThatScriptAndIsReportedOnce) {
    ScriptedClip::onConstruct = [](ScriptedClip& c) {
        c.addFrameScript({{1, [&c] {
                               c.note("before");
                               c.kid->stop();  // no child named kid: an empty reference
                               c.note("after");
                           }},
                          {2, [&c] { c.note("next frame"); }}});
    };
    auto p = start();
    p->player.advanceFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "next frame"}));
    ASSERT_EQ(p->errors.size(), 1u);
    EXPECT_NE(p->errors[0].find("empty reference"), std::string::npos);
}

// ping returns and stores counter + 1. number starts as NaN. set returns false for a name with no
// member, and call throws ScriptError for one.
TEST_F(PlayerTest, LateBoundReadsAndCallsGoThroughTheMembersTable) {
    auto p = start();
    ScriptedClip& r = root(*p);
    EXPECT_EQ(rt::toText(r.get("counter")), "0");
    EXPECT_EQ(rt::toText(r.call("ping")), "1");
    EXPECT_EQ(rt::toText(r.get("counter")), "1");
    EXPECT_EQ(rt::toText(r.get("number")), "NaN");
    EXPECT_TRUE(r.get("nothing").isUndefined());
    EXPECT_TRUE(r.set("number", 2.5));
    EXPECT_EQ(r.number, 2.5);
    EXPECT_FALSE(r.set("nothing", 1));
    EXPECT_THROW(r.call("nothing"), rt::ScriptError);
}

TEST_F(PlayerTest, TimelineSoundsStartOnTheirFrameEachTimeItIsEntered) {
    auto p = start();
    // Frame 3 is entered on ticks 2 and 6, at clocks 2 × 42 = 84 and 6 × 42 = 252. Each start
    // records the sound id and the clock.
    p->player.advanceFrames(6);  // frames 2, 3, 4, 1, 2, 3
    EXPECT_EQ(p->sounds.starts, (std::vector<rt::RecordingSoundOutput::Start>{{5, 84}, {5, 252}}));
}

// A twip is a twentieth of a pixel. For example, 12.345 × 20 = 246.9 is cut to 246, giving 12.3,
// and -0.06 × 20 = -1.2 is cut to -1, giving -0.05. 161.4 and -27.05 are whole twips and read back
// unchanged.
TEST(Twips, ScriptPositionsAreKeptInWholeTwipsCutTowardZero) {
    struct Case {
        double set;
        double read;
    };
    const Case cases[] = {{12.345, 12.3}, {-12.345, -12.3}, {0.04, 0}, {-0.06, -0.05}, {100.999, 100.95},
                          {161.4, 161.4}, {-27.05, -27.05}};
    MovieBuilder b;
    b.root(1);
    TestPlayer p(b.build());
    p.player.start();
    for (const Case& c : cases) {
        p.player.root()->setX(c.set);
        p.player.root()->setY(c.set);
        EXPECT_DOUBLE_EQ(p.player.root()->x(), c.read) << c.set;
        EXPECT_DOUBLE_EQ(p.player.root()->y(), c.read) << c.set;
    }
}

}  // namespace
