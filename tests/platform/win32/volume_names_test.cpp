// The formats Windows names: what GetVolumeInformationW's file-system name
// and the volume's clusters tell the count (the count itself is the same
// code on both backends, tested through the seam's stand-in in tests/tool).
#include "quorva/platform/win32/volume_names.h"

#include <gtest/gtest.h>

namespace quorva::platform::win32 {
namespace {

TEST(VolumeNames, FileSystemNamesGiveTheirFormats) {
    const struct {
        const wchar_t* name;
        uint64_t clusters;
        VolumeFormat format;
    } cases[] = {
        {L"FAT", 4084, VolumeFormat::FAT12},  {L"FAT", 4085, VolumeFormat::FAT16},
        {L"fat", 65524, VolumeFormat::FAT16}, {L"FAT32", 70000, VolumeFormat::FAT32},
        {L"exFAT", 10, VolumeFormat::EXFAT},  {L"EXFAT", 10, VolumeFormat::EXFAT},
        {L"NTFS", 10, VolumeFormat::NTFS},    {L"ReFS", 10, VolumeFormat::REFS},
        {L"UDF", 10, VolumeFormat::OTHER},    {L"", 10, VolumeFormat::OTHER},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatOfFileSystemName(c.name, c.clusters), c.format) << c.clusters;
}

TEST(VolumeNames, NtfsRecordsAreAKibibyteOrTheSector) {
    EXPECT_EQ(NtfsRecordBytesOfSector(512), 1024u);
    EXPECT_EQ(NtfsRecordBytesOfSector(1024), 1024u);
    EXPECT_EQ(NtfsRecordBytesOfSector(4096), 4096u);
}

}  // namespace
}  // namespace quorva::platform::win32
