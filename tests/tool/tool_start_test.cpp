// How the tool meets the system and the person who runs it: the arguments
// as typed, the drive's root, quiet error boxes, the key wait only where
// someone can answer, and messages written through the platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorva/platform/process_context.h"
#include "quorva/platform/system_calls.h"
#include "support/scoped_system_calls.h"
#include "support/temp_dir.h"
#include "tool/free_space_tool.h"
#include "tool/key_wait.h"
#include "tool/messages.h"
#include "tool/tool_run.h"

namespace quorva::tool {
namespace {

using testing::ToolRun;

// What the tool asked of the seam during one run.
struct Seen {
    int quietErrorBoxes = 0;
    int keyWaits = 0;
    int directoriesOpened = 0;
    std::vector<std::string> freeSpaceQueries;
    std::string messages;
    // The one field that is an input: a test sets it, and the seam hands it to the tool.
    platform::KeyWaitAudience audience;
};
// Global because the lambdas put into the call table capture nothing and can reach only static
// state.
Seen seen;

bool StderrIsConsole(std::FILE* stream) { return stream == stderr; }
bool NothingIsConsole(std::FILE*) { return false; }
uint64_t StandingClock() { return 5000; }

class RecordingSeam {
public:
    // Starts every test from empty records, then replaces the calls. The tests change seen after
    // this, since anything set earlier would be lost here.
    RecordingSeam() {
        seen = Seen();
        calls_->quietErrorBoxes = [] { ++seen.quietErrorBoxes; };
        calls_->waitForKey = [] { ++seen.keyWaits; };
        calls_->keyWaitAudienceOf = [](platform::KeyWaitAudience* audience) { *audience = seen.audience; };
        // Reports 3 MB free on every drive but Q, which fails. The amount is filled in for Q too,
        // so an expected 0.00 MB shows that the tool goes by the result and not by the number.
        calls_->diskFreeBytes = [](const char* directory, uint64_t* available) -> platform::OsResult {
            seen.freeSpaceQueries.push_back(directory);
            *available = uint64_t{3} * 1048576;
            return directory[0] != 'Q' ? platform::OsCode::OK : platform::OsCode::GONE;
        };
        // The real call is kept before the entry is replaced. In the other order the lambda would
        // find itself here and recurse without end.
        realOpenDirectory_ = calls_->openDirectory;
        calls_->openDirectory = [](const char* path, platform::DirectoryHandle* opened) -> platform::OsResult {
            ++seen.directoriesOpened;
            return realOpenDirectory_(path, opened);
        };
    }
    // Lets a test replace further calls on top of the recorded ones.
    testing::ScopedSystemCalls& Calls() { return calls_; }

private:
    testing::ScopedSystemCalls calls_;
    static platform::OsResult (*realOpenDirectory_)(const char*, platform::DirectoryHandle*);
};
platform::OsResult (*RecordingSeam::realOpenDirectory_)(const char*, platform::DirectoryHandle*) = nullptr;

// Runs the tool on arguments as the platform would have read them.
ToolRun RunWith(const std::vector<std::string>& texts, const std::vector<bool>& exact) {
    // texts and exact run in parallel: entry i of exact tells whether text i survived the
    // conversion unchanged. The program name takes index 0 in both, so callers must pass two lists
    // of equal length.
    platform::ProgramArguments arguments;
    arguments.texts.push_back("quorva");
    arguments.exact.push_back(true);
    arguments.texts.insert(arguments.texts.end(), texts.begin(), texts.end());
    arguments.exact.insert(arguments.exact.end(), exact.begin(), exact.end());
    ToolRun run;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    run.code = RunFreeSpaceTool(arguments);
    (void)std::fflush(stdout);
    (void)std::fflush(stderr);
    run.err = ::testing::internal::GetCapturedStderr();
    run.out = ::testing::internal::GetCapturedStdout();
    return run;
}

TEST(ToolStart, RefusesAPathTheCodePageCouldNotCarryAndMeasuresNothing) {
    RecordingSeam seam;
    // "S:\b?g": what is left of a path whose letter the code page lacks.
    const ToolRun refused = RunWith({"R:", "/P=S:\\b?g", "/X"}, {true, false, true});
    EXPECT_EQ(refused.out, "") << "no verdict on a path that was not measured";
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, CONTENT_PATH_NOT_EXACT);
    EXPECT_EQ(seen.directoriesOpened, 0) << "another folder was walked";

