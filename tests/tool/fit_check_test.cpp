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
    bool answers = true;
    platform::VolumeLayout layout;
    bool console = false;
};
// Global because the replacement calls are lambdas without captures and cannot reach an object.
Drive drive;

platform::VolumeLayout Layout(platform::VolumeFormat format, uint64_t unit) {
    platform::VolumeLayout layout;
    layout.format = format;
    layout.unit = unit;
    if (format == platform::VolumeFormat::NTFS) {
        layout.recordBytes = 1024;
        layout.indexBlockBytes = 4096;
        layout.shortNames = false;
    }
    if (format == platform::VolumeFormat::EXT4) {
        layout.extFeatures = platform::EXT_EXTENTS | platform::EXT_DIR_INDEX | platform::EXT_METADATA_CSUM;
    }
    return layout;
}

class TargetDriveThroughTheSeam {
public:
    explicit TargetDriveThroughTheSeam(const Drive& target) {
        drive = target;
        calls_->diskFreeBytes = [](const char*, uint64_t* available) -> platform::OsResult {
            *available = drive.freeBytes;
            return platform::OsCode::OK;
        };
        calls_->volumeLayout = [](const char*, platform::VolumeLayout* layout) -> platform::OsResult {
            if (!drive.answers) return platform::OsCode::IO_ERROR;
            *layout = drive.layout;
            return platform::OsCode::OK;
        };
        if (drive.console) calls_->isConsole = [](std::FILE* stream) { return stream == stderr; };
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
    tree.AddFile("a/genau4.bin", 4 * GIB);
    tree.AddFile("a/knapp.bin", 4 * GIB - 1);
    const std::string path = "/P=" + tree.Path();
    const uint64_t petabyte = 1ull << 50;

    {
        TargetDriveThroughTheSeam fat({petabyte, true, Layout(platform::VolumeFormat::FAT32, 32768)});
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
        TargetDriveThroughTheSeam fat({petabyte, true, Layout(platform::VolumeFormat::FAT32, 32768)});
        const ToolRun run = RunTool({"R:", path, "/X"});
        EXPECT_EQ(Lines(run), std::vector<std::string>{Line(FITS_TEXT, "1073741824.00 MB")})
            << "without /C the drive's file system plays no part";
        EXPECT_EQ(run.err, "");
    }
    {
        TargetDriveThroughTheSeam ntfs({petabyte, true, Layout(platform::VolumeFormat::NTFS, 4096)});
        const ToolRun run = RunTool({"R:", path, "/C", "/X"});
        EXPECT_EQ(Lines(run), std::vector<std::string>{Line(FITS_TEXT, "1073741824.00 MB")});
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.err, "");
    }
}

// What the copy takes by each format's rules, as the seam names the
// format (the Windows volume names and the POSIX types both end there): the
// path's folder, an empty file, a one-byte file, a file of a unit and a
// byte, an empty folder.
TEST(FitCheckOnTargetDrive, CountsWhatTheCopyTakesOnEachFormat) {
    testing::TempDir tree;
    tree.AddFile("leer.txt", 0);
    tree.AddFile("eins.txt", 1);
    tree.AddFile("unter/mehr.bin", 4097);
    tree.AddDirectory("unter/leer");
    using platform::VolumeFormat;
    const uint64_t unit = 4096;
    platform::VolumeLayout ext4 = Layout(VolumeFormat::EXT4, unit);
    ext4.freeInodes = 6;
    platform::VolumeLayout fewInodes = ext4;
    fewInodes.freeInodes = 5;
    const struct {
        const char* what;
        platform::VolumeLayout layout;
        uint64_t needed;
        const char* refusal;
    } cases[] = {
        // 3 units of data; each folder's few entries in one cluster.
        {"FAT32", Layout(VolumeFormat::FAT32, unit), 6 * unit, nullptr},
        {"exFAT", Layout(VolumeFormat::EXFAT, unit), 6 * unit, nullptr},
        // The small files stay in their records: 2 units of data, 6 records
        // and the 64 reserved ones in steps of 16 records, a unit of the
        // record map.
        {"NTFS", Layout(VolumeFormat::NTFS, unit), 2 * unit + uint64_t{80} * 1024 + unit, nullptr},
        // 6 inodes for 3 files, 2 folders and the path's own.
        {"ext4", ext4, 6 * unit, nullptr},
        {"ext4 with 5 free inodes", fewInodes, 6 * unit, "nicht genug freie Inodes"},
        // Units and 1 KiB for each of the 3 files and 3 folders.
        {"tmpfs", Layout(VolumeFormat::TMPFS, unit), 6 * unit + uint64_t{6} * 1024, nullptr},
    };
    for (const auto& c : cases) {
        for (const uint64_t freeBytes : {c.needed, c.needed - 1}) {
            TargetDriveThroughTheSeam target({freeBytes, true, c.layout});
            const ToolRun run = RunTool({"R:", "/P=" + tree.Path(), "/X", "/c"});
            const bool fits = freeBytes >= c.needed && c.refusal == nullptr;
            EXPECT_EQ(run.code, fits ? 0 : 1) << c.what << " on " << freeBytes << " bytes";
            if (c.refusal == nullptr) {
                EXPECT_EQ(run.err, "") << c.what;
            } else {
                EXPECT_NE(run.err.find(c.refusal), std::string::npos) << c.what << ": " << run.err;
            }
        }
    }
    // Without /C the bytes alone count.
    TargetDriveThroughTheSeam bytes({4098, true, Layout(VolumeFormat::FAT32, unit)});
    EXPECT_EQ(RunTool({"R:", "/P=" + tree.Path(), "/X"}).code, 0);
}

