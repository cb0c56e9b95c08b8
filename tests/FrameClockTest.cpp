#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/FrameClock.h"
#include "tests/TimerPlayer.h"

namespace {

using app::FrameClock;
using testing_support::TimerPlayer;

// A started player of a one-frame movie with a 10 ms interval timer that notes the player's clock
// at each firing.
class FrameClockTest : public ::testing::Test {
protected:
    rt::Player& player() { return game.player(); }

    // Runs the shell's loop on a fake wall clock until `ticks` more frame ticks have run: bring the
    // player up to the wall clock, then sleep as long as the clock allows, `late` ms more (the
    // operating system waking the process late). Leaves `wall` at the last wake-up.
    void runShellLoop(FrameClock& clock, std::int64_t& wall, std::uint64_t ticks, std::int64_t late = 0) {
        const std::uint64_t until = player().ticks() + ticks;
        for (int guard = 0;; ++guard) {
            ASSERT_LT(guard, 100000) << "the loop never got to the tick";
            clock.advanceTo(wall, player());
            if (player().ticks() >= until) return;
            std::optional<std::int64_t> sleep = clock.sleepAt(wall, player(), true);
            ASSERT_TRUE(sleep.has_value());
            wakeups.push_back(wall + *sleep);
            wall += *sleep + late;
        }
    }

    // How many timer firings fell within each frame (between one tick and the next).
    std::vector<int> firingsPerFrame(std::int64_t from, std::int64_t to) const {
        std::vector<int> counts;
        const int interval = game.player().frameIntervalMs();
        for (std::int64_t start = from; start + interval <= to; start += interval) {
            int n = 0;
            for (std::int64_t at : firings)
                if (at > start && at <= start + interval) ++n;
            counts.push_back(n);
        }
        return counts;
    }

