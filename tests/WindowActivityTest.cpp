#include <gtest/gtest.h>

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

}  // namespace
