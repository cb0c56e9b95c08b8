// The goalkeeper ends each animation on its own last frame, sways in a loop, and a side dive that is
// not marked as a save breaks off into the beaten pose.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/GameplayHarness.h"

namespace gameplay {
namespace {

// `label` is played with the kicker's "haparado" set to `saveFlag`; `endFrame` and `endLabel` are
// where the keeper then stops.
struct EndCase {
    const char* label;
    int saveFlag;
    int endFrame;
    const char* endLabel;
};

// With the flag at 0, a side dive breaks off to frame 58 "fuera2", while a centre dive ends on its
// own last frame either way; "fuera" ends on 60 with either flag.
const EndCase kEnds[] = {
    {"paradaizqb", 1, 47, "paradaizqb"}, {"paradaizqb", 0, 58, "fuera2"},
    {"paradaizqm", 1, 51, "paradaizqm"}, {"paradaizqm", 0, 58, "fuera2"},
    {"paradaderb", 1, 90, "paradaderb"}, {"paradaderb", 0, 58, "fuera2"},
    {"paradaderm", 1, 94, "paradaderm"}, {"paradaderm", 0, 58, "fuera2"},
    {"paradacenb", 1, 71, "paradacenb"}, {"paradacenb", 0, 71, "paradacenb"},
    {"paradacenm", 1, 83, "paradacenm"}, {"paradacenm", 0, 83, "paradacenm"},
    {"fuera", 1, 60, "fuera2"},          {"fuera", 0, 60, "fuera2"},
};

TEST(GameplayKeeper, EachDiveEndsOnItsFrameForEitherSaveFlag) {
    for (const EndCase& c : kEnds) {
        SCOPED_TRACE(std::string(c.label) + " with flag " + std::to_string(c.saveFlag));
        Session s;
        s.toPlayScreen();
        s.kicker().set("haparado", c.saveFlag);
        s.keeper().gotoAndPlay(c.label);
        // Twenty frames are enough for every dive to finish; the further thirty check that it
        // stays stopped there.
        s.frames(20);
        EXPECT_EQ(s.keeper().currentFrame(), c.endFrame);
        EXPECT_EQ(s.label(s.keeper()), c.endLabel);
        EXPECT_FALSE(s.keeper().isPlaying());
        s.frames(30);
        EXPECT_EQ(s.keeper().currentFrame(), c.endFrame);
        EXPECT_TRUE(s.errors().empty());
    }
}

TEST(GameplayKeeper, ABeatenSideDiveBreaksOffOnItsCheckFrame) {
    struct Check {
        const char* label;
        // The frame on which a dive with the flag at 0 jumps to 58. For "paradaizqb", which starts
        // on 41, three frames reach 44, and the next tick lands on 58 instead of 45.
        int checkFrame;
    };
    for (const Check& c : {Check{"paradaizqb", 45}, Check{"paradaizqm", 50}, Check{"paradaderb", 88},
                           Check{"paradaderm", 93}}) {
        SCOPED_TRACE(c.label);
        Session s;
        s.toPlayScreen();
        s.kicker().set("haparado", 0);
        s.keeper().gotoAndPlay(c.label);
        int start = s.keeper().currentFrame();
        s.frames(c.checkFrame - start - 1);
        EXPECT_EQ(s.keeper().currentFrame(), c.checkFrame - 1);
        s.frames(1);  // the check runs in the tick that enters its frame
        EXPECT_EQ(s.keeper().currentFrame(), 58);
    }
}

// The keeper stays stopped on frame 1 until something starts its sway. The first twenty frames
// after the start are skipped so that only the looping part counts toward the lowest and highest
// frames.
TEST(GameplayKeeper, RestsUntilTheKickerStartsItAndThenSwaysForever) {
    Session s;
    s.toPlayScreen();
    s.frames(30);
    EXPECT_EQ(s.keeper().currentFrame(), 1);
    EXPECT_FALSE(s.keeper().isPlaying());
    s.keeper().gotoAndPlay("moviendose");
    int lowest = 100;
    int highest = 0;
    for (int i = 0; i < 200; ++i) {
        s.frames(1);
        if (i >= 20) {
            lowest = std::min(lowest, s.keeper().currentFrame());
            highest = std::max(highest, s.keeper().currentFrame());
        }
    }
    EXPECT_EQ(lowest, 14);
    EXPECT_EQ(highest, 39);  // frame 40 jumps back before the tick ends
}

struct KickEnd {
    int aim;
    int power;
    const char* kickerLabel;
    int keeperFrame;
};

// One session plays every kick in turn, and "reiniciar" must leave the keeper on "quieto" before
// the next kick. A side save stops the keeper on its own end frame; a goal to the side ends on 58;
// an out ends on 60.
TEST(GameplayKeeper, TheKeeperAgreesWithTheOutcomeOfRealKicks) {
    const KickEnd cases[] = {
        {3, 40, "parado", 47},  {3, 50, "gol", 58},    {7, 80, "parado", 51},  {7, 90, "gol", 58},
        {15, 40, "parado", 90}, {15, 60, "gol", 58},   {11, 85, "parado", 94}, {11, 91, "gol", 58},
        {9, 50, "parado", 71},  {8, 80, "parado", 83}, {1, 50, "fuera", 60},   {6, 99, "fuera", 60},
    };
    Session s;
    s.toPlayScreen();
    for (const KickEnd& c : cases) {
        SCOPED_TRACE("aim " + std::to_string(c.aim) + " power " + std::to_string(c.power));
        s.shootAndWait(c.aim, c.power);
        EXPECT_EQ(s.label(s.kicker()), c.kickerLabel);
        // Fifteen frames after the outcome give the dive time to reach its last frame.
        s.frames(15);
        EXPECT_EQ(s.keeper().currentFrame(), c.keeperFrame);
        EXPECT_FALSE(s.keeper().isPlaying());
        s.tap("reiniciar");
        EXPECT_EQ(s.label(s.keeper()), "quieto");
    }
    EXPECT_TRUE(s.errors().empty());
}

}  // namespace
}  // namespace gameplay
