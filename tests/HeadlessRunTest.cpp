// The whole `shootout --headless` run: where its commands come from, and one error line with exit
// code 1 when they cannot be read or the answers cannot be written.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "app/HeadlessDriver.h"

namespace {

// What one `shootout --headless` run answered: its exit code and its two output streams.
struct HeadlessRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs with the commands of `script`, or else of `commands` (standing for standard input), into
// `out` (standing for standard output).
HeadlessRun runHeadless(std::optional<std::string> script, std::istream& commands, std::ostream& out) {
    app::CommandLine options;
    options.headless = true;
    options.script = std::move(script);
    std::ostringstream err;
    const int exitCode = app::runHeadless(options, commands, out, err);
    const auto* text = dynamic_cast<std::ostringstream*>(&out);
    return {exitCode, text ? text->str() : std::string(), err.str()};
}

HeadlessRun runHeadless(std::optional<std::string> script, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out;
    return runHeadless(std::move(script), in, out);
}

TEST(RunHeadlessTest, AScriptThatCannotBeOpenedIsOneErrorLineAndExitCodeOne) {
    const std::string script = ::testing::TempDir() + "no-such-dir/missing.script";
    const HeadlessRun run = runHeadless(script, "get root\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "shootout: cannot open the script " + script + "\n");
}

TEST(RunHeadlessTest, AScriptThatIsAFolderIsOneErrorLineAndExitCodeOne) {
    const std::string script = ::testing::TempDir() + "run-headless-folder.script";
    std::filesystem::create_directories(script);
    const HeadlessRun run = runHeadless(script, "get root\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "shootout: cannot read the script " + script + ": it is a folder\n");
    std::filesystem::remove(script);
}

// Commands from a stream that fails part way (here a folder opened as a file) are not a clean end.
TEST(RunHeadlessTest, CommandsThatCannotBeReadAreOneErrorLineAndExitCodeOne) {
    std::ifstream in(::testing::TempDir());
    ASSERT_TRUE(in.is_open());
    std::ostringstream out;
    const HeadlessRun run = runHeadless(std::nullopt, in, out);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "shootout: cannot read the commands\n");
}

// Standard output full (/dev/full) or closed (a stream with nowhere to write): every answer would be
// lost, so the run stops at the first and says so.
TEST(RunHeadlessTest, AnswersThatCannotBeWrittenAreOneErrorLineAndExitCodeOne) {
    std::ofstream full("/dev/full");
    ASSERT_TRUE(full.is_open());
    std::ostream closed(nullptr);
    const struct {
        std::ostream* out;
        std::string why;
    } cases[] = {{&full, "No space left on device"}, {&closed, "the stream is closed"}};
    for (const auto& c : cases) {
        std::istringstream in("frames 1\nget root\nframes 1\n");
        const HeadlessRun run = runHeadless(std::nullopt, in, *c.out);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "shootout: cannot write the answers: " + c.why + "\n");
    }
}

TEST(RunHeadlessTest, ReadsStandardInputWithoutAScript) {
    const HeadlessRun run = runHeadless(std::nullopt, "get root\nget root.currentFrame\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "[object MainTimeline]\n1\n");
    EXPECT_EQ(run.err, "");
}

TEST(RunHeadlessTest, ReadsTheScriptInsteadOfStandardInput) {
    const std::string script = ::testing::TempDir() + "run-headless-test.script";
    std::ofstream(script) << "# from the file\nframes 2\ntimers\n";
    const HeadlessRun run = runHeadless(script, "get root\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "ok\n0\n");
    EXPECT_EQ(run.err, "");
    std::remove(script.c_str());
}

}  // namespace
