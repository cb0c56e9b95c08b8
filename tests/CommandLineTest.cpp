/*
 * Checks the command-line parser and its reporter. Tables pair argument lists with the exact
 * options they must yield or the exact error message they must raise. Further tests check what
 * reportCommandLine writes to standard output and error, and which exit code it returns for help,
 * an error and good options. A last test checks that the usage text names every option.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/CommandLine.h"

namespace {

using app::CommandLine;
using app::CommandLineError;
using app::parseCommandLine;

// The defaults here (seed 1, no script, no scale) are what the table expects when those flags are
// absent.
CommandLine headless(std::uint64_t seed = 1, std::optional<std::string> script = std::nullopt,
                     std::optional<double> scale = std::nullopt) {
    CommandLine options;
    options.headless = true;
    options.seed = seed;
    options.script = std::move(script);
    options.scale = scale;
    return options;
}

// Windowed rows differ from a default CommandLine only in the scale.
CommandLine windowed(std::optional<double> scale = std::nullopt) {
    CommandLine options;
    options.scale = scale;
    return options;
}

// Takes its argument by value so it can wrap either builder, as in uncached(headless(1,
// "walk.script")).
CommandLine uncached(CommandLine options) {
    options.noCache = true;
    return options;
}

CommandLine help() {
    CommandLine options;
    options.help = true;
    return options;
}

struct Accepted {
    std::vector<std::string> arguments;
    CommandLine expected;
};

// Each row is compared whole with operator==, so any field the parser sets wrongly fails that row.
// Option order is free, since --seed may come before --headless, and the largest 64-bit seed is
// accepted.
TEST(CommandLineTest, AcceptsEveryGoodCombination) {
    const std::vector<Accepted> table = {
        {{}, windowed()},
        {{"--scale", "2"}, windowed(2)},
        {{"--scale", "1.5"}, windowed(1.5)},
        {{"--scale", "16"}, windowed(16)},
        {{"--headless"}, headless()},
        {{"--headless", "--seed", "42"}, headless(42)},
        {{"--seed", "0", "--headless"}, headless(0)},
        {{"--headless", "--seed", "18446744073709551615"}, headless(18446744073709551615ull)},
        {{"--headless", "--script", "walk.script"}, headless(1, "walk.script")},
        {{"--script", "a b.script", "--headless", "--seed", "7", "--scale", "3"},
         headless(7, "a b.script", 3)},
        {{"--no-cache"}, uncached(windowed())},
        {{"--scale", "2", "--no-cache"}, uncached(windowed(2))},
        {{"--headless", "--no-cache", "--script", "walk.script"}, uncached(headless(1, "walk.script"))},
        {{"--help"}, help()},
    };
    for (const Accepted& row : table) {
        // Labels each failure with the row's arguments, since all rows share one test.
        SCOPED_TRACE(::testing::PrintToString(row.arguments));
        app::ParsedCommandLine parsed = parseCommandLine(row.arguments);
        // The message is streamed only when the row was refused, showing why a good row failed.
        ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed))
            << std::get<CommandLineError>(parsed).message;
        EXPECT_EQ(std::get<CommandLine>(parsed), row.expected);
    }
}

// --help turns help on even beside --script without --headless, which on its own is refused; an
// unknown option still wins over --help, as the refusal table shows.
TEST(CommandLineTest, HelpWinsOverTheOtherOptions) {
    app::ParsedCommandLine parsed = parseCommandLine({"--script", "x", "--help"});
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
    EXPECT_TRUE(std::get<CommandLine>(parsed).help);
}

struct Refused {
    std::vector<std::string> arguments;
    std::string message;
};

// An argument starting with -- is never taken as a value, so --script --seed reports a missing
// value. Seeds one past the 64-bit maximum, and scales outside (0, 16] or with trailing text, are
// refused with the text quoted as given.
TEST(CommandLineTest, RefusesBadArgumentsNamingTheProblem) {
    const std::vector<Refused> table = {
        {{"--fullscreen"}, "unknown option --fullscreen"},
        {{"-h"}, "unknown option -h"},
        {{"--help", "--nope"}, "unknown option --nope"},
        {{"play"}, "unexpected argument 'play'"},
        {{"--headless", "--seed"}, "--seed needs a value"},
        {{"--headless", "--script"}, "--script needs a value"},
        {{"--headless", "--script", "--seed", "3"}, "--script needs a value"},
        {{"--scale"}, "--scale needs a value"},
        {{"--headless", "--seed", "-1"}, "--seed needs a whole number from 0 up, not '-1'"},
        {{"--headless", "--seed", "1.5"}, "--seed needs a whole number from 0 up, not '1.5'"},
        {{"--headless", "--seed", "abc"}, "--seed needs a whole number from 0 up, not 'abc'"},
        {{"--headless", "--seed", "18446744073709551616"},
         "--seed needs a whole number from 0 up, not '18446744073709551616'"},
        {{"--scale", "0"}, "--scale needs a number above 0 and at most 16, not '0'"},
        {{"--scale", "-2"}, "--scale needs a number above 0 and at most 16, not '-2'"},
        {{"--scale", "17"}, "--scale needs a number above 0 and at most 16, not '17'"},
        {{"--scale", "inf"}, "--scale needs a number above 0 and at most 16, not 'inf'"},
        {{"--scale", "nan"}, "--scale needs a number above 0 and at most 16, not 'nan'"},
        {{"--scale", "2x"}, "--scale needs a number above 0 and at most 16, not '2x'"},
        {{"--headless", "--script", ""}, "--script needs a file name"},
        {{"--headless", "--headless"}, "--headless is given twice"},
        {{"--headless", "--seed", "1", "--seed", "2"}, "--seed is given twice"},
        {{"--headless", "--script", "a", "--script", "b"}, "--script is given twice"},
        {{"--scale", "1", "--scale", "2"}, "--scale is given twice"},
        {{"--no-cache", "--no-cache"}, "--no-cache is given twice"},
        {{"--script", "walk.script"}, "--script works only with --headless"},
        {{"--seed", "4"}, "--seed works only with --headless"},
    };
    for (const Refused& row : table) {
        SCOPED_TRACE(::testing::PrintToString(row.arguments));
        app::ParsedCommandLine parsed = parseCommandLine(row.arguments);
        ASSERT_TRUE(std::holds_alternative<CommandLineError>(parsed));
        EXPECT_EQ(std::get<CommandLineError>(parsed).message, row.message);
    }
}

// Help ends the run: the usage goes to standard output alone, and 0 is the exit code.
TEST(CommandLineTest, HelpGoesToStandardOutputWithExitCodeZero) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(app::reportCommandLine(parseCommandLine({"--help"}), out, err), 0);
    EXPECT_EQ(out.str(), app::usage());
    EXPECT_EQ(err.str(), "");
}

// An error is one line, prefixed with the program's name, then the usage, all on standard error,
// with exit code 2.
TEST(CommandLineTest, AnErrorIsOneLineAndTheUsageOnStandardErrorWithExitCodeTwo) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(app::reportCommandLine(parseCommandLine({"--loud"}), out, err), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "shootout: unknown option --loud\n" + app::usage());
}

TEST(CommandLineTest, GoodOptionsLetTheProgramGoOnSilently) {
    std::ostringstream out;
    std::ostringstream err;
    // nullopt instead of an exit code tells the caller to go on running, and nothing is printed.
    EXPECT_EQ(app::reportCommandLine(parseCommandLine({"--headless"}), out, err), std::nullopt);
    EXPECT_EQ(out.str() + err.str(), "");
}

// Each option is looked for together with its value placeholder as the usage shows it, and the
// text must end in a newline so it can be printed as is.
TEST(CommandLineTest, UsageNamesEveryOption) {
    const std::string text = app::usage();
    for (const char* option : {"--headless", "--script FILE", "--seed N", "--scale S", "--no-cache", "--help"})
        EXPECT_NE(text.find(option), std::string::npos) << option;
    EXPECT_EQ(text.back(), '\n');
}

}  // namespace
