// /C on real volumes: a tree is copied onto an image to measure what it
// takes there; a second image of the same making is filled until exactly
// that much is free, or 2 % more where the count may be over (NTFS, ext4),
// and the tool must say "passt", which the copy then bears out; with one
// cluster less free it must say "passt nicht". The images go through the
// drivers this machine has (fusefat, exfat-fuse, ntfs-3g, the kernel's
// ext4) and are detected through the block device under the mount.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "quorva/platform/system_calls.h"
#include "support/drive_mapping.h"
#include "support/posix/volume_image.h"
#include "support/temp_dir.h"
#include "tool/tool_run.h"

namespace quorva::tool {
namespace {

using testing::ImageFormat;
using testing::VolumeImage;

constexpr uint64_t GIB = 1ull << 30;

// Files of a unit or more, long names in one folder, and a folder below.
// fusefat writes long names in quadratic time: its tree stays small.
void MakeTree(const testing::TempDir& tree, int files) {
    for (int i = 0; i < files; ++i) {
        tree.AddFile("quelle/eine_datei_mit_langem_namen_" + std::to_string(1000 + i) + ".txt", 4100);
    }
    for (int i = 0; i < 8; ++i) tree.AddFile("quelle/Unterordner/BERICHT" + std::to_string(i) + ".TXT", 9000);
    tree.AddDirectory("quelle/Unterordner/leer");
}

int FitCheck(char letter, const std::string& path) {
    const std::string drive{letter, ':'};
    return testing::RunTool({drive, "/P=" + path, "/C", "/X"}).code;
}

struct Case {
    const char* name;
    const char* label;  // the test's name
    ImageFormat format;
    platform::VolumeFormat detected;
    int files;
    bool exact;  // the count is what the copy takes, to the cluster
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class CopyOnImage : public ::testing::TestWithParam<Case> {};

TEST_P(CopyOnImage, FitsOnWhatTheCopyTakesAndNotOnAClusterLess) {
    const Case& c = GetParam();
    testing::TempDir source;
    MakeTree(source, c.files);
    const std::string tree = source / "quelle";

    testing::TempDir measuredAt;
    VolumeImage measured(c.format, measuredAt.Path());
    if (!measured.Mounted()) GTEST_SKIP() << measured.Reason();
    const uint64_t before = measured.Available();
    ASSERT_EQ(std::system(("cp -r " + tree + " " + measured.MountPoint() + "/").c_str()), 0);
    const uint64_t took = before - measured.Available();
    ASSERT_GT(took, 0u);

    testing::TempDir targetAt;
    VolumeImage target(c.format, targetAt.Path());
    ASSERT_TRUE(target.Mounted()) << target.Reason();
    testing::DriveMapping drive(target.MountPoint());
    if (drive.Letter() == 0) GTEST_SKIP() << drive.WhyNot();
    const uint64_t unit = target.Unit();

    // The volume's own cluster, not what the driver shows as its block.
    platform::VolumeLayout layout;
    ASSERT_EQ(platform::Os().volumeLayout(target.MountPoint().c_str(), &layout), platform::OS_OK);
    EXPECT_EQ(layout.unit, unit) << c.name;
    EXPECT_EQ(layout.format, c.detected) << c.name;

    uint64_t free = target.FillTo(took - unit);
    ASSERT_EQ(free, took - unit) << c.name;
    EXPECT_EQ(FitCheck(drive.Letter(), tree), 1) << c.name << ": one cluster less than the copy took";

    const uint64_t enough = c.exact ? took : took + took / 50;
    free = target.FillTo(enough);
    ASSERT_LE(free, enough);
    ASSERT_GT(free + unit, enough) << c.name;
    EXPECT_EQ(FitCheck(drive.Letter(), tree), 0) << c.name << ": " << free << " bytes free, the copy took " << took;
    EXPECT_EQ(std::system(("cp -r " + tree + " " + target.MountPoint() + "/ 2>/dev/null").c_str()), 0)
        << c.name << ": \"passt\", and the copy must go through";
}

INSTANTIATE_TEST_SUITE_P(
    Formats, CopyOnImage,
    ::testing::Values(Case{"FAT32 (fusefat)", "FAT32", ImageFormat::FAT32, platform::VolumeFormat::FAT32, 40, true},
                      Case{"exFAT (exfat-fuse)", "exFAT", ImageFormat::EXFAT, platform::VolumeFormat::EXFAT, 300, true},
                      Case{"NTFS (ntfs-3g)", "NTFS", ImageFormat::NTFS, platform::VolumeFormat::NTFS, 300, false},
                      Case{"ext4", "ext4", ImageFormat::EXT4, platform::VolumeFormat::EXT4, 300, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.label); });

// A FAT32 volume behind FUSE is known as FAT: a file of 4 GiB does not fit
// however free it is, and is named.
TEST(FatBehindFuse, AFileOf4GiBDoesNotFit) {
    testing::TempDir source;
    source.AddFile("quelle/klein.txt", 10);
    source.AddFile("quelle/gross.bin", 4 * GIB);
    source.AddFile("quelle/knapp.bin", 4 * GIB - 1);
    testing::TempDir targetAt;
    VolumeImage target(ImageFormat::FAT32, targetAt.Path());
    if (!target.Mounted()) GTEST_SKIP() << target.Reason();
    testing::DriveMapping drive(target.MountPoint());
    if (drive.Letter() == 0) GTEST_SKIP() << drive.WhyNot();
    const std::string letter{drive.Letter(), ':'};
    const testing::ToolRun run = testing::RunTool({letter, "/P=" + (source / "quelle"), "/C", "/X"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("gross.bin ist 4 GB oder groesser, das Dateisystem von Laufwerk " + letter),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("knapp.bin"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace quorva::tool
