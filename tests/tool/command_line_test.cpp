/*
 * Pins down how arguments become a CommandLine: the first gives the drive by its first character
 * unless it is a help or version word, and later ones are options known by their prefix in either
 * case. Each test runs a table or a few lines through ParseCommandLine and compares the fields.
 * Parse goes in by argc and argv; the test on inexact arguments fills a ProgramArguments, the form
 * that says which texts arrived exact.
 */
#include "tool/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorva/platform/platform_facts.h"

namespace quorva::tool {
namespace {

// argv points into the caller's strings, which may be temporaries gone after the call; tests read
// contentPath later, so the result has to own its text.
CommandLine Parse(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv{"quorva"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(ParseCommandLine, ReadsTheDriveAndThePrefixOptions) {
    const struct {
        std::vector<std::string> arguments;
        // Tells an empty first argument (true, letter 0) from no argument at all (false).
        bool hasDrive;
        char driveLetter;
        // The last /P= counts, even an empty one: "/P=a" then "/P=" gives "".
        const char* contentPath;
        // Turned off by a later argument that begins with /X, so "/Xtra" does it too; "/X" placed
        // first is the drive '/' and leaves it on.
        bool waitForKey;
    } cases[] = {
        {{}, false, 0, "", true},
        {{"C"}, true, 'C', "", true},
        {{"c:\\"}, true, 'c', "", true},
        {{"Cxyz", "/x"}, true, 'C', "", false},
        {{"C", "/Xtra"}, true, 'C', "", false},
        {{"/X", "C"}, true, '/', "", true},
        {{"c:", "/P="}, true, 'c', "", true},
        {{"D:", "/p=d:\\Daten", "/X"}, true, 'D', "d:\\Daten", false},
        {{"D:", "/P=a", "/P=b"}, true, 'D', "b", true},
        {{"D:", "/P=a", "/P="}, true, 'D', "", true},
        {{"D:", "/Q", "/", "", "X"}, true, 'D', "", true},
        {{"", "/X"}, true, 0, "", false},
    };
    for (const auto& c : cases) {
        const CommandLine line = Parse(c.arguments);
        const std::string label = c.arguments.empty() ? "(none)" : c.arguments[0];
        EXPECT_EQ(line.hasDrive, c.hasDrive) << label;
        EXPECT_EQ(line.driveLetter, c.driveLetter) << label;
        EXPECT_EQ(line.contentPath, c.contentPath) << label;
        EXPECT_EQ(line.waitForKey, c.waitForKey) << label;
        EXPECT_FALSE(line.contentPathTooLong) << label;
    }
}

// The whole word must match: "/?x" and "--versions" fall through to the drives '/' and '-'. In
// second place "/?" changes nothing, and options after a help word do not take it back.
TEST(ParseCommandLine, TakesHelpAndVersionOnlyAsTheWholeFirstArgument) {
    const struct {
        std::vector<std::string> arguments;
        bool showHelp;
        bool showVersion;
        char driveLetter;  // 0: no report run
    } cases[] = {
        {{"/?"}, true, false, 0},
        {{"-?"}, true, false, 0},
        {{"/h"}, true, false, 0},
        {{"/H"}, true, false, 0},
        {{"-h"}, true, false, 0},
        {{"-H", "/X"}, true, false, 0},
        {{"--help"}, true, false, 0},
        {{"--HELP"}, true, false, 0},
        {{"--Help", "/P=C:\\"}, true, false, 0},
        {{"--version"}, false, true, 0},
        {{"--VERSION", "/X"}, false, true, 0},
        // Anything else keeps its meaning: the first character is the drive.
        {{"/help"}, false, false, '/'},
        {{"/?x"}, false, false, '/'},
        {{"-"}, false, false, '-'},
        {{"--versions"}, false, false, '-'},
        {{"h"}, false, false, 'h'},
        {{"C:", "/?"}, false, false, 'C'},
        {{"C:", "--version"}, false, false, 'C'},
    };
    for (const auto& c : cases) {
        const CommandLine line = Parse(c.arguments);
        EXPECT_EQ(line.showHelp, c.showHelp) << c.arguments[0];
        EXPECT_EQ(line.showVersion, c.showVersion) << c.arguments[0];
        // Letter 0 can stand for no drive here, as no case in this table has an empty first
        // argument.
        EXPECT_EQ(line.hasDrive, c.driveLetter != 0) << c.arguments[0];
        EXPECT_EQ(line.driveLetter, c.driveLetter) << c.arguments[0];
    }
}

TEST(ParseCommandLine, CountsAllocationWithSlashC) {
    EXPECT_FALSE(Parse({"C:", "/P=D:\\"}).countAllocation);
    EXPECT_TRUE(Parse({"C:", "/P=D:\\", "/C"}).countAllocation);
    EXPECT_TRUE(Parse({"C:", "/c", "/P=D:\\", "/X"}).countAllocation);
    EXPECT_FALSE(Parse({"/C", "/P=D:\\"}).countAllocation) << "an option placed first is the drive";
}

TEST(ParseCommandLine, StrictWithSlashS) {
    EXPECT_FALSE(Parse({"D:", "/P=x"}).strict);
    // "/Streng" shows that the prefix is enough. The option stands between /P= and /X so that the
    // checks below also show both neighbours still being read.
    for (const char* option : {"/S", "/s", "/Streng"}) {
        const CommandLine line = Parse({"D:", "/P=x", option, "/X"});
        EXPECT_TRUE(line.strict) << option;
        EXPECT_FALSE(line.waitForKey) << option;
        EXPECT_EQ(line.contentPath, "x") << option;
    }
    // An option placed first is the drive.
    EXPECT_FALSE(Parse({"/S", "D:"}).strict);
}

TEST(ParseCommandLine, RefusesAContentPathBeyondTheLibrarysLimit) {
    // The longest path still taken; with one more 'p' it is refused whole, leaving contentPath
    // empty instead of cut short.
    const std::string fitting(MAX_CONTENT_PATH_LENGTH, 'p');
    EXPECT_EQ(Parse({"C", "/P=" + fitting}).contentPath, fitting);
    const CommandLine refused = Parse({"C", "/P=" + fitting + "p"});
    EXPECT_TRUE(refused.contentPathTooLong);
    EXPECT_EQ(refused.contentPath, "");
    EXPECT_FALSE(Parse({"C", "/P=" + fitting + "p", "/P=kurz"}).contentPathTooLong)
        << "a later /P= replaces the refused one";
}

// A batch file writes "/P=%ZIEL%\" /X; the command line reads the \" as a
// quote inside the argument. No Windows path holds a quote: the path ends
// there and the rest is read as the options it holds. On POSIX a quote is
// a character of the name like any other.
TEST(ParseCommandLine, AQuoteEndsTheContentPathWhereNoPathHoldsOne) {
    // Chooses the expectations by the platform's own rule on quotes, so that one table serves
    // both.
    const bool windows = !platform::QuoteCanBeInPath();
    const struct {
        std::vector<std::string> arguments;
        const char* windowsPath;
        // False where /X follows the quote inside the same argument: S:\a, quote, tab, /c, two
        // blanks, /x gives the path S:\a, counts allocation and does not wait.
        bool windowsWaits;
        bool windowsCounts;
        // Set when the quote comes first and no later /P= gives a path: S:\d in the next argument
        // clears it.
        bool windowsMissing;
    } cases[] = {
        {{"Q:", "/P=S:\\daten\" /X"}, "S:\\daten", false, false, false},
        {{"Q:", "/P=S:\" /X"}, "S:", false, false, false},
        {{"Q:", "/P=S:\\daten\""}, "S:\\daten", true, false, false},
        {{"Q:", "/P=S:\\a\"\t/c  /x"}, "S:\\a", false, true, false},
        {{"Q:", "/P=S:\\a\" /P=S:\\b"}, "S:\\b", true, false, false},
        {{"Q:", "/P=S:\\a\" anders /Y"}, "S:\\a", true, false, false},
        {{"Q:", "/P=S:\\a\" /X", "/P=S:\\c"}, "S:\\c", false, false, false},
        // Nothing before the quote names nothing to measure.
        {{"Q:", "/P=\" /X"}, "", false, false, true},
        {{"Q:", "/P=\" /X", "/P=S:\\d"}, "S:\\d", false, false, false},
    };
    for (const auto& c : cases) {
        const CommandLine line = Parse(c.arguments);
        const std::string label = c.arguments[1];
        if (windows) {
            EXPECT_EQ(line.contentPath, c.windowsPath) << label;
            EXPECT_EQ(line.waitForKey, c.windowsWaits) << label;
            EXPECT_EQ(line.countAllocation, c.windowsCounts) << label;
            EXPECT_EQ(line.contentPathMissingBeforeQuote, c.windowsMissing) << label;
        } else if (c.arguments.size() == 2) {
            // Here the quote is part of the path, so everything after the 3 characters "/P=" is
            // expected, a " /X" included, and the wait stays on. Cases with a third argument are
            // left out, since its /P= would replace this path.
            EXPECT_EQ(line.contentPath, label.substr(3)) << label;
            EXPECT_TRUE(line.waitForKey) << label;
            EXPECT_FALSE(line.contentPathMissingBeforeQuote) << label;
        }
    }
}

TEST(ParseCommandLine, RefusesAContentPathThatDidNotArriveExact) {
    const struct {
        std::vector<std::string> texts;
        // One flag per text, program name included. A shorter list leaves the rest not exact: two
        // flags for three texts refuse "/P=a".
        std::vector<bool> exact;
        const char* contentPath;
        // Follows the last /P=: an exact one after S:\b?g clears it, an inexact one after S:\big
        // sets it and empties the path.
        bool notExact;
        char driveLetter;
        bool waitForKey;
    } cases[] = {
        {{"quorva", "S:", "/P=S:\\b?g"}, {true, true, false}, "", true, 'S', true},
        {{"quorva", "S:", "/P=S:\\b?g", "/P=S:\\big"}, {true, true, false, true}, "S:\\big", false, 'S', true},
        {{"quorva", "S:", "/P=S:\\big", "/P=S:\\?"}, {true, true, true, false}, "", true, 'S', true},
        // Only the /P= path must be exact: the drive is the first character,
        // options are read by their prefix.
        {{"quorva", "S?", "/X?", "/P=a"}, {true, false, false, true}, "a", false, 'S', false},
        {{"quorva", "?:", "/P=a"}, {true, false, true}, "a", false, '?', true},
        // An argument nobody said was exact is not taken as a path.
        {{"quorva", "S:", "/P=a"}, {true, true}, "", true, 'S', true},
    };
    for (const auto& c : cases) {
        platform::ProgramArguments arguments;
        arguments.texts = c.texts;
        arguments.exact = c.exact;
        const CommandLine line = ParseCommandLine(arguments);
        const std::string label = c.texts.back();
        EXPECT_EQ(line.contentPath, c.contentPath) << label;
        EXPECT_EQ(line.contentPathNotExact, c.notExact) << label;
        EXPECT_FALSE(line.contentPathTooLong) << label;
        EXPECT_EQ(line.driveLetter, c.driveLetter) << label;
        EXPECT_EQ(line.waitForKey, c.waitForKey) << label;
    }
}

}  // namespace
}  // namespace quorva::tool