    testing::TempDir tree;
    tree.AddFile("a.bin", 10);
    // The false belongs to the first /P=, the second one is exact. The last /P= decides, so the
    // inexact text no longer matters.
    const ToolRun replaced = RunWith({"R:", "/P=S:\\b?g", "/P=" + tree.Path(), "/X"}, {true, false, true, true});
    EXPECT_EQ(replaced.out, "Freie Speichergroesse: 3.00 MB ... Pfad passt auf das Laufwerk\n")
        << "a later exact /P= replaces the refused one";
    EXPECT_EQ(replaced.code, 0);
    EXPECT_EQ(replaced.err, "");

    // Other arguments carry no path: the drive is the first character
    // whatever follows, an option is read by its prefix.
    const ToolRun report = RunWith({"R:\\?", "/X?"}, {false, false});
    EXPECT_EQ(report.out, "Freie Speichergroesse: 3.00 MB\n");
    // 3 is the code of a run that only reports the free space, without a path to check; with a
    // path it is 0 for fits and 1 for does not fit.
    EXPECT_EQ(report.code, 3);
    EXPECT_EQ(seen.keyWaits, 0);
}

TEST(ToolStart, AsksForTheFreeSpaceAtTheDrivesRoot) {
    RecordingSeam seam;
    for (const char* drive : {"S:", "s", "S:\\Daten", "c:"}) {
        seen.freeSpaceQueries.clear();
        const ToolRun run = testing::RunTool({drive, "/X"});
        // Only the first character counts and its case is kept: "S:\Daten" asks for "S:\", and "s"
        // asks for "s:\".
        const std::string root = std::string(1, drive[0]) + ":\\";
        EXPECT_EQ(seen.freeSpaceQueries, std::vector<std::string>{root}) << drive;
        EXPECT_EQ(run.code, 3) << drive;
    }
}

TEST(ToolStart, AsksForFailuresInsteadOfErrorBoxesBeforeAnythingElse) {
    RecordingSeam seam;
    // A report, the help, the version and a drive that fails: each way through the tool must make
    // the call exactly once.
    const std::vector<std::vector<std::string>> runs = {{"C:", "/X"}, {"/?"}, {"--version"}, {"Q:", "/X"}};
    for (const auto& arguments : runs) {
        seen.quietErrorBoxes = 0;
        testing::RunTool(arguments);
        EXPECT_EQ(seen.quietErrorBoxes, 1) << arguments[0];
    }
}

TEST(ToolStart, WaitsForAKeyOnlyWhereSomeoneCanAnswer) {
    RecordingSeam seam;
    const struct {
        bool desktopVisible;
        bool startedHidden;
        bool consoleHasWindow;
        bool consoleWindowHidden;
        bool someoneCanAnswer;
    } audiences[] = {
        {true, false, true, false, true},
        {false, false, true, false, false},  // scheduled task, service
        {true, true, true, false, false},  // started with its window hidden
        {false, true, true, false, false},
        {true, false, false, false, false},  // a console without a window (CREATE_NO_WINDOW)
        {true, false, true, true, false},  // called by a batch file started hidden
    };
    // One seam serves all rows, so the audience is overwritten field by field and the wait counter
    // is cleared before each run.
    for (const auto& a : audiences) {
        seen.audience.desktopVisible = a.desktopVisible;
        seen.audience.startedHidden = a.startedHidden;
        seen.audience.consoleHasWindow = a.consoleHasWindow;
        seen.audience.consoleWindowHidden = a.consoleWindowHidden;
        EXPECT_EQ(SomeoneCanAnswer(seen.audience), a.someoneCanAnswer);
        const struct {
            std::vector<std::string> arguments;
            bool waitAsked;
        } runs[] = {{{"C:"}, true}, {{}, true}, {{"C:", "/X"}, false}, {{"/?"}, false}};
        for (const auto& r : runs) {
            seen.keyWaits = 0;
            const ToolRun run = testing::RunTool(r.arguments);
            EXPECT_EQ(seen.keyWaits, r.waitAsked && a.someoneCanAnswer ? 1 : 0)
                << (r.arguments.empty() ? "(none)" : r.arguments[0]) << " visible " << a.desktopVisible << " hidden "
                << a.startedHidden;
            // The condition groups as (no arguments or "/?") ? 0 : 3, so both ways to the help
            // text end with 0.
            EXPECT_EQ(run.code, r.arguments.empty() || r.arguments[0] == "/?" ? 0 : 3);
        }
    }
}

TEST(ToolStart, WritesEveryMessageThroughThePlatformAndStdoutAsItWas) {
    RecordingSeam seam;
    // With the writer replaced, messages land in seen.messages and stderr must stay empty. A
    // message written past the platform would show up in run.err.
    seam.Calls()->writeMessage = [](const char* text) { seen.messages += text; };
    const ToolRun run = testing::RunTool({"Q:", "/X"});
    EXPECT_EQ(run.out, "Freie Speichergroesse: 0.00 MB\n");
    EXPECT_EQ(run.err, "");
    // Where drive letters are the tool's own, the message names the variable
    // that maps one; elsewhere the drive is not there.
    std::string variable;
    bool mapped = false;
    // True where the platform maps drive letters through variables; the test asks the real call so
    // that one source covers both wordings.
    if (platform::Os().driveMappingOf('Q', &variable, &mapped)) {
        EXPECT_EQ(seen.messages,
                  "Fehler: Laufwerk Q: ist keinem Verzeichnis zugeordnet (Umgebungsvariable "
                  "QUORVA_DRIVE_Q), freie Speichergroesse 0.00 MB.\n");
    } else {
        // rfind with position 0 finds the text only at the very start, so the check is for a
        // prefix and leaves the rest of the message open.
        EXPECT_EQ(seen.messages.rfind("Fehler: Laufwerk Q: ist nicht vorhanden oder nicht bereit", 0), 0u)
            << seen.messages;
    }
}

// A missing path or a file holds nothing and fits as before; a person at a
// console is told, a log is not.
TEST(ToolStart, NotesAPathThatHoldsNothingOnAConsoleOnly) {
    testing::TempDir tree;
    tree.AddFile("datei.txt", uint64_t{5} * 1048576);
    tree.AddDirectory("leer");
    const struct {
        std::string path;
        const char* note;  // "" for none
    } cases[] = {
        {tree / "fehlt", "Hinweis: Der Pfad %s existiert nicht oder ist nicht erreichbar, gezaehlt wurde nichts.\n"},
        {tree / "fehlt/tiefer",
         "Hinweis: Der Pfad %s existiert nicht oder ist nicht erreichbar, gezaehlt wurde nichts.\n"},
        {tree / "datei.txt", "Hinweis: Der Pfad %s ist eine Datei und kein Verzeichnis, gezaehlt wurde nichts.\n"},
        {tree / "leer", ""},
        {tree.Path(), ""},
    };
    // A new seam for each round, with the same tree and cases, so only the answer to isConsole
    // differs.
    for (const bool console : {true, false}) {
        RecordingSeam seam;
        seam.Calls()->isConsole = console ? StderrIsConsole : NothingIsConsole;
        // The clock stands at 5000, so every measured interval is 0 and the expected stderr does
        // not depend on how long the walk takes.
        seam.Calls()->monotonicMilliseconds = StandingClock;
        for (const auto& c : cases) {
            const ToolRun run = testing::RunTool({"R:", "/P=" + c.path, "/X"});
            // Only the whole tree holds data: its 5 MB file exceeds the 3 MB free. The file named
            // directly counts as nothing and fits.
            const bool fits = c.path != tree.Path();
            EXPECT_EQ(run.code, fits ? 0 : 1) << c.path;
            std::string note = c.note;
            // The note holds %s where the path belongs, and the path is expected exactly as it was
            // typed.
            if (!note.empty()) note.replace(note.find("%s"), 2, c.path);
            EXPECT_EQ(run.err, console ? note : "") << c.path;
        }
    }
}

}  // namespace
}  // namespace quorva::tool
