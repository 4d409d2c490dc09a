// /S: a fit check that could not be made in full ends with exit code 2 and
// says why on stderr, also when that is a log; stdout stays as ever, and
// without /P= nothing changes. Messages show a name's controls as text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "quorva/platform/system_calls.h"
#include "quorva/platform/text_encoding.h"
#include "support/scoped_system_calls.h"
#include "support/temp_dir.h"
#include "tool/tool_run.h"

namespace quorva::tool {
namespace {

using testing::RunTool;
using testing::ToolRun;

const char* const FITS = "Freie Speichergroesse: 1.00 MB ... Pfad passt auf das Laufwerk\n";

// 1 MiB free on every drive but those whose root begins with a letter set
// to fail; optionally every subdirectory refused, or every directory the
// same one again below a mount (a loop).
struct Stand {
    char failingLetter = 0;
    bool refuseSubdirectories = false;
    bool everyDirectoryALoop = false;
};
Stand stand;

class DrivesThroughTheSeam {
public:
    explicit DrivesThroughTheSeam(const Stand& wanted) {
        stand = wanted;
        calls_->diskFreeBytes = [](const char* root, uint64_t* available) -> platform::OsResult {
            if (stand.failingLetter != 0 && root[0] == stand.failingLetter) return platform::OsCode::GONE;
            *available = 1 << 20;
            return platform::OsCode::OK;
        };
        if (stand.refuseSubdirectories) {
            calls_->openChildDirectory = [](platform::DirectoryHandle, platform::NameToken,
                                            platform::DirectoryHandle* opened) -> platform::OsResult {
                *opened = platform::NO_DIRECTORY;
                return platform::OsCode::REFUSED;
            };
        }
        if (stand.everyDirectoryALoop) {
            calls_->directoryStatus = [](platform::DirectoryHandle directory,
                                         platform::EntryStatus* status) -> platform::OsResult {
                const platform::OsResult code = platform::RealSystemCalls().directoryStatus(directory, status);
                status->identity = 4711;
                return code;
            };
            calls_->readDirectoryBatch = [](platform::DirectoryHandle directory, platform::DirectoryBatch* batch) {
                const platform::OsResult code = platform::RealSystemCalls().readDirectoryBatch(directory, batch);
                batch->identityRead = false;
                return code;
            };
            calls_->mountBorder = [](platform::DirectoryHandle, bool* mountRoot) -> platform::OsResult {
                *mountRoot = true;
                return platform::OsCode::OK;
            };
        }
    }

private:
    testing::ScopedSystemCalls calls_;
};

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(StrictMode, WhatCouldNotBeCheckedEndsWithTwoAndItsMessage) {
    testing::TempDir tree;
    tree.AddFile("a.bin", 10);
    tree.AddFile("unten/b.bin", 20);
    const std::string missing = tree / "fehlt";
    const std::string file = tree / "a.bin";
    const struct {
        const char* name;
        Stand stand;
        std::vector<std::string> arguments;
        const char* out;
        const char* message;
    } cases[] = {
        {"a missing path", {}, {"R:", "/P=" + missing}, FITS, "Hinweis: Der Pfad "},
        {"a file", {}, {"R:", "/P=" + file}, FITS, " ist eine Datei und kein Verzeichnis"},
        {"the drive",
         {'R'},
         {"R:", "/P=" + tree.Path()},
         "Freie Speichergroesse: 0.00 MB ... Pfad passt nicht auf das Laufwerk\n",
         "Fehler: Laufwerk R: "},
        {"the path's drive", {'Q'}, {"R:", "/P=Q:\\daten"}, FITS, "Das Laufwerk Q: des Pfades Q:\\daten ist "},
        {"unreadable content", {0, true}, {"R:", "/P=" + tree.Path()}, FITS, "kann nicht gelesen werden"},
        {"a loop", {0, false, true}, {"R:", "/P=" + tree.Path()}, FITS, "(Schleife)"},
    };
    for (const auto& c : cases) {
        DrivesThroughTheSeam drives(c.stand);
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back("/X");
        const ToolRun plain = RunTool(arguments);
        arguments.push_back("/S");
        const ToolRun strict = RunTool(arguments);
        EXPECT_EQ(strict.code, 2) << c.name;
        EXPECT_EQ(strict.out, plain.out) << c.name;
        EXPECT_EQ(strict.out, c.out) << c.name;
        EXPECT_TRUE(Holds(strict.err, c.message)) << c.name << ": " << strict.err;
        // Without /S the verdict's code, and a log without the notes for a person.
        EXPECT_EQ(plain.code, std::strcmp(c.out, FITS) == 0 ? 0 : 1) << c.name;
    }
}

TEST(StrictMode, AWholeCheckAndTheFreeSpaceReportStayAsTheyWere) {
    testing::TempDir tree;
    tree.AddFile("a.bin", 10);
    DrivesThroughTheSeam drives({});
    for (const char* option : {"/X", "/S"}) {
        const ToolRun run = RunTool({"R:", "/P=" + tree.Path(), "/X", option});
        EXPECT_EQ(run.out, FITS) << option;
        EXPECT_EQ(run.code, 0) << option;
        EXPECT_EQ(run.err, "") << option;
        // Without /P= the exit code is the free space, never 2.
        const ToolRun report = RunTool({"R:", "/X", option});
        EXPECT_EQ(report.out, "Freie Speichergroesse: 1.00 MB\n") << option;
        EXPECT_EQ(report.code, 1) << option;
    }
    DrivesThroughTheSeam unmapped({'R'});
    const ToolRun report = RunTool({"R:", "/X", "/S"});
    EXPECT_EQ(report.out, "Freie Speichergroesse: 0.00 MB\n");
    EXPECT_EQ(report.code, 0);
}

// An unreadable folder's name that would set the window title, clear the
// screen and print a forged verdict reaches stderr as visible text.
TEST(ShownNames, AFolderNamesControlsAreShownNotObeyed) {
    std::vector<std::pair<std::string, std::string>> names = {
        {"zu\xE2\x80\xAEtxt.exe", "zu\\xE2\\x80\\xAEtxt.exe"},
        {"zu\xC2\x9B"
         "2J",
         "zu\\xC2\\x9B2J"},
    };
#if !defined(_WIN32)
    // Windows names hold no C0 controls.
    names.push_back({"zu\x1B]0;T\x07\x1B[2J\rFreie Speichergroesse: 9.00 MB ... Pfad passt\n",
                     "zu\\x1B]0;T\\x07\\x1B[2J\\x0DFreie Speichergroesse: 9.00 MB ... Pfad passt\\x0A"});
#endif
    for (const auto& name : names) {
        // A code page without these characters names the folder by a
        // stand-in ("?"); the tool's exe carries them (its UTF-8 manifest,
        // e2e case strict).
        const bool ascii = name.first.find_first_of("\x80\xC2\xE2") == std::string::npos;
        platform::TextEncoding encoding;
        platform::Os().textEncodingOf(&encoding);
        if (!ascii && !encoding.utf8) continue;
        testing::TempDir tree;
        tree.AddFile(name.first + "/b.bin", 20);
        DrivesThroughTheSeam refusing({0, true});
        const ToolRun run = RunTool({"R:", "/P=" + tree.Path(), "/X"});
        EXPECT_EQ(run.out, FITS) << name.second;
        EXPECT_TRUE(Holds(run.err, name.second + " kann nicht gelesen werden")) << run.err;
        // One line: the message's own line feed is its only control.
        EXPECT_EQ(run.err.find_first_of("\x1B\x07\r"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

}  // namespace
}  // namespace quorva::tool
