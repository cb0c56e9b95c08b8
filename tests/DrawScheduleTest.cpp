#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/DrawSchedule.h"
#include "app/FrameClock.h"
#include "tests/TimerPlayer.h"

namespace {

using app::DrawSchedule;
using app::FrameClock;
using testing_support::TimerPlayer;

// A schedule that has drawn tick 5 at change count 10.
DrawSchedule drawnAtTick5() {
    DrawSchedule schedule;
    EXPECT_TRUE(schedule.shouldDraw(5, 10));
    schedule.drawn(5, 10);
    return schedule;
}

TEST(DrawSchedule, TheFirstPictureIsDrawnAtOnce) {
    DrawSchedule schedule;
    EXPECT_TRUE(schedule.shouldDraw(0, 0));
}

TEST(DrawSchedule, DecidesByTickChangeAndRequest) {
    struct Case {
        const char* what;
        std::uint64_t tick;
        std::uint64_t change;
        bool atOnce;
        bool draws;
    };
    const Case cases[] = {
        {"nothing changed", 5, 10, false, false},
        {"nothing changed at a later tick", 6, 10, false, false},
        {"nothing changed, asked at once", 5, 10, true, false},
        {"a timer changed it between frames", 5, 11, false, false},
        {"the next tick comes with changes", 6, 11, false, true},
        {"a window event or the pointer between frames", 5, 11, true, true},
    };
    for (const Case& c : cases) {
        DrawSchedule schedule = drawnAtTick5();
        if (c.atOnce) schedule.drawAtOnce();
        EXPECT_EQ(schedule.shouldDraw(c.tick, c.change), c.draws) << c.what;
    }
}

TEST(DrawSchedule, ARequestToDrawAtOnceIsUsedUpByOneCheck) {
    DrawSchedule schedule = drawnAtTick5();
    // Asked when nothing was pending (an expose), it must not make a later timer change show early.
    schedule.drawAtOnce();
    EXPECT_FALSE(schedule.shouldDraw(5, 10));
    EXPECT_FALSE(schedule.shouldDraw(5, 11));
    schedule.drawAtOnce();
    EXPECT_TRUE(schedule.shouldDraw(5, 12));
    EXPECT_FALSE(schedule.shouldDraw(5, 12));
}

TEST(DrawSchedule, APictureThatCouldNotBeDrawnIsStillDue) {
    // Minimised, the window has no picture: nothing is recorded, so the next check draws.
    DrawSchedule schedule = drawnAtTick5();
    EXPECT_TRUE(schedule.shouldDraw(6, 11));
    EXPECT_TRUE(schedule.shouldDraw(6, 11));
    schedule.drawn(6, 11);
    EXPECT_FALSE(schedule.shouldDraw(6, 11));
}

TEST(DrawSchedule, AForgottenPictureIsDrawnWhateverTheStageSaysUntilItIsDrawnAgain) {
    // A resize or a lost graphics device: the stage did not change, the picture must still come.
    DrawSchedule schedule = drawnAtTick5();
    ASSERT_TRUE(schedule.shows(10));
    schedule.forget();
    EXPECT_FALSE(schedule.shows(10));
    EXPECT_TRUE(schedule.shouldDraw(5, 10));
    EXPECT_TRUE(schedule.shouldDraw(5, 10)) << "not drawn (minimised): still due";
    schedule.drawn(5, 10);
    EXPECT_TRUE(schedule.shows(10));
    EXPECT_FALSE(schedule.shouldDraw(5, 10));
}

// The shell's loop over a second of play, with a 10 ms timer that changes the stage at each
// firing as the power gauge does: one picture per frame tick, not one per change.
class DrawScheduleLoopTest : public ::testing::Test {
protected:
    // Runs the loop on a fake wall clock for `ms`: bring the player up to the clock, draw if due,
    // sleep until the next event. Returns the wall times of the pictures drawn.
    std::vector<std::int64_t> play(std::int64_t ms) {
        rt::Player& player = game.player();
        std::vector<std::int64_t> pictures;
        FrameClock clock(0);
        for (std::int64_t wall = 0; wall <= ms;) {
            clock.advanceTo(wall, player);
            if (schedule.shouldDraw(player.ticks(), player.stage().changeCount())) {
                schedule.drawn(player.ticks(), player.stage().changeCount());
                pictures.push_back(wall);
            }
            wall += std::max<std::int64_t>(
                1, clock.sleepAt(wall, player, schedule.shows(player.stage().changeCount())).value());
        }
        return pictures;
    }

    TimerPlayer game{10, [](rt::Player& p) { p.stage().markChanged(); }};
    DrawSchedule schedule;
};

TEST_F(DrawScheduleLoopTest, ABetweenFrameTimerShowsAtTheNextTick) {
    const std::vector<std::int64_t> pictures = play(1008);
    // The first picture at once, then one at each of the 24 ticks of the second.
    ASSERT_EQ(pictures.size(), 25u);
    EXPECT_EQ(pictures.front(), 0);
    for (std::size_t i = 1; i < pictures.size(); ++i) EXPECT_EQ(pictures[i], std::int64_t(42 * i)) << i;
}

}  // namespace
