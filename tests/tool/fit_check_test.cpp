/*
 * Runs the whole tool with RunTool on a temporary tree while the target drive is made up. A test
 * describes the drive in a Drive, and TargetDriveThroughTheSeam copies it to a global that three
 * replaced system calls answer from. That object has to be alive while the tool runs. The tests
 * then compare the verdict on stdout, the exit code (0 fits, 1 does not) and the messages on
 * stderr.
 */
#include "tool/fit_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scoped_system_calls.h"
#include "support/temp_dir.h"
#include "tool/tool_run.h"

namespace quorva::tool {
namespace {

using testing::RunTool;
using testing::ToolRun;

constexpr uint64_t GIB = 1ull << 30;
const std::string FITS_TEXT = "Freie Speichergroesse: %s ... Pfad passt auf das Laufwerk";
const std::string DOES_NOT_FIT_TEXT = "Freie Speichergroesse: %s ... Pfad passt nicht auf das Laufwerk";

// The target drive R: as the seam reports it; a test sets what it needs.
struct Drive {
    uint64_t freeBytes = 0;
    // False makes the questions for the unit and for big files end in OS_IO_ERROR; the free space
    // is still told.
    bool answers = true;
    uint64_t unit = 4096;
    bool takesBigFiles = true;
};
// Global because the replacement calls are lambdas without captures and cannot reach an object.
Drive drive;

class TargetDriveThroughTheSeam {
public:
    explicit TargetDriveThroughTheSeam(const Drive& target) {
        drive = target;
        // The path is ignored here and in the two calls below, so whatever drive is asked about
        // gives the same answers.
        calls_->diskFreeBytes = [](const char*, uint64_t* available) {
            *available = drive.freeBytes;
            return platform::OS_OK;
        };
        calls_->allocationUnit = [](const char*, uint64_t* unit) {
            *unit = drive.unit;
            return drive.answers ? platform::OS_OK : platform::OS_IO_ERROR;
        };
        calls_->takesFilesOf4GiB = [](const char*, bool* takes) {
            *takes = drive.takesBigFiles;
            return drive.answers ? platform::OS_OK : platform::OS_IO_ERROR;
        };
    }

private:
    testing::ScopedSystemCalls calls_;
};

// The pattern must contain %s: without it find gives npos and replace throws.
std::string Line(const std::string& pattern, const char* megabytes) {
    std::string line = pattern;
    line.replace(line.find("%s"), 2, megabytes);
    return line;
}

std::vector<std::string> Lines(const ToolRun& run) { return testing::Screen(run.out); }

TEST(FitCheckOnTargetDrive, AFileOf4GiBDoesNotFitOnFatHoweverFree) {
    testing::TempDir tree;
    tree.AddFile("klein.txt", 10);
    tree.AddFile("b_gross.bin", 5 * GIB);
    // Exactly 4 GiB is already too big. This file is made after b_gross.bin, but "a/" sorts before
    // "b_", so it is the one the message has to name.
    tree.AddFile("a/genau4.bin", 4 * GIB);
    tree.AddFile("a/knapp.bin", 4 * GIB - 1);
    const std::string path = "/P=" + tree.Path();
    // 2^50 bytes are 2^30 MB, the 1073741824.00 in the verdicts below. With that much room only
    // the file system can be the reason for a refusal.
    const uint64_t petabyte = 1ull << 50;

    {
        TargetDriveThroughTheSeam fat({petabyte, true, 32768, false});
        const ToolRun run = RunTool({"R:", path, "/C", "/X"});
        EXPECT_EQ(Lines(run), std::vector<std::string>{Line(DOES_NOT_FIT_TEXT, "1073741824.00 MB")});
        EXPECT_EQ(run.code, 1);
        // The first such file in byte order of its path, named with the drive.
        EXPECT_NE(run.err.find("Fehler: Die Datei "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("genau4.bin ist 4 GB oder groesser, das Dateisystem von Laufwerk R: "),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.err.find("b_gross.bin"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("knapp.bin"), std::string::npos) << "4 GiB - 1 fits on FAT: " << run.err;
    }
    {
        TargetDriveThroughTheSeam fat({petabyte, true, 32768, false});
        const ToolRun run = RunTool({"R:", path, "/X"});
        EXPECT_EQ(Lines(run), std::vector<std::string>{Line(FITS_TEXT, "1073741824.00 MB")})
            << "without /C the drive's file system plays no part";
        EXPECT_EQ(run.err, "");
    }
    {
        TargetDriveThroughTheSeam ntfs({petabyte, true, 4096, true});
        const ToolRun run = RunTool({"R:", path, "/C", "/X"});
        EXPECT_EQ(Lines(run), std::vector<std::string>{Line(FITS_TEXT, "1073741824.00 MB")});
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.err, "");
    }
}

TEST(FitCheckOnTargetDrive, CountsWholeUnitsForFilesAndDirectories) {
    testing::TempDir tree;
    tree.AddFile("leer.txt", 0);
    tree.AddFile("eins.txt", 1);
    tree.AddFile("unter/mehr.bin", 4097);
    tree.AddDirectory("unter/leer");
    // 0 + 1 + 2 units for the files, 3 directories with the path itself.
    const uint64_t needed = 6 * 4096;
    // Sizes alone come to 4098 bytes, whole units to 24576. A drive with 24575 bytes free
    // therefore fails with /C and passes without it.
    const uint64_t bytes = 1 + 4097;
    const struct {
        uint64_t freeBytes;
        bool countAllocation;
        bool fits;
    } cases[] = {
        {needed, true, true},      {needed - 1, true, false}, {bytes, false, true},
        {bytes - 1, false, false}, {needed - 1, false, true},
    };
    for (const auto& c : cases) {
        TargetDriveThroughTheSeam target({c.freeBytes, true, 4096, true});
        std::vector<std::string> arguments{"R:", "/P=" + tree.Path(), "/X"};
        if (c.countAllocation) arguments.push_back("/c");
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.code, c.fits ? 0 : 1) << c.freeBytes << (c.countAllocation ? " /C" : "");
        EXPECT_EQ(run.err, "");
    }
}

TEST(FitCheckOnTargetDrive, ADriveThatCannotTellItsFormatCountsSizes) {
    testing::TempDir tree;
    tree.AddFile("a.txt", 100);
    tree.AddFile("b.bin", 5 * GIB);
    // The free space is exactly the sum of the two sizes, so counting a single unit for a
    // directory would turn the verdict. The failing calls still write 32768 and false; a tool that
    // used the false would refuse b.bin.
    TargetDriveThroughTheSeam unknown({5 * GIB + 100, false, 32768, false});
    const ToolRun run = RunTool({"R:", "/P=" + tree.Path(), "/C", "/X"});
    // The 100 bytes beyond 5 GiB are less than a hundredth of a MB and vanish in the rounding.
    EXPECT_EQ(Lines(run), std::vector<std::string>{Line(FITS_TEXT, "5120.00 MB")});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err,
              "Warnung: Das Dateisystem von Laufwerk R: ist nicht bekannt, gezaehlt werden nur die "
              "Dateigroessen.\n");
}

}  // namespace
}  // namespace quorva::tool