// The estimate is said where a person reads it, never into a batch log.
TEST(FitCheckOnTargetDrive, AnEstimateIsNotedOnAConsoleOnly) {
    testing::TempDir tree;
    tree.AddFile("a.txt", 100);
    const std::string note = "Hinweis: Fuer das Dateisystem von Laufwerk R: ist die Zaehlung mit /C nur geschaetzt.\n";
    for (const bool console : {false, true}) {
        Drive target{1ull << 30, true, Layout(platform::VolumeFormat::BTRFS, 4096), console};
        TargetDriveThroughTheSeam seam(target);
        const ToolRun run = RunTool({"R:", "/P=" + tree.Path(), "/C", "/X"});
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.err, console ? note : "") << console;
    }
    Drive exact{1ull << 30, true, Layout(platform::VolumeFormat::EXFAT, 4096), true};
    TargetDriveThroughTheSeam seam(exact);
    EXPECT_EQ(RunTool({"R:", "/P=" + tree.Path(), "/C", "/X"}).err, "");
}

// A FAT16 root that is full takes not even the path's folder.
TEST(FitCheckOnTargetDrive, AFullFixedRootTakesNoFolder) {
    testing::TempDir tree;
    tree.AddFile("ordner_mit_langem_namen/a.txt", 1);
    platform::VolumeLayout fat16 = Layout(platform::VolumeFormat::FAT16, 2048);
    for (const uint64_t free : {1u, 3u}) {
        fat16.rootEntriesFree = free;
        TargetDriveThroughTheSeam target({1ull << 30, true, fat16});
        const ToolRun run = RunTool({"R:", "/P=" + (tree / "ordner_mit_langem_namen"), "/C", "/X"});
        EXPECT_EQ(run.code, free >= 3 ? 0 : 1) << free;
        EXPECT_EQ(run.err.find("Das Stammverzeichnis von Laufwerk R: hat keinen Platz") != std::string::npos, free < 3)
            << run.err;
    }
}

TEST(FitCheckOnTargetDrive, ADriveThatCannotTellItsFormatCountsSizes) {
    testing::TempDir tree;
    tree.AddFile("a.txt", 100);
    tree.AddFile("b.bin", 5 * GIB);
    TargetDriveThroughTheSeam unknown({5 * GIB + 100, false, Layout(platform::VolumeFormat::FAT32, 32768)});
    const ToolRun run = RunTool({"R:", "/P=" + tree.Path(), "/C", "/X"});
    EXPECT_EQ(Lines(run), std::vector<std::string>{Line(FITS_TEXT, "5120.00 MB")});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err,
              "Warnung: Das Dateisystem von Laufwerk R: ist nicht bekannt, gezaehlt werden nur die "
              "Dateigroessen.\n");
}

}  // namespace
}  // namespace quorva::tool
