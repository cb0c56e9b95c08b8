/*
 * Tests PointerRouter, which turns mouse and finger events into at most one pointer action (a kind
 * and a window point), or an empty optional when the event is ignored. Whichever source presses
 * first holds the pointer until it is released or cancelled. PointerToButtonTest then carries the
 * router's actions through a Letterbox into a player holding one button, and checks the state the
 * button shows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/Letterbox.h"
#include "app/PointerRouter.h"
#include "runtime/SimpleButton.h"
#include "tests/MovieBuilder.h"

namespace {

using app::PointerRouter;
using Kind = PointerRouter::Kind;
using Action = PointerRouter::Action;

// ASSERT returns from this helper only, so the point checks are skipped when no action came back;
// the test itself goes on.
void expectAction(const std::optional<Action>& action, Kind kind, double x, double y) {
    ASSERT_TRUE(action.has_value());
    EXPECT_EQ(action->kind, kind);
    EXPECT_DOUBLE_EQ(action->at.x, x);
    EXPECT_DOUBLE_EQ(action->at.y, y);
}

TEST(PointerRouter, TheMousePressesMovesAndReleases) {
    PointerRouter router;
    expectAction(router.mouseDown({10, 20}), Kind::Down, 10, 20);
    EXPECT_TRUE(router.pressed());
    expectAction(router.mouseMove({11, 21}), Kind::Move, 11, 21);
    expectAction(router.mouseUp({12, 22}), Kind::Up, 12, 22);
    EXPECT_FALSE(router.pressed());
}

TEST(PointerRouter, TheMouseMovingWithNoButtonHeldMovesThePointer) {
    PointerRouter router;
    expectAction(router.mouseMove({5, 6}), Kind::Move, 5, 6);
    EXPECT_FALSE(router.pressed());
}

TEST(PointerRouter, AReleaseWithoutAPressIsIgnored) {
    PointerRouter router;
    EXPECT_FALSE(router.mouseUp({1, 1}));
    EXPECT_FALSE(router.fingerUp(3, {1, 1}));
}

// The second press is passed on as a fresh Down rather than ignored, and its release is a normal
// Up.
TEST(PointerRouter, AMousePressWhoseReleaseWentElsewhereStartsAfresh) {
    PointerRouter router;
    router.mouseDown({1, 1});
    expectAction(router.mouseDown({2, 2}), Kind::Down, 2, 2);
    expectAction(router.mouseUp({2, 2}), Kind::Up, 2, 2);
}

// Fingers are told apart by id, and only the id that pressed first moves or releases the pointer.
TEST(PointerRouter, TheFirstFingerIsThePointerAndOtherFingersAreIgnored) {
    PointerRouter router;
    expectAction(router.fingerDown(7, {30, 40}), Kind::Down, 30, 40);
    EXPECT_FALSE(router.fingerDown(8, {50, 60}));
    EXPECT_FALSE(router.fingerMove(8, {51, 61}));
    expectAction(router.fingerMove(7, {31, 41}), Kind::Move, 31, 41);
    EXPECT_FALSE(router.fingerUp(8, {52, 62}));
    EXPECT_TRUE(router.pressed());
    expectAction(router.fingerUp(7, {32, 42}), Kind::Up, 32, 42);
    EXPECT_FALSE(router.pressed());
    // Once the first finger is up, the next finger down is the pointer.
    expectAction(router.fingerDown(8, {53, 63}), Kind::Down, 53, 63);
}

TEST(PointerRouter, WhileAFingerHoldsThePointerTheMouseIsIgnored) {
    PointerRouter router;
    router.fingerDown(1, {10, 10});
    EXPECT_FALSE(router.mouseMove({100, 100}));
    EXPECT_FALSE(router.mouseDown({100, 100}));
    EXPECT_FALSE(router.mouseUp({100, 100}));
    expectAction(router.fingerUp(1, {10, 10}), Kind::Up, 10, 10);
}

TEST(PointerRouter, WhileTheMouseHoldsThePointerFingersAreIgnored) {
    PointerRouter router;
    router.mouseDown({10, 10});
    EXPECT_FALSE(router.fingerDown(1, {20, 20}));
    EXPECT_FALSE(router.fingerUp(1, {20, 20}));
    expectAction(router.mouseUp({10, 10}), Kind::Up, 10, 10);
}

// kNowhere puts the pointer off the stage. While pressed, leaving sends nothing, so the press
// stays held.
TEST(PointerRouter, TheMouseLeavingTheWindowTakesThePointerOffUnlessPressed) {
    PointerRouter router;
    expectAction(router.mouseLeft(), Kind::Move, PointerRouter::kNowhere.x, PointerRouter::kNowhere.y);
    router.mouseDown({1, 1});
    EXPECT_FALSE(router.mouseLeft());
}

// Cancelling ends the press at kNowhere, so no button is under the release. The finger's own
// release after that is ignored, and so is a second cancel.
TEST(PointerRouter, CancellingEndsAPressFarAwayAndOnlyOnce) {
    PointerRouter router;
    EXPECT_FALSE(router.cancel());
    router.fingerDown(4, {10, 10});
    expectAction(router.cancel(), Kind::Up, PointerRouter::kNowhere.x, PointerRouter::kNowhere.y);
    EXPECT_FALSE(router.pressed());
    EXPECT_FALSE(router.fingerUp(4, {10, 10}));
    EXPECT_FALSE(router.cancel());
}

// The whole way from a window point to a button: a 10 × 10 button at stage (100, 100) in a window
// twice the stage's size with bars at the sides.
class PointerToButtonTest : public ::testing::Test {
protected:
    // buttonAt finds the button only at the placed position. The ASSERT ends the test before any
    // test code can use a null button.
    void SetUp() override {
        testing_support::MovieBuilder b;
        rt::TimelineDef& root = b.root(1);
        b.shape(1);
        b.button(20, 1);
        testing_support::MovieBuilder::place(root, 1, 1, 20, "", testing_support::at(100, 100));
        game = std::make_unique<testing_support::TestPlayer>(b.build());
        game->player.start();
        button = dynamic_cast<rt::SimpleButton*>(game->player.buttonAt({105, 105}));
        ASSERT_NE(button, nullptr);
    }

    // Maps the window point to stage coordinates first, then calls the player method for the
    // action's kind.
    void apply(const std::optional<Action>& action) {
        ASSERT_TRUE(action.has_value());
        const rt::Point at = letterbox.toStage(action->at);
        switch (action->kind) {
            case Kind::Down:
                game->player.pointerDown(at);
                break;
            case Kind::Move:
                game->player.pointerMove(at);
                break;
            case Kind::Up:
                game->player.pointerUp(at);
                break;
        }
    }

    // 800 × 960 window: the picture is 640 × 960 from x = 80, two pixels to the point.
    app::Letterbox letterbox{320, 480, 800, 960, 800, 960};
    // Built in SetUp; owns the player that the button pointer points into.
    std::unique_ptr<testing_support::TestPlayer> game;
    rt::SimpleButton* button = nullptr;
    // Fresh for each test, so no test starts with the pointer pressed.
    PointerRouter router;
};

// Window (290, 210) minus the 80-pixel bar, then halved, is stage (105, 105), on the button.
// Leaving the window sends kNowhere, so it shows Up again.
TEST_F(PointerToButtonTest, HoveringShowsOverAndPressingShowsDown) {
    apply(router.mouseMove({80 + 210, 210}));
    EXPECT_EQ(button->state(), rt::SimpleButton::State::Over);
    apply(router.mouseDown({80 + 210, 210}));
    EXPECT_EQ(button->state(), rt::SimpleButton::State::Down);
    apply(router.mouseUp({80 + 210, 210}));
    EXPECT_EQ(button->state(), rt::SimpleButton::State::Over);
    apply(router.mouseLeft());
    EXPECT_EQ(button->state(), rt::SimpleButton::State::Up);
}

TEST_F(PointerToButtonTest, TheBarIsTakenOffBeforeScaling) {
    // Halving window (210, 210) alone would give stage (105, 105), on the button; past the 80-pixel
    // bar it is stage (65, 105), beside it.
    apply(router.mouseMove({210, 210}));
    EXPECT_EQ(button->state(), rt::SimpleButton::State::Up);
    apply(router.mouseMove({80 + 210, 210}));
    EXPECT_EQ(button->state(), rt::SimpleButton::State::Over);
}

// The cancel's Up lands at kNowhere, off the button, so it returns to Up from Down.
TEST_F(PointerToButtonTest, CancellingAPressLeavesTheButtonUp) {
    apply(router.fingerDown(1, {80 + 205, 205}));
    EXPECT_EQ(button->state(), rt::SimpleButton::State::Down);
    apply(router.cancel());
    EXPECT_EQ(button->state(), rt::SimpleButton::State::Up);
}

}  // namespace
