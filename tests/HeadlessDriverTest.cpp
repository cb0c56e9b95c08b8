/*
 * Drives a started game through its text command interface and checks each answer string, both on
 * the embedded movie from its loading screen on and on small movies built in code. DriverHarness
 * owns the silent sound output, the Game and the HeadlessDriver bound to that game, and it
 * collects script errors apart from the answers. HeadlessDriverTest wraps one harness per test: it
 * fails in TearDown on any script error, and it gives helpers that tick frame by frame to the
 * start screen (frame 301) or press jugar to reach the play screen (frame 302). Later tests feed
 * whole streams through run and playHeadless, and they check the Game's seeded random generator.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "MovieBuilder.h"
#include "app/HeadlessDriver.h"
#include "runtime/SimpleButton.h"
#include "tests/EmbeddedMovie.h"

namespace {

using testing_support::at;
using testing_support::MovieBuilder;

// One row of a scripted session: the command line sent to the driver and the exact answer text it
// must give.
struct Exchange {
    std::string command;
    std::string answer;
};

// The driver over a started game, its script errors collected apart from the answers.
class DriverHarness {
public:
    // The seed goes to the Game's random generator. The error reporter is set before start() so
    // that script errors raised while the movie starts are also collected.
    explicit DriverHarness(std::shared_ptr<const rt::MovieDef> movie, std::uint64_t seed = 1)
        : game(std::move(movie), seed, silence), driver(game) {
        game.player().setErrorReporter(
            [this](const std::string& message) { scriptErrors.push_back(message); });
        game.start();
    }

    std::string answer(std::string_view command) {
        // An empty optional is the driver's reply to blank and comment lines; every command used
        // through this helper must give an answer.
        std::optional<std::string> reply = driver.execute(command);
        EXPECT_TRUE(reply.has_value()) << "no answer to '" << command << "'";
        // "<no answer>" keeps the comparison going after the failed expectation, so the table row
        // still reports its own mismatch.
        return reply.value_or("<no answer>");
    }

    void expectExchanges(const std::vector<Exchange>& table) {
        // The command is streamed into the failure message, so a failing row names itself.
        for (const Exchange& row : table) EXPECT_EQ(answer(row.command), row.answer) << row.command;
    }

    // Where a finger pressing the middle of the button would touch the stage.
    static std::string centreOf(const rt::SimpleButton& button) {
        // The button's local bounds are mapped through its concatenated matrix to stage
        // coordinates; localBounds() is dereferenced, so the button must have bounds.
        rt::Rect box = button.concatenatedMatrix().apply(*button.localBounds());
        // The result is "X Y", ready to append to the tap, down, up and move commands.
        return rt::toText((box.xMin + box.xMax) / 2) + " " + rt::toText((box.yMin + box.yMax) / 2);
    }

    // Declaration order matters: silence is built before game, which takes it in its constructor,
    // and game before driver, which holds it. Reordering these fields would hand each one an
    // unbuilt object.
    rt::SilentSoundOutput silence;
    app::Game game;
    app::HeadlessDriver driver;
    std::vector<std::string> scriptErrors;
};

// The real movie and classes, from the loading screen on.
class HeadlessDriverTest : public ::testing::Test {
protected:
    // The streamed message, including front(), is only evaluated when the expectation fails, so it
    // never reads an empty vector.
    void TearDown() override { EXPECT_TRUE(harness_.scriptErrors.empty()) << harness_.scriptErrors.front(); }

    std::string answer(std::string_view command) { return harness_.answer(command); }
    void expectExchanges(const std::vector<Exchange>& table) { harness_.expectExchanges(table); }
    rt::Player& player() { return harness_.game.player(); }

    // Plays frame by frame until the start screen; returns the ticks it took.
    int toStartScreen() {
        // Capped at 400 ticks so that a movie that never reaches the start screen fails instead of
        // looping forever.
        for (int ticks = 1; ticks <= 400; ++ticks) {
            EXPECT_EQ(answer("frames 1"), "ok");
            // Frame 301 is where the start screen sits; the return value is the number of
            // single-frame steps taken.
            if (answer("get root.currentFrame") == "301") return ticks;
        }
        ADD_FAILURE() << "the start screen never came";
        return -1;
    }

    // The ASSERTs return from this void helper on failure, and the test then goes on against
    // whatever screen it reached.
    void toPlayScreen() {
        toStartScreen();
        ASSERT_EQ(answer("press jugar"), "ok");
        ASSERT_EQ(answer("get root.currentFrame"), "302");
    }

    // Each test gets a fresh harness, and so a fresh game at frame 1 with seed 1.
    DriverHarness harness_{testing_support::embeddedMovie()};
};

TEST_F(HeadlessDriverTest, WalksFromTheLoadingScreenThroughTheIntroToTheStartScreen) {
    // Before any tick the root stands on frame 1 of 303, with no label.
    expectExchanges({
        {"get root.currentFrame", "1"},
        {"get root.currentLabel", "null"},
        {"get root.totalFrames", "303"},
    });
    int lastFrame = 1;
    // During the first 100 ticks the frame number must never fall, and it must get past frame 90,
    // so the intro plays forward at about one frame per tick.
    for (int tick = 0; tick < 100; ++tick) {
        answer("frames 1");
        int frame = std::stoi(answer("get root.currentFrame"));
        EXPECT_GE(frame, lastFrame) << "the intro went back at tick " << tick + 1;
        lastFrame = frame;
    }
    EXPECT_GT(lastFrame, 90) << "the intro is not playing";

    // Total ticks from the first frame: the 100 already taken plus those toStartScreen needed. For
    // example 100 + 200 = 300 lies in the allowed 299 to 302.
    int ticks = 100 + toStartScreen();
    EXPECT_GE(ticks, 299);
    EXPECT_LE(ticks, 302);
    // The start screen has stopped: 24 more frames leave it on 301.
    expectExchanges({
        {"get root.currentLabel", "inicio"},
        {"get root.isPlaying", "false"},
        {"frames 24", "ok"},
        {"get root.currentFrame", "301"},
    });
}

TEST_F(HeadlessDriverTest, PressingJugarStartsTheMatch) {
    toStartScreen();
    // Pressing jugar moves to frame 302, removes the jugar button (so a second press is an error)
    // and leaves two timers running where there were none.
    expectExchanges({
        {"get root.jugar", "[object SimpleButton]"},
        {"get root.jugar.name", "jugar"},
        {"get root.jugar.visible", "true"},
        {"timers", "0"},
        {"press jugar", "ok"},
        {"get root.currentFrame", "302"},
        {"get root.currentLabel", "jugar"},
        {"get root.jugar", "null"},
        {"press jugar", "error: no button jugar on the stage"},
        {"get root.tirar", "[object SimpleButton]"},
        {"get root.caja_tiros.text", "0"},
        {"get root.caja_puntos.text", "0"},
        {"get root.hatirado", "0"},
        {"timers", "2"},
    });
    // The driver's "timers" answer and the player's own count agree.
    EXPECT_EQ(player().runningTimers(), 2u);
}

TEST_F(HeadlessDriverTest, ReadsBuiltInsMembersAndChildrenAlongAPath) {
    toPlayScreen();
    auto& root = *player().root();
    auto* tirar = root.childByName("tirar");
    auto* jugador = dynamic_cast<rt::MovieClip*>(root.childByName("jugador"));
    ASSERT_NE(tirar, nullptr);
    ASSERT_NE(jugador, nullptr);
    // Values that depend on the movie's layout are read straight from the live objects, so only
    // the path lookup and the text formatting are checked here.
    expectExchanges({
        {"get root", "[object MainTimeline]"},
        {"get root.jugador", "[object sprite287_34]"},
        {"get root.jugador.portero", "[object sprite498_35]"},
        {"get root.jugador.portero.currentLabel", "quieto"},
        {"get root.jugador.currentLabel", "espera"},
        {"get root.caja_tiros", "[object TextField]"},
        {"get root.intervalo1", rt::toText(root.get("intervalo1"))},
        {"get root.variacion", "1"},
        {"get root.numChildren", rt::toText(root.numChildren())},
        {"get root.x", "0"},
        {"get root.scaleX", "1"},
        {"get root.tirar.x", rt::toText(tirar->x())},
        {"get root.tirar.y", rt::toText(tirar->y())},
        {"get root.tirar.scaleY", rt::toText(tirar->scaleY())},
        {"get root.jugador.puntos", rt::toText(jugador->get("puntos"))},
        {"get root.jugador.x", rt::toText(jugador->x())},
    });
}

// Each bad command gets one error answer and changes nothing: the frame is still 301 afterwards,
// and pressing jugar still works.
TEST_F(HeadlessDriverTest, AnswersErrorsAndGoesOn) {
    toStartScreen();
    expectExchanges({
        {"jump", "error: unknown command jump"},
        {"get root.currentFrame", "301"},
        {"GET root", "error: unknown command GET"},
        {"frames", "error: wrong number of arguments; use 'frames N'"},
        {"frames 1 2", "error: wrong number of arguments; use 'frames N'"},
        {"frames x", "error: frame count 'x' is not a whole number from 0 up"},
        {"frames -1", "error: frame count '-1' is not a whole number from 0 up"},
        {"frames 1.5", "error: frame count '1.5' is not a whole number from 0 up"},
        {"wait", "error: wrong number of arguments; use 'wait MS'"},
        {"wait soon", "error: time 'soon' is not a whole number of ms from 0 up"},
        {"wait -3", "error: time '-3' is not a whole number of ms from 0 up"},
        {"tap 10", "error: wrong number of arguments; use 'tap X Y'"},
        {"down 1 2 3", "error: wrong number of arguments; use 'down X Y'"},
        {"up a 10", "error: 'a' is not a number"},
        {"move 10 nan", "error: 'nan' is not a number"},
        {"tap inf 0", "error: 'inf' is not a number"},
        {"press", "error: wrong number of arguments; use 'press NAME'"},
        {"press nadie", "error: no button nadie on the stage"},
        {"get", "error: wrong number of arguments; use 'get PATH'"},
        {"get root.nothing", "error: unknown path root.nothing"},
        {"get stage", "error: unknown path stage"},
        {"get root.", "error: unknown path root."},
        {"get root..jugar", "error: unknown path root..jugar"},
        {"get root.currentFrame.x", "error: unknown path root.currentFrame.x"},
        {"get root.hatirado.x", "error: unknown path root.hatirado.x"},
        {"get root.nuevojuego", "error: unknown path root.nuevojuego"},
        {"get root.jugador.x", "error: unknown path root.jugador.x"},
        {"get root.jugar.currentFrame", "error: unknown path root.jugar.currentFrame"},
        {"get root.jugar.text", "error: unknown path root.jugar.text"},
        {"set root.hatirado", "error: wrong number of arguments; use 'set PATH VALUE'"},
        {"random", "error: wrong number of arguments; use 'random V...'"},
        {"random 1", "error: random number 1 is not from 0 up to, not including, 1"},
        {"random -0.1", "error: random number -0.1 is not from 0 up to, not including, 1"},
        {"random 0.5 x", "error: 'x' is not a number"},
        {"timers now", "error: wrong number of arguments; use 'timers'"},
        {"screenshot", "error: wrong number of arguments; use 'screenshot FILE'"},
        {"screenshot /no/such/folder/start.png",
         "error: cannot write /no/such/folder/start.png: no such folder"},
        {"quit now", "error: wrong number of arguments; use 'quit'"},
        {"get root.currentFrame", "301"},
        {"press jugar", "ok"},
        {"get root.currentFrame", "302"},
    });
    // None of the error lines, not even "quit now", ends the session.
    EXPECT_FALSE(harness_.driver.finished());
}

TEST_F(HeadlessDriverTest, PressNeedsAButtonOnTheStage) {
    toPlayScreen();
    // Only a SimpleButton can be pressed: jugador is a clip, caja_tiros a text field, and jugar is
    // gone from the play screen.
    expectExchanges({
        {"press jugador", "error: no button jugador on the stage"},
        {"press caja_tiros", "error: no button caja_tiros on the stage"},
        {"press jugar", "error: no button jugar on the stage"},
        {"press tirar", "ok"},
        {"get root.hatirado", "1"},
    });
}

TEST_F(HeadlessDriverTest, SetsFieldsAndPositions) {
    toPlayScreen();
    // Values may be any number the parser accepts, including undefined, NaN and -Infinity, but
    // lowercase "nan" is rejected. In the twip case, 12.345 × 20 = 246.9 twips, cut to 246, which
    // reads back as 12.3.
    expectExchanges({
        {"set root.hatirado 2", "ok"},
        {"get root.hatirado", "2"},
        {"set root.hatirado -27.05", "ok"},
        {"get root.hatirado", "-27.05"},
        {"set root.hatirado undefined", "ok"},
        {"get root.hatirado", "undefined"},
        {"set root.hatirado NaN", "ok"},
        {"get root.hatirado", "NaN"},
        {"set root.hatirado -Infinity", "ok"},
        {"get root.hatirado", "-Infinity"},
        {"set root.jugador.puntos 3", "ok"},
        {"get root.jugador.puntos", "3"},
        {"set root.tirar.x 100", "ok"},
        {"get root.tirar.x", "100"},
        // Positions are kept in whole twips, cut toward zero.
        {"set root.jugador.y 12.345", "ok"},
        {"get root.jugador.y", "12.3"},
        {"set root.jugador.scaleX 2", "ok"},
        {"get root.jugador.scaleX", "2"},
        {"set root.hatirado seven", "error: 'seven' is not a number"},
        {"set root.hatirado nan", "error: 'nan' is not a number"},
        {"set root.currentFrame 5", "error: root.currentFrame cannot be set"},
        {"set root.caja_tiros.text 5", "error: root.caja_tiros.text cannot be set"},
        {"set root.tirar 1", "error: root.tirar is not a number field"},
        {"set root.nuevojuego 1", "error: root.nuevojuego is not a number field"},
        {"set root.nothing 1", "error: unknown path root.nothing"},
        {"set root.jugar.x 1", "error: unknown path root.jugar.x"},
        {"set root 1", "error: unknown path root"},
        {"set root. 1", "error: unknown path root."},
    });
    // The stored value is the real negative infinity, not just its text.
    EXPECT_EQ(player().root()->get("hatirado").toNumber(), -std::numeric_limits<double>::infinity());
}

TEST_F(HeadlessDriverTest, QueuesTheNextRandomDraws) {
    expectExchanges({
        {"random 0.5 x", "error: 'x' is not a number"},  // queues none of them
        {"random 0.25 0.5 0", "ok"},
    });
    // Queued values come out in the order given, ahead of the seeded generator.
    EXPECT_EQ(harness_.game.random().next(), 0.25);
    EXPECT_EQ(harness_.game.random().next(), 0.5);
    EXPECT_EQ(harness_.game.random().next(), 0);
}

TEST_F(HeadlessDriverTest, AQueuedDrawPicksTheGaugesOfTheMatch) {
    toStartScreen();
    // The value queued before the press is taken by the match's start, which sets both gauges from
    // it.
    expectExchanges({
        {"random 0.95", "ok"},
        {"press jugar", "ok"},
        {"get root.aleatorio", "10"},
        {"get root.potencia", "100"},
    });
}

TEST_F(HeadlessDriverTest, FramesAndWaitMoveTheClock) {
    // "frames N" advances exactly N ticks, and "frames 0" leaves the clock where it is.
    EXPECT_EQ(answer("frames 5"), "ok");
    EXPECT_EQ(player().ticks(), 5u);
    EXPECT_EQ(answer("frames 0"), "ok");
    EXPECT_EQ(player().ticks(), 5u);

    const std::int64_t before = player().now();
    EXPECT_EQ(answer("wait 1000"), "ok");
    // "wait MS" advances the clock by exactly MS milliseconds.
    EXPECT_EQ(player().now(), before + 1000);
    EXPECT_EQ(answer("wait 0"), "ok");
    EXPECT_EQ(player().now(), before + 1000);
    // The wait also plays the frames that fall inside it, at least 1000 divided by the frame
    // interval of them.
    EXPECT_GE(player().ticks(), 5u + 1000 / player().frameIntervalMs());
}

// The clock counts milliseconds in 64 bits; a wait that would run it past its end must neither wrap
// it round nor move it at all, so that the next command finds the game as it was.
TEST_F(HeadlessDriverTest, AWaitPastTheClocksEndIsAnErrorAndChangesNothing) {
    // The maximum 64-bit count as text, the first wait that must fail.
    const std::string largest = std::to_string(std::numeric_limits<std::int64_t>::max());
    // Run twice, once from the starting clock and once after more ticks, so that the checked error
    // does not depend on where the clock stands.
    for (const std::string& before : {std::string("frames 0"), std::string("frames 3")}) {
        ASSERT_EQ(answer(before), "ok");
        const std::int64_t now = player().now();
        const std::uint64_t ticks = player().ticks();
        // The second wait would land exactly on the clock's largest value, and it is rejected just
        // like the larger one.
        for (const std::string& wait : {"wait " + largest, "wait " + std::to_string(
                                                                std::numeric_limits<std::int64_t>::max() - now)}) {
            // wait.substr(5) drops the "wait " prefix, leaving the number as the answer repeats
            // it.
            EXPECT_EQ(answer(wait), "error: waiting " + wait.substr(5) + " ms would run the clock past its end") << before;
            EXPECT_EQ(player().now(), now);
            EXPECT_EQ(player().ticks(), ticks);
        }
        // After the rejected waits, a frame still ticks and time still moves forward.
        EXPECT_EQ(answer("frames 1"), "ok");
        EXPECT_EQ(player().ticks(), ticks + 1) << "the clock still moves";
        EXPECT_GT(player().now(), now);
    }
}

TEST_F(HeadlessDriverTest, TapDownAndUpWorkTheButtonsAtStagePoints) {
    toStartScreen();
    auto* jugar = dynamic_cast<rt::SimpleButton*>(player().root()->childByName("jugar"));
    ASSERT_NE(jugar, nullptr);
    // The centre of jugar on the stage, as "X Y" for the pointer commands.
    const std::string centre = DriverHarness::centreOf(*jugar);

    // Pressed, dragged off and let go elsewhere: no click.
    expectExchanges({
        {"down " + centre, "ok"},
        {"move 5 5", "ok"},
        {"up 5 5", "ok"},
        {"get root.currentFrame", "301"},
        {"tap 5 5", "ok"},
        {"get root.currentFrame", "301"},
    });

    // Hovering gives Over and pressing gives Down, but the match only starts when the pointer is
    // released over the button.
    EXPECT_EQ(answer("move " + centre), "ok");
    EXPECT_EQ(jugar->state(), rt::SimpleButton::State::Over);
    EXPECT_EQ(answer("down " + centre), "ok");
    EXPECT_EQ(jugar->state(), rt::SimpleButton::State::Down);
    EXPECT_EQ(answer("get root.currentFrame"), "301");
    EXPECT_EQ(answer("up " + centre), "ok");
    EXPECT_EQ(answer("get root.currentFrame"), "302");
}

TEST_F(HeadlessDriverTest, TapAtTheButtonStartsTheMatch) {
    toStartScreen();
    auto* jugar = dynamic_cast<rt::SimpleButton*>(player().root()->childByName("jugar"));
    ASSERT_NE(jugar, nullptr);
    // A tap is a press and release at one point, so tapping the centre clicks jugar.
    EXPECT_EQ(answer("tap " + DriverHarness::centreOf(*jugar)), "ok");
    EXPECT_EQ(answer("get root.currentFrame"), "302");
}

// The PNG's size says the whole stage was drawn, at the driver's scale of 1.
TEST_F(HeadlessDriverTest, ScreenshotWritesThePngOfTheStage) {
    // Any earlier file is removed first, so the check below cannot pass on an old file.
    const std::string file = ::testing::TempDir() + "shootout-screenshot.png";
    std::remove(file.c_str());
    ASSERT_EQ(answer("screenshot " + file), "ok");
    std::ifstream png(file, std::ios::binary);
    std::string header(24, '\0');
    ASSERT_TRUE(png.read(header.data(), 24));
    // A PNG file starts with one byte and then the letters "PNG"; the width and height are
    // big-endian 32-bit values at offsets 16 and 20 of the header chunk.
    EXPECT_EQ(header.substr(1, 3), "PNG");
    // Reads four bytes at the offset as one unsigned big-endian number.
    auto bigEndian = [&](int at) {
        return (unsigned char)header[at] << 24 | (unsigned char)header[at + 1] << 16 |
               (unsigned char)header[at + 2] << 8 | (unsigned char)header[at + 3];
    };
    // A stage of 320 by 480 drawn at scale 1.
    EXPECT_EQ(bigEndian(16), 320);
    EXPECT_EQ(bigEndian(20), 480);
    std::remove(file.c_str());
}

// Each answer says what could not be written and why, and the session goes on.
TEST_F(HeadlessDriverTest, AScreenshotThatCannotBeWrittenSaysWhereAndWhy) {
    const std::string folder = ::testing::TempDir() + "shootout-screenshot-folder";
    const std::string plainFile = ::testing::TempDir() + "shootout-screenshot-plain-file";
    std::filesystem::create_directories(folder);
    // A plain file, so a path that goes "through" it has a part that is not a folder.
    std::ofstream(plainFile) << "not a folder";
    // Each path fails for a different reason, and each reason has its own wording in the answer.
    const struct {
        std::string file;
        std::string why;
    } cases[] = {
        {::testing::TempDir() + "no-such-folder/x.png", "no such folder"},
        {folder, "it is a folder"},
        {plainFile + "/x.png", "a part of the path is not a folder"},
        {"/dev/full", "the disk is full"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(answer("screenshot " + c.file), "error: cannot write " + c.file + ": " + c.why);
    // The failed write leaves the folder standing.
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // The session still answers after the failed writes, and the game is still on its first frame.
    EXPECT_EQ(answer("get root.currentFrame"), "1");
    std::filesystem::remove(folder);
    std::filesystem::remove(plainFile);
}

// Only a line whose first word starts with '#' is a comment; a '#' further on is part of the line.
TEST_F(HeadlessDriverTest, BlankAndCommentLinesGetNoAnswer) {
    // Empty, whitespace-only, lone "\r" and '#'-first lines all give no answer at all.
    for (std::string_view line : {"", "   ", "\t", "# a note", "   # indented note", "#", "#frames 5", "\r"})
        EXPECT_EQ(harness_.driver.execute(line), std::nullopt) << "'" << line << "'";
    expectExchanges({
        {"get root.currentFrame\r", "1"},
        {"\tframes   2  ", "ok"},
        {"get root.currentFrame # where we are", "error: wrong number of arguments; use 'get PATH'"},
        {"get root.currentFrame#where", "error: unknown path root.currentFrame#where"},
        {"frames 1#", "error: frame count '1#' is not a whole number from 0 up"},
    });
    // Only "\tframes   2  " ticked the clock; "#frames 5" and "frames 1#" did not.
    EXPECT_EQ(player().ticks(), 2u);
}

TEST_F(HeadlessDriverTest, AHashInsideAScreenshotNameIsPartOfTheName) {
    const std::string stem = ::testing::TempDir() + "shootout-hash.png";
    std::remove(stem.c_str());
    std::remove((stem + "#y").c_str());
    // The whole word, '#' included, is the file name, so only "…png#y" is written.
    ASSERT_EQ(answer("screenshot " + stem + "#y"), "ok");
    EXPECT_TRUE(std::filesystem::exists(stem + "#y"));
    EXPECT_FALSE(std::filesystem::exists(stem));
    std::remove((stem + "#y").c_str());
}

TEST_F(HeadlessDriverTest, RunAnswersLineByLineUntilQuit) {
    std::istringstream in(
        "# walk to the start screen\n"
        "\n"
        "frames 301\n"
        "get root.currentFrame\n"
        "bogus\n"
        "quit\n"
        "frames 5\n"
        "get root.currentFrame\n");
    std::ostringstream out;
    // run returns no value on a normal end. Blank and comment lines give no output, and "quit"
    // answers ok and stops reading.
    EXPECT_EQ(harness_.driver.run(in, out), std::nullopt);
    EXPECT_EQ(out.str(), "ok\n301\nerror: unknown command bogus\nok\n");
    EXPECT_TRUE(harness_.driver.finished());
    // Exactly the 301 frames before quit were played; the "frames 5" after it never ran.
    EXPECT_EQ(player().ticks(), 301u);  // nothing after quit ran
}

TEST_F(HeadlessDriverTest, RunStopsAtTheEndOfTheInput) {
    // The last line is run even though no line break ends it; the end of input stops the loop
    // without finishing the session.
    std::istringstream in("frames 3\nget root.currentFrame");  // no line break after the last line
    std::ostringstream out;
    EXPECT_EQ(harness_.driver.run(in, out), std::nullopt);
    EXPECT_EQ(out.str(), "ok\n" + std::to_string(player().root()->currentFrame()) + "\n");
    EXPECT_FALSE(harness_.driver.finished());
}

// --- small movies built in code

// A plain root clip with a named sprite at (30, 40) and a named button at (100, 50), scaled twice
// across so that its middle lies at (110, 55).
std::unique_ptr<rt::MovieDef> boxAndButtonMovie() {
    // Shape 20 is the button's art, and the root timeline gets two frames.
    MovieBuilder b;
    rt::TimelineDef& root = b.root(2);
    b.sprite(10, 3);
    b.shape(20);
    b.button(21, 20);
    MovieBuilder::place(root, 1, 1, 10, "box", at(30, 40));
    rt::PlaceProps wide = at(100, 50);
    // Scales the button twice across, so with the middle at 110 it spans 100 to 120 on the stage
    // while its height is unchanged.
    wide.matrix.a = 2;
    MovieBuilder::place(root, 1, 2, 21, "go", wide);
    return b.build();
}

TEST(HeadlessDriverBuiltMovieTest, FindsNamedChildrenOfPlainClips) {
    DriverHarness harness(boxAndButtonMovie());
    // Without a game class, the root and sprite answer as plain MovieClips, and a button has no
    // numChildren path.
    harness.expectExchanges({
        {"get root", "[object MovieClip]"},
        {"get root.numChildren", "2"},
        {"get root.box", "[object MovieClip]"},
        {"get root.box.name", "box"},
        {"get root.box.x", "30"},
        {"get root.box.y", "40"},
        {"get root.box.totalFrames", "3"},
        {"get root.box.currentLabel", "null"},
        {"get root.box.isPlaying", "true"},
        {"get root.box.numChildren", "0"},
        {"get root.box.anything", "error: unknown path root.box.anything"},
        {"get root.go", "[object SimpleButton]"},
        {"get root.go.scaleX", "2"},
        {"get root.go.numChildren", "error: unknown path root.go.numChildren"},
        {"set root.box.x 7.5", "ok"},
        {"get root.box.x", "7.5"},
        {"set root.box.anything 1", "error: unknown path root.box.anything"},
        {"press box", "error: no button box on the stage"},
    });
    // Checked by hand, as this harness is not a fixture with a TearDown.
    EXPECT_TRUE(harness.scriptErrors.empty());
}

TEST(HeadlessDriverBuiltMovieTest, PressTouchesTheMiddleOfTheButtonOnTheStage) {
    DriverHarness harness(boxAndButtonMovie());
    auto* go = dynamic_cast<rt::SimpleButton*>(harness.game.player().root()->childByName("go"));
    ASSERT_NE(go, nullptr);
    // The scaled middle: x = (100 + 120) / 2 = 110, y = 55.
    ASSERT_EQ(DriverHarness::centreOf(*go), "110 55");

    int clicks = 0;
    rt::Listener listener;
    listener.key = {&clicks, &clicks};
    listener.call = [&clicks] { ++clicks; };
    // The listener is tied to the button's life token.
    listener.life = go->lifeToken();
    go->addEventListener(rt::EventType::Click, listener);

    EXPECT_EQ(harness.answer("press go"), "ok");
    EXPECT_EQ(clicks, 1);
    // A press is a full down and up at the centre, so the button ends in Over, not Up.
    EXPECT_EQ(go->state(), rt::SimpleButton::State::Over);  // the finger was let go over it
    // The same point by hand.
    EXPECT_EQ(harness.answer("tap 110 55"), "ok");
    EXPECT_EQ(clicks, 2);
    // Just beside the scaled button (twenty points wide from 100): nothing.
    EXPECT_EQ(harness.answer("tap 121 55"), "ok");
    EXPECT_EQ(clicks, 2);
}

// The main timeline's class over a bare timeline: its start-screen script reaches for a button
// that is not there, which is a script error of the game, not an answer.
std::unique_ptr<rt::MovieDef> startScreenWithoutButtons() {
    // 303 frames so that frame 301, where the class's start-screen script runs, exists.
    MovieBuilder b;
    b.root(303);
    b.rootClass("quintaro_fla.MainTimeline");
    return b.build();
}

TEST(HeadlessDriverBuiltMovieTest, ScriptErrorsGoToTheErrorStreamOneLineEach) {
    rt::SilentSoundOutput silence;
    // Built without the harness, so script errors go to playHeadless's error stream instead of a
    // collected list.
    app::Game game(startScreenWithoutButtons(), 1, silence);
    std::istringstream commands("frames 301\nget root.currentFrame\nquit\n");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(app::playHeadless(game, 1, commands, out, err), std::nullopt);

    // The missing button gives no answer text; the commands still answer normally.
    EXPECT_EQ(out.str(), "ok\n301\nok\n");
    const std::string errors = err.str();
    EXPECT_TRUE(errors.starts_with("shootout: script error in ")) << errors;
    // The one script error is written as exactly one line.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_TRUE(errors.ends_with("\n"));
}

// --- the game itself

TEST(GameTest, StartsTheMovieWithTheGameClassesAndTheSeed) {
    rt::SilentSoundOutput silence;
    app::Game game(startScreenWithoutButtons(), 42, silence);
    // The root only exists once start() has run.
    EXPECT_EQ(game.player().root(), nullptr);
    game.start();
    ASSERT_NE(game.player().root(), nullptr);
    EXPECT_EQ(game.player().root()->typeName(), "MainTimeline");
    EXPECT_EQ(game.movie().root.frameCount(), 303);

    // A generator with the same seed yields the same sequence; the player's own draw takes the
    // next value from the game's generator.
    rt::SeededRandom same(42);
    EXPECT_EQ(game.random().next(), same.next());
    EXPECT_EQ(game.player().random(), same.next());  // the player draws from the same generator
}

}  // namespace
