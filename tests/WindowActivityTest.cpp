#include <gtest/gtest.h>

#include <vector>

#include "app/WindowActivity.h"

namespace {

using app::WindowActivity;
using Change = WindowActivity::Change;

TEST(WindowActivity, TheGameRunsFromTheStartWithoutWaitingForTheFocus) {
    WindowActivity activity;
    EXPECT_TRUE(activity.active());
}

TEST(WindowActivity, LosingTheFocusPausesAndGettingItBackResumes) {
    WindowActivity activity;
    EXPECT_FALSE(activity.apply(Change::FocusLost));
    EXPECT_TRUE(activity.apply(Change::FocusGained));
}

TEST(WindowActivity, MinimisingPausesAndRestoringResumes) {
    WindowActivity activity;
    EXPECT_FALSE(activity.apply(Change::Minimised));
    EXPECT_TRUE(activity.apply(Change::Restored));
}

TEST(WindowActivity, HidingPausesAndShowingResumes) {
    WindowActivity activity;
    EXPECT_FALSE(activity.apply(Change::Hidden));
    EXPECT_TRUE(activity.apply(Change::Shown));
}

TEST(WindowActivity, ARestoredWindowWaitsForTheFocusItLost) {
    WindowActivity activity;
    activity.apply(Change::FocusLost);
    activity.apply(Change::Minimised);
    EXPECT_FALSE(activity.apply(Change::Restored));
    EXPECT_TRUE(activity.apply(Change::FocusGained));
}

TEST(WindowActivity, TheFocusComingBackFirstWaitsForTheRestore) {
    WindowActivity activity;
    activity.apply(Change::Minimised);
    activity.apply(Change::FocusLost);
    EXPECT_FALSE(activity.apply(Change::FocusGained));
    EXPECT_TRUE(activity.apply(Change::Restored));
}

TEST(WindowActivity, RepeatedNoticesChangeNothing) {
    WindowActivity activity;
    activity.apply(Change::FocusLost);
    EXPECT_FALSE(activity.apply(Change::FocusLost));
    EXPECT_TRUE(activity.apply(Change::FocusGained));
    EXPECT_TRUE(activity.apply(Change::FocusGained));
    EXPECT_TRUE(activity.apply(Change::Shown));
    EXPECT_TRUE(activity.apply(Change::Restored));
}

TEST(WindowActivity, APressInTheWindowBringsItBackFromEveryPause) {
    // A press can only come to a window the player sees and points at; without a window manager
    // it is the only sign of that (the focus a hidden window lost never comes back).
    const std::vector<std::vector<Change>> pauses = {
        {Change::FocusLost},
        {Change::Minimised},
        {Change::Hidden},
        {Change::FocusLost, Change::Hidden, Change::Shown},  // what a bare X server sends
        {Change::FocusLost, Change::Minimised, Change::Restored},
        {Change::Minimised, Change::FocusLost, Change::Hidden},
    };
    for (const std::vector<Change>& pause : pauses) {
        WindowActivity activity;
        for (Change change : pause) activity.apply(change);
        EXPECT_FALSE(activity.active()) << pause.size() << " changes";
        EXPECT_TRUE(activity.apply(Change::Pressed)) << pause.size() << " changes";
        // Back for good: nothing stays half paused to wait for a notice that is not coming, and
        // losing the focus later pauses again.
        EXPECT_TRUE(activity.apply(Change::Shown));
        EXPECT_TRUE(activity.apply(Change::FocusGained));
        EXPECT_FALSE(activity.apply(Change::FocusLost));
    }
}

}  // namespace
