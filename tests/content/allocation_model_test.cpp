// The formats' rules the model counts by, against the formats' own
// descriptions: what no image here can show (names in any script on
// fusefat, folders of 65,536 entries, inline data, Windows' 8.3 names).
#include "quorva/content/allocation_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "quorva/content/name_units.h"

namespace quorva {
namespace {

using platform::VolumeFormat;
using platform::VolumeLayout;

TEST(NameUnits, Utf16UnitsUtf8BytesAndShortForms) {
    // The short form is refused for a lower-case letter, a base longer than eight, a second dot, a
    // dot at the end and a byte outside ASCII. The sharp s is two bytes but one unit (7 against
    // 6), the emoji four bytes but a surrogate pair (4 against 2). The overlong slash and the
    // encoded surrogate look like UTF-8 but are malformed, so they count by bytes. The literal
    // with the sharp s is split because a hex escape would take the following e as another digit.
    const struct {
        const char* name;
        uint32_t utf16;
        uint32_t utf8;
        bool shortForm;
    } cases[] = {
        {"README.TXT", 10, 10, true},
        {"A1", 2, 2, true},
        {"readme.txt", 10, 10, false},
        {"ABCDEFGHI", 9, 9, false},
        {"A.B.C", 5, 5, false},
        {"ABC.", 4, 4, false},
        {"Stra\xc3\x9f"
         "e",
         6, 7, false},
        {"\xe6\x97\xa5\xe6\x9c\xac", 2, 6, false},
        {"\xf0\x9f\x98\x80", 2, 4, false},
        // Not UTF-8: one unit for each byte.
        {"a\xff\xfe", 3, 3, false},
        {"\xc0\xaf", 2, 2, false},
        {"\xed\xa0\x80", 3, 3, false},
    };
    for (const auto& c : cases) {
        const NameUnits units = MeasureUtf8Name(c.name, std::strlen(c.name));
        EXPECT_EQ(units.utf16, c.utf16) << c.name;
        EXPECT_EQ(units.utf8, c.utf8) << c.name;
        EXPECT_EQ(units.shortForm, c.shortForm) << c.name;
    }
}

TEST(NameUnits, ThePathsLastNameIsTheFolderItBecomes) {
    // Separators at the end are skipped, however many there are, and a bare drive has no last
    // name, so it measures 0 instead of counting "D:".
    const struct {
        const char* path;
        uint32_t units;
    } cases[] = {{"D:\\Daten\\Bilder", 6}, {"D:\\Daten\\", 5}, {"/srv/export//", 6}, {"D:", 0}, {"D:\\", 0}, {"", 0}};
    for (const auto& c : cases) EXPECT_EQ(MeasureLastName(c.path).utf16, c.units) << c.path;
}

// A token as the platform's read gives it: UTF-16 units on Windows.
TEST(NameUnits, ATokenIsMeasuredInItsOwnUnits) {
    const char16_t wide[] = u"Stra\u00dfe\U0001F600";
    std::string bytes;
    if (platform::NAME_TOKEN_UNIT == 2) {
        // The low byte goes first, so the token holds little-endian UTF-16, and its size below is
        // in bytes, twice the number of units.
        for (const char16_t unit : std::u16string(wide)) {
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
    } else {
        bytes =
            "Stra\xc3\x9f"
            "e\xf0\x9f\x98\x80";
    }
    const NameUnits units = MeasureName(platform::NameToken{bytes.data(), static_cast<uint16_t>(bytes.size())});
    // Six letters and a surrogate pair make 8 units; in UTF-8 the same name is 7 + 4 = 11 bytes.
    // Both branches above must therefore give the same two counts.
    EXPECT_EQ(units.utf16, 8u);
    EXPECT_EQ(units.utf8, 11u);
}

// Fields not set here keep the defaults of VolumeLayout; tests that depend on short names, ext
// features or free inodes change them on the returned copy.
VolumeLayout Layout(VolumeFormat format, uint64_t unit) {
    VolumeLayout layout;
    layout.format = format;
    layout.unit = unit;
    layout.recordBytes = 1024;
    layout.indexBlockBytes = 4096;
    return layout;
}

// One folder of count files of size bytes named name, the path's folder
// itself: what the model counts.
uint64_t OneFolder(const VolumeLayout& layout, uint64_t count, uint64_t size, const char* name, uint32_t* refused) {
    const AllocationModel model(layout);
    const NameUnits units = MeasureUtf8Name(name, std::strlen(name));
    DirectoryAllocation folder;
    // File gets the measured name, not its text, so the same name can stand for all the files
    // without counting as a duplicate.
    for (uint64_t i = 0; i < count; ++i) model.File(size, units, &folder);
    AllocationSums sums;
    // The folder's entries are complete only after the last File, so Close comes after the loop
    // and Total after Close.
    model.Close(folder, &sums);
    return model.Total(sums, MeasureUtf8Name("ziel", 4), refused);
}

TEST(AllocationModel, FatFoldersOfMoreThan65536EntriesDoNotFit) {
    // Each name of up to 13 units takes two entries; "." and ".." two more.
    for (const uint64_t names : {32767u, 32768u}) {
        uint32_t refused = 0;
        // 32,767 names make 2 + 65,534 = 65,536 entries, exactly the most a folder holds, and fill
        // 512 clusters. One more name makes 65,538 entries and 513 clusters; the bytes are still
        // counted although the folder is refused.
        const uint64_t bytes = OneFolder(Layout(VolumeFormat::FAT32, 4096), names, 0, "a.txt", &refused);
        EXPECT_EQ(refused, names == 32767 ? 0u : ALLOCATION_FOLDER_TOO_LARGE) << names;
        EXPECT_EQ(bytes, (2 + 2 * names) * 32 / 4096 * 4096 + ((2 + 2 * names) * 32 % 4096 ? 4096 : 0)) << names;
    }
}

TEST(AllocationModel, LongNamesTakeEntriesByTheirUtf16Units) {
    // 13 or 14 units on FAT, 15 or 16 on exFAT; Japanese counts by units, not bytes.
    const struct {
        // FAT takes one entry for each 13 units begun and one for the short name; exFAT one for
        // each 15 begun and two more. The four emoji are 8 units but 16 bytes, so counting bytes
        // would give 4 entries instead of 3.
        VolumeFormat format;
        const char* name;
        uint64_t entries;
    } cases[] = {
        {VolumeFormat::FAT32, "abcdefghijklm", 2},
        {VolumeFormat::FAT32, "abcdefghijklmn", 3},
        {VolumeFormat::FAT32, "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 2},
        {VolumeFormat::EXFAT, "abcdefghijklmno", 3},
        {VolumeFormat::EXFAT, "abcdefghijklmnop", 4},
        {VolumeFormat::EXFAT, "\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80", 3},
    };
    for (const auto& c : cases) {
        // 1,000 empty files: their entries alone, in 512-byte clusters.
        uint32_t refused = 0;
        // One entry is only 32 bytes and would vanish in the rounding of a single file's folder;
        // over 1,000 files it shifts the result by about 62 clusters.
        const uint64_t bytes = OneFolder(Layout(c.format, 512), 1000, 0, c.name, &refused);
        // FAT stores "." and ".." in the folder, exFAT does not. For 13 units on FAT that is 2,002
        // entries, 64,064 bytes, rounded up to 126 clusters or 64,512 bytes.
        const uint64_t entries = 1000 * c.entries + (c.format == VolumeFormat::EXFAT ? 0 : 2);
        EXPECT_EQ(bytes, (entries * 32 + 511) / 512 * 512) << c.name;
    }
}

TEST(AllocationModel, NtfsCountsShortNamesUnlessTheVolumeMakesNone) {
    VolumeLayout windows = Layout(VolumeFormat::NTFS, 4096);
    VolumeLayout linux = windows;
    linux.shortNames = false;
    uint32_t refused = 0;
    const uint64_t longWindows = OneFolder(windows, 2000, 5000, "ein_langer_dateiname.txt", &refused);
    const uint64_t longLinux = OneFolder(linux, 2000, 5000, "ein_langer_dateiname.txt", &refused);
    const uint64_t shortWindows = OneFolder(windows, 2000, 5000, "KURZ.TXT", &refused);
    const uint64_t shortLinux = OneFolder(linux, 2000, 5000, "KURZ.TXT", &refused);
    // A long name gets a second, generated 8.3 name that the folder's index must hold too; 2,000
    // files make the difference larger than the rounding to index blocks.
    EXPECT_GT(longWindows, longLinux);
    EXPECT_EQ(shortWindows, shortLinux) << "an 8.3 name is its own short name";
    // Small files stay in their records: no data clusters.
    const uint64_t tiny = OneFolder(linux, 2000, 100, "ein_langer_dateiname.txt", &refused);
    // 100 bytes fit in the 1,024-byte record, 5,000 need two clusters. The bound asks for only one
    // cluster less per file, so it does not depend on the exact size of the index.
    EXPECT_LE(tiny + uint64_t{2000} * 4096, longLinux);
    EXPECT_EQ(refused, 0u);
}

TEST(AllocationModel, ExtCountsInlineDataOnlyWithTheFeatureAndInodesAgainstTheFree) {
    VolumeLayout plain = Layout(VolumeFormat::EXT4, 4096);
    plain.extFeatures = platform::EXT_EXTENTS | platform::EXT_DIR_INDEX;
    VolumeLayout inlined = plain;
    inlined.extFeatures |= platform::EXT_INLINE_DATA;
    uint32_t refused = 0;
    // Ten 50-byte files: a block each and the folder's, or nothing at all.
    EXPECT_EQ(OneFolder(plain, 10, 50, "a.txt", &refused), 11 * 4096u);
    // What remains is the block of the folder itself; the files' data lies in their inodes.
    EXPECT_EQ(OneFolder(inlined, 10, 50, "a.txt", &refused), 4096u);
    EXPECT_EQ(refused, 0u);
    plain.freeInodes = 10;
    // Only the refusal matters here, so the byte count is dropped.
    OneFolder(plain, 10, 50, "a.txt", &refused);
    EXPECT_EQ(refused, ALLOCATION_INODES_SHORT) << "ten files and the path's folder take eleven inodes";
}

TEST(AllocationModel, ExtFileSizeLimitsFollowBlockSizeAndFeatures) {
    VolumeLayout ext4 = Layout(VolumeFormat::EXT4, 4096);
    ext4.extFeatures = platform::EXT_EXTENTS | platform::EXT_HUGE_FILE;
    // The limit is the first size that no longer fits, hence the + 1 after the largest file of
    // 2^32 - 1 blocks.
    EXPECT_EQ(AllocationModel(ext4).FileSizeLimit(), ((1ull << 32) - 1) * 4096 + 1);
    VolumeLayout ext3 = Layout(VolumeFormat::EXT3, 1024);
    ext3.extFeatures = platform::EXT_DIR_INDEX;
    // Without extents the block map sets the limit: a 1,024-byte block holds 256 four-byte
    // pointers, so 12 direct blocks and three levels of indirection reach 16,843,020 blocks.
    EXPECT_EQ(AllocationModel(ext3).FileSizeLimit(), (12ull + 256 + 256ull * 256 + 256ull * 256 * 256) * 1024 + 1);
    EXPECT_EQ(AllocationModel(Layout(VolumeFormat::FAT16, 4096)).FileSizeLimit(), 4294967296ull);
    // 0 stands for no limit, not for a limit of no bytes.
    EXPECT_EQ(AllocationModel(Layout(VolumeFormat::EXFAT, 4096)).FileSizeLimit(), 0u);
}

TEST(AllocationModel, OtherFormatsAreAnEstimateWithAMarginPerEntry) {
    for (const VolumeFormat format : {VolumeFormat::TMPFS, VolumeFormat::BTRFS, VolumeFormat::XFS, VolumeFormat::REFS,
                                      VolumeFormat::NETWORK, VolumeFormat::UNKNOWN, VolumeFormat::OTHER}) {
        const VolumeLayout layout = Layout(format, 4096);
        EXPECT_TRUE(AllocationModel(layout).Estimated());
        uint32_t refused = 0;
        // A 5,000-byte file takes two units, 8,192 bytes, and the margin is added for each of the
        // three files.
        EXPECT_EQ(OneFolder(layout, 3, 5000, "a", &refused), 3 * (8192 + ESTIMATE_MARGIN_PER_ENTRY) + 4096 + 1024);
    }
    for (const VolumeFormat format :
         {VolumeFormat::FAT12, VolumeFormat::EXFAT, VolumeFormat::NTFS, VolumeFormat::EXT2}) {
        EXPECT_FALSE(AllocationModel(Layout(format, 4096)).Estimated());
    }
    EXPECT_TRUE(AllocationModel(Layout(VolumeFormat::FAT32, 0)).Estimated()) << "no unit, no exact count";
}

}  // namespace
}  // namespace quorva