    std::vector<std::int64_t> firings;
    std::vector<std::int64_t> wakeups;
    TimerPlayer game{10, [this](rt::Player& p) { firings.push_back(p.now()); }};
};

TEST_F(FrameClockTest, ATenMillisecondTimerFiresAboutFourTimesPerFrame) {
    std::int64_t wall = 5000;
    FrameClock clock(wall);
    runShellLoop(clock, wall, 24);
    ASSERT_EQ(player().frameIntervalMs(), 42);
    EXPECT_EQ(player().now(), 24 * 42);
    // Every 10 ms, on the dot: 100 firings in the 1008 ms of 24 frames.
    ASSERT_EQ(firings.size(), 100u);
    for (std::size_t i = 0; i < firings.size(); ++i) EXPECT_EQ(firings[i], std::int64_t(10 * (i + 1)));
    for (int n : firingsPerFrame(0, 24 * 42)) EXPECT_TRUE(n == 4 || n == 5) << n;
}

TEST_F(FrameClockTest, TheShellWakesAtFrameTicksOnlyAndTimersKeepTheirTimes) {
    std::int64_t wall = 0;
    FrameClock clock(wall);
    runShellLoop(clock, wall, 2);
    // What the timer changes is shown at the next tick: no wake-up for it in between, and no busy
    // waiting, yet each firing runs at its own time on the player's clock.
    EXPECT_EQ(wakeups, (std::vector<std::int64_t>{42, 84}));
    EXPECT_EQ(firings, (std::vector<std::int64_t>{10, 20, 30, 40, 50, 60, 70, 80}));
}

TEST_F(FrameClockTest, InputBetweenTicksComesAfterTheTimersDueBeforeIt) {
    FrameClock clock(0);
    clock.advanceTo(0, player());
    ASSERT_EQ(clock.sleepAt(0, player(), true), 42);
    // A click wakes the shell at 25, which brings the player up to it before handing the click over.
    clock.advanceTo(25, player());
    EXPECT_EQ(firings, (std::vector<std::int64_t>{10, 20}));
    EXPECT_EQ(player().ticks(), 0u);
    EXPECT_EQ(clock.sleepAt(25, player(), true), 17);
}

TEST_F(FrameClockTest, WakingLateKeepsTheTimersRhythm) {
    std::int64_t wall = 0;
    FrameClock clock(wall);
    runShellLoop(clock, wall, 24, 3);
    // The player's clock catches up on each wake-up, so firings keep their times and count.
    ASSERT_GE(firings.size(), 96u);
    for (std::size_t i = 0; i < firings.size(); ++i) EXPECT_EQ(firings[i], std::int64_t(10 * (i + 1)));
    for (int n : firingsPerFrame(0, 24 * 42)) EXPECT_TRUE(n == 4 || n == 5) << n;
}

TEST_F(FrameClockTest, TimeSpentDrawingIsTakenOffTheSleep) {
    FrameClock clock(0);
    clock.advanceTo(0, player());
    EXPECT_EQ(clock.sleepAt(0, player(), true), 42);
    EXPECT_EQ(clock.sleepAt(4, player(), true), 38);
    EXPECT_EQ(clock.sleepAt(50, player(), true), 0);
}

TEST_F(FrameClockTest, WhilePausedNothingRunsAndTheShellSleepsUntilAnEvent) {
    std::int64_t wall = 0;
    FrameClock clock(wall);
    runShellLoop(clock, wall, 3);
    const std::uint64_t ticks = player().ticks();
    const std::size_t fired = firings.size();
    const std::int64_t playerTime = player().now();

    clock.pause(wall, player());
    EXPECT_TRUE(clock.paused());
    EXPECT_TRUE(player().paused());
    for (std::int64_t later = wall; later <= wall + 60000; later += 1000) {
        clock.advanceTo(later, player());
        EXPECT_FALSE(clock.sleepAt(later, player(), true).has_value());
    }
    EXPECT_EQ(player().ticks(), ticks);
    EXPECT_EQ(firings.size(), fired);
    EXPECT_EQ(player().now(), playerTime);
}

TEST_F(FrameClockTest, AfterAPauseNothingFiresInABurst) {
    std::int64_t wall = 0;
    FrameClock clock(wall);
    runShellLoop(clock, wall, 3);
    const std::int64_t playerTime = player().now();
    clock.pause(wall, player());

    wall += 30000;  // half a minute minimised
    clock.resume(wall, player());
    EXPECT_FALSE(player().paused());
    const std::uint64_t ticks = player().ticks();
    const std::size_t fired = firings.size();
    clock.advanceTo(wall, player());
    EXPECT_EQ(player().ticks(), ticks);
    EXPECT_EQ(firings.size(), fired);
    EXPECT_EQ(player().now(), playerTime);

    // The next frame's worth of wall time brings one tick and its four or five firings, no more.
    clock.advanceTo(wall + 42, player());
    EXPECT_EQ(player().ticks(), ticks + 1);
    EXPECT_LE(firings.size(), fired + 5);
    EXPECT_GE(firings.size(), fired + 4);
    EXPECT_EQ(player().now(), playerTime + 42);
}

TEST_F(FrameClockTest, TheTimeUpToThePauseStillCounts) {
    FrameClock clock(0);
    clock.advanceTo(0, player());
    clock.pause(30, player());
    EXPECT_EQ(player().now(), 30);
    EXPECT_EQ(firings, (std::vector<std::int64_t>{10, 20, 30}));
}

TEST_F(FrameClockTest, ALongStallIsNotCaughtUpInABurst) {
    FrameClock clock(0);
    clock.advanceTo(0, player());
    clock.advanceTo(10000, player());
    EXPECT_EQ(player().now(), FrameClock::kMaxStepMs);
    EXPECT_LE(player().ticks(), std::uint64_t(FrameClock::kMaxStepMs / 42 + 1));
}

TEST_F(FrameClockTest, AWallClockGoingBackIsNotTakenForAStepForward) {
    FrameClock clock(1000);
    clock.advanceTo(1100, player());
    const std::int64_t playerTime = player().now();
    clock.advanceTo(900, player());
    EXPECT_EQ(player().now(), playerTime);
    clock.advanceTo(1110, player());
    EXPECT_EQ(player().now(), playerTime + 10);
}

// A player at rest: nothing plays, no timer runs, nobody listens to the ticks.
TEST(FrameClockAtRest, TheShellSleepsUntilAnEventOnceThePictureIsShown) {
    testing_support::MovieBuilder b;
    b.root(1);
    testing_support::TestPlayer game(b.build());
    rt::Player& player = game.player;
    player.start();
    ASSERT_TRUE(player.atRest());
    FrameClock clock(0);
    clock.advanceTo(0, player);
    // The last change still waits for its tick to be drawn.
    EXPECT_EQ(clock.sleepAt(0, player, false), 42);
    EXPECT_FALSE(clock.sleepAt(0, player, true).has_value());

    // Woken after a minute by a click: the clock moves on as after any stall, the ticks change nothing.
    clock.advanceTo(60000, player);
    EXPECT_EQ(player.now(), FrameClock::kMaxStepMs);
    EXPECT_FALSE(clock.sleepAt(60000, player, true).has_value());

    // A timer started by the click brings the ticks back.
    std::shared_ptr<int> life = std::make_shared<int>(0);
    const int id = player.setInterval(rt::Listener{{life.get(), nullptr}, [] {}, life}, 100);
    EXPECT_EQ(clock.sleepAt(60000, player, true), player.msUntilNextTick());
    player.clearInterval(rt::Value(id));
    EXPECT_FALSE(clock.sleepAt(60000, player, true).has_value());
}

}  // namespace
