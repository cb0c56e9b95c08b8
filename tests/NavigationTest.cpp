/*
 * Drives the game as the executable assembles it through its screens, one virtual frame at a time.
 * Each test checks the root's frame, which named references are set, listener counts and the times
 * sounds start. SetUp builds a fresh Game and collects the player's error reports, and TearDown
 * requires that none came. `press` clicks a button's centre, and `toStartScreen` steps to the held
 * start frame, 301.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/Game.h"
#include "game/MainTimeline.h"
#include "runtime/Player.h"
#include "runtime/SimpleButton.h"
#include "runtime/TextField.h"
#include "tests/EmbeddedMovie.h"

namespace {

// The game as the executable assembles it, played with a virtual clock: loading screen, intro,
// start, play and final screens as the player walks through them.
class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = std::make_unique<app::Game>(testing_support::embeddedMovie(), 3, sounds_);
        player_ = &game_->player();
        // Errors are gathered rather than failing at once, so TearDown reports them.
        player_->setErrorReporter([this](const std::string& m) { errors_.push_back(m); });
        game_->start();
    }
    // The streamed message is only evaluated when the expectation fails, so `front()` is only read
    // on a non-empty list.
    void TearDown() override { EXPECT_TRUE(errors_.empty()) << errors_.front(); }

    // The root is taken to be a MainTimeline.
    game::MainTimeline& root() { return static_cast<game::MainTimeline&>(*player_->root()); }

    // Presses and releases the pointer on the middle of the button.
    void press(rt::SimpleButton* button) {
        ASSERT_NE(button, nullptr);
        auto box = button->localBounds();
        ASSERT_TRUE(box.has_value());
        // The centre of the local box is mapped to stage coordinates. For example, a box of 0..100
        // by 0..40 gives the local point (50,20), which is then passed through the concatenated
        // matrix.
        rt::Point centre =
            button->concatenatedMatrix().apply(rt::Point{(box->xMin + box->xMax) / 2, (box->yMin + box->yMax) / 2});
        player_->pointerDown(centre);
        player_->pointerUp(centre);
    }

    // The loading check at tick 1 restarts the root, which then reaches frame k at tick k.
    void toStartScreen() {
        player_->advanceFrames(301);
        ASSERT_EQ(root().currentFrame(), 301);
    }

    rt::RecordingSoundOutput sounds_;  // before the game, which keeps a reference to it
    std::unique_ptr<app::Game> game_;
    rt::Player* player_ = nullptr;
    std::vector<std::string> errors_;
};

TEST_F(NavigationTest, LoadingPassesAtTheFirstCheckWhenTheCountsAreEqual) {
    for (std::uint32_t size : {0u, 1000u}) {
        // The game is rebuilt for each size, so the first pass replaces the one the fixture made.
        // The loader counts are set before the first tick, where the check runs.
        SetUp();
        player_->stage().loaderInfo() = {size, size};
        EXPECT_EQ(root().currentFrame(), 1);
        EXPECT_FALSE(root().isPlaying());
        player_->advanceFrames(1);
        EXPECT_TRUE(root().isPlaying()) << size;
        // Once loading passes, its enter-frame listener is gone.
        EXPECT_FALSE(root().hasEventListener(rt::EventType::EnterFrame));
        player_->advanceFrames(1);
        EXPECT_EQ(root().currentFrame(), 2);
    }
}

TEST_F(NavigationTest, LoadingWaitsOnFrameOneWhileTheMovieIsIncomplete) {
    // Half the bytes are loaded, so the root waits unplaying on frame 1. Once the count is
    // complete, one tick passes the check and the next reaches frame 2.
    player_->stage().loaderInfo() = {500, 1000};
    player_->advanceFrames(10);
    EXPECT_EQ(root().currentFrame(), 1);
    EXPECT_FALSE(root().isPlaying());
    player_->stage().loaderInfo().bytesLoaded = 1000;
    player_->advanceFrames(2);
    EXPECT_EQ(root().currentFrame(), 2);
}

TEST_F(NavigationTest, TheIntroPlaysOnceAndTheStartScreenHolds) {
    std::vector<int> seen;
    // Only changes of frame are recorded, so a repeat, skip or loop within 400 ticks would show up
    // in `seen`.
    for (int i = 0; i < 400; ++i) {
        player_->advanceFrames(1);
        if (seen.empty() || seen.back() != root().currentFrame()) seen.push_back(root().currentFrame());
    }
    std::vector<int> expected{1};
    for (int f = 2; f <= 301; ++f) expected.push_back(f);
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(root().isPlaying());
    EXPECT_EQ(player_->ticks(), 400u);
    // Only the start screen's button is there; the play screen's references are still empty.
    EXPECT_TRUE(root().jugar);
    EXPECT_FALSE(root().jugador);
    EXPECT_FALSE(root().tirar);
    EXPECT_FALSE(root().caja_puntos);
    EXPECT_TRUE(root().hatirado.isUndefined());
    // Nothing moves until "Jugar" is pressed: the window can sleep until then.
    EXPECT_TRUE(player_->atRest());
}

TEST_F(NavigationTest, TheIntroSoundsStartOnFramesSixAndSeventySeven) {
    toStartScreen();
    ASSERT_EQ(sounds_.starts.size(), 2u);
    EXPECT_EQ(sounds_.starts[0].sound, 39);
    // The expected start times imply 42 ms per tick, so frame 6 starts at 252 ms.
    EXPECT_EQ(sounds_.starts[0].atMs, 6 * 42);  // the root reaches frame k at tick k
    EXPECT_EQ(sounds_.starts[1].sound, 42);
    EXPECT_EQ(sounds_.starts[1].atMs, 77 * 42);
}

TEST_F(NavigationTest, TheTaglineFadesInOnceThenRepeatsItsShine) {
    player_->advanceFrames(138);
    ASSERT_EQ(root().currentFrame(), 138);
    auto* tagline = dynamic_cast<rt::MovieClip*>(root().childAtDepth(3));
    ASSERT_NE(tagline, nullptr);
    EXPECT_EQ(tagline->typeName(), "S_22");
    std::vector<int> frames{tagline->currentFrame()};
    for (int i = 0; i < 162; ++i) {
        player_->advanceFrames(1);
        frames.push_back(tagline->currentFrame());
    }
    // Entering 125 jumps back to 76 as soon as its script returns, so 125 itself is never left shown.
    std::vector<int> expected;
    for (int f = 1; f <= 124; ++f) expected.push_back(f);
    // `frames` holds 163 entries: 1..124, then the loop 76..114. The ternary wraps from 124 back
    // to 76.
    for (int f = 76; expected.size() < frames.size(); f = f == 124 ? 76 : f + 1) expected.push_back(f);
    EXPECT_EQ(frames, expected);
    // Ticks 138 + 162 + 1 bring the root to frame 301.
    player_->advanceFrames(1);
    EXPECT_EQ(root().childAtDepth(3) == tagline, false) << "frame 301 removes the tagline";
}

TEST_F(NavigationTest, JugarShowsThePlayScreenAtOnceAndItHolds) {
    toStartScreen();
    press(root().jugar.get());
    // The press moves the root at once, without a tick.
    EXPECT_EQ(root().currentFrame(), 302);
    EXPECT_FALSE(root().jugar);
    for (auto* ref : {root().tirar.get(), root().prepararse.get(), root().reiniciar.get()}) EXPECT_NE(ref, nullptr);
    EXPECT_TRUE(root().jugador);
    EXPECT_TRUE(root().iconopotencia);
    EXPECT_TRUE(root().iconoangulo);
    EXPECT_TRUE(root().caja_puntos);
    EXPECT_TRUE(root().caja_tiros);
    EXPECT_EQ(root().jugador->typeName(), "sprite287_34");
    EXPECT_EQ(root().iconopotencia->typeName(), "S_51");
    EXPECT_EQ(root().iconoangulo->typeName(), "S_52");
    player_->advanceFrames(24);
    EXPECT_EQ(root().currentFrame(), 302);
    EXPECT_FALSE(player_->atRest()) << "the gauges run";
}

TEST_F(NavigationTest, TheFinalScreenShowsTheScoreInItsOwnFieldAndNuevoJuegoReturnsToTheStart) {
    toStartScreen();
    // Two rounds with scores 0 and 100. They check the final field's text, and that each return to
    // the start gives a button with exactly one click listener.
    for (int match = 0; match < 2; ++match) {
        rt::SimpleButton* jugar = root().jugar.get();
        ASSERT_NE(jugar, nullptr);
        EXPECT_EQ(jugar->listenerCount(rt::EventType::Click), 1u) << "match " << match;
        press(jugar);
        ASSERT_EQ(root().currentFrame(), 302);
        rt::TextField* playScore = root().caja_puntos.get();

        // The score is set and the jump to "final" is made directly, in place of playing a match.
        root().puntuacion = match == 0 ? 0 : 100;
        root().gotoAndStop("final");  // what the last kick does
        ASSERT_EQ(root().currentFrame(), 303);
        ASSERT_TRUE(root().caja_puntos);
        // Frame 303 has its own score field, of character 192, not the play screen's.
        EXPECT_NE(root().caja_puntos.get(), playScore);
        EXPECT_EQ(root().caja_puntos->characterId(), 192);
        EXPECT_EQ(root().caja_puntos->text(), match == 0 ? "0" : "100");
        EXPECT_FALSE(root().jugador);
        EXPECT_FALSE(root().tirar);
        EXPECT_FALSE(root().caja_tiros);
        ASSERT_TRUE(root().nuevo);
        EXPECT_EQ(root().nuevo->listenerCount(rt::EventType::Click), 1u);

        press(root().nuevo.get());
        // The root stops on the start frame instead of replaying the intro.
        EXPECT_EQ(root().currentFrame(), 301);
        EXPECT_FALSE(root().isPlaying());
        EXPECT_FALSE(root().nuevo);
        EXPECT_FALSE(root().caja_puntos);
        EXPECT_NE(root().jugar.get(), jugar) << "each visit has a fresh button";
    }
    EXPECT_EQ(sounds_.starts.size(), 2u) << "the intro is not shown again";
}

TEST_F(NavigationTest, FrameThreeHundredThreeKeepsTheBackdropAndMovesThePanel) {
    toStartScreen();
    press(root().jugar.get());
    std::map<int, rt::DisplayObject*> kept;
    // The objects at these depths are recorded before the jump, so the test can check that the
    // same instances survive it. The object at depth 92 is also checked for its new position.
    for (int depth : {2, 3, 7, 92}) kept[depth] = root().childAtDepth(depth);
    root().puntuacion = 5;
    root().gotoAndStop("final");
    for (auto [depth, object] : kept) {
        EXPECT_NE(object, nullptr) << depth;
        EXPECT_EQ(root().childAtDepth(depth), object) << depth;
    }
    EXPECT_DOUBLE_EQ(kept[92]->x(), 320);
    EXPECT_DOUBLE_EQ(kept[92]->y(), 296.85);
    // The play screen's other depths are emptied by the jump.
    for (int gone : {83, 86, 89, 96, 97, 99, 100, 101, 102}) EXPECT_EQ(root().childAtDepth(gone), nullptr) << gone;
}

}  // namespace
