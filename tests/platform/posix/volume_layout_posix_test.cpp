// The formats' own records of their layout, read from images the formatters
// of this machine make (no mount, no root): what the POSIX backend reads
// from the block device under a FUSE mount.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "quorva/platform/volume_layout.h"
#include "support/temp_dir.h"

namespace quorva::platform {
namespace {

bool Installed(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The result is as long as what was read: shorter than bytes for a small image, empty when the
// file cannot be opened. The root directory check relies on this to notice an image that ends too
// early.
std::vector<unsigned char> FirstBytes(const std::string& image, size_t bytes) {
    std::vector<unsigned char> data(bytes);
    std::FILE* file = std::fopen(image.c_str(), "rb");
    if (file == nullptr) return {};
    data.resize(std::fread(data.data(), 1, bytes, file));
    (void)std::fclose(file);
    return data;
}

struct Made {
    const char* make;  // formatter and its options, the image follows
    uint64_t megabytes;
    VolumeFormat format;
    // In bytes: -s 4 asks for 4 sectors of 512, hence 2048, and -c 32K gives 32768.
    uint64_t unit;
    uint32_t recordBytes;
    uint32_t extFeatures;
};

TEST(VolumeLayoutOfImages, EachFormatterWritesWhatIsRead) {
    const Made made[] = {
        {"mkfs.fat -F 12", 4, VolumeFormat::FAT12, 2048, 0, 0},
        {"mkfs.fat -F 16 -s 4", 96, VolumeFormat::FAT16, 2048, 0, 0},
        {"mkfs.fat -F 32 -s 8", 300, VolumeFormat::FAT32, 4096, 0, 0},
        {"mkfs.exfat -c 32K", 64, VolumeFormat::EXFAT, 32768, 0, 0},
        {"mkfs.ntfs -q -F -f -c 4096", 32, VolumeFormat::NTFS, 4096, 1024, 0},
        {"mkfs.ntfs -q -F -f -c 65536", 64, VolumeFormat::NTFS, 65536, 1024, 0},
        {"mkfs.ext2 -q -F -b 1024", 16, VolumeFormat::EXT2, 1024, 0, EXT_DIR_INDEX},
        {"mkfs.ext3 -q -F -b 2048", 16, VolumeFormat::EXT3, 2048, 0, EXT_DIR_INDEX},
        {"mkfs.ext4 -q -F -b 4096 -O metadata_csum,inline_data,^huge_file", 16, VolumeFormat::EXT4, 4096, 0,
         EXT_EXTENTS | EXT_DIR_INDEX | EXT_METADATA_CSUM | EXT_INLINE_DATA},
    };
    testing::TempDir dir;
    for (const Made& m : made) {
        const std::string tool = std::string(m.make).substr(0, std::string(m.make).find(' '));
        if (!Installed(tool)) {
            std::printf("skipped %s: not installed (scripts/install-deps.sh)\n", m.make);
            continue;
        }
        // All cases share this name, so the old image is removed first: truncate alone would keep
        // the bytes of the format before.
        const std::string image = dir / "bild.img";
        (void)std::remove(image.c_str());
        const std::string command = "truncate -s " + std::to_string(m.megabytes) + "M " + image + " && " + m.make +
                                    " " + image + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        // 4096 bytes reach past the boot sector to the ext superblock, which starts at byte 1024.
        const std::vector<unsigned char> first = FirstBytes(image, 4096);
        VolumeLayout layout;
        ASSERT_TRUE(LayoutOfFirstSectors(first.data(), first.size(), &layout)) << m.make;
        EXPECT_EQ(layout.format, m.format) << m.make;
        EXPECT_EQ(layout.unit, m.unit) << m.make;
        EXPECT_EQ(layout.recordBytes, m.recordBytes) << m.make;
        if (m.format == VolumeFormat::NTFS) {
            EXPECT_EQ(layout.indexBlockBytes, 4096u) << m.make;
        }
        // These two features are masked out, so a formatter may set them or not; the others must
        // match exactly.
        EXPECT_EQ(layout.extFeatures & ~EXT_HUGE_FILE & ~EXT_LARGE_DIR, m.extFeatures) << m.make;
        uint64_t offset = 0;
        uint64_t bytes = 0;
        // FAT12 and FAT16 keep the root directory in a region of fixed size. FAT32 keeps it in a
        // cluster chain, so FatRootRegion must refuse it like the other formats.
        const bool fixedRoot = m.format == VolumeFormat::FAT12 || m.format == VolumeFormat::FAT16;
        ASSERT_EQ(FatRootRegion(first.data(), first.size(), &offset, &bytes), fixedRoot) << m.make;
        if (fixedRoot) {
            // A fresh root without a label: every entry is free.
            const std::vector<unsigned char> all = FirstBytes(image, static_cast<size_t>(offset + bytes));
            ASSERT_EQ(all.size(), offset + bytes);
            EXPECT_EQ(FreeFatEntries(all.data() + offset, static_cast<size_t>(bytes)), bytes / 32) << m.make;
        }
    }
}

TEST(VolumeLayoutOfImages, WhatIsNoVolumeIsNotRead) {
    std::vector<unsigned char> zeros(4096, 0);
    VolumeLayout layout;
    // A marker: the refused reads below must leave the caller's layout as it was, which the last
    // check confirms.
    layout.unit = 7;
    EXPECT_FALSE(LayoutOfFirstSectors(zeros.data(), zeros.size(), &layout));
    // A boot signature without a plausible FAT geometry.
    zeros[510] = 0x55;
    zeros[511] = 0xAA;
    // Together with the next byte this is little-endian 0x0200, 512 bytes per sector; the rest of
    // the geometry stays zero.
    zeros[11] = 0x00;
    zeros[12] = 0x02;
    EXPECT_FALSE(LayoutOfFirstSectors(zeros.data(), zeros.size(), &layout));
    // The length passed counts, not the buffer behind it: 100 bytes end before the signature at
    // 510.
    EXPECT_FALSE(LayoutOfFirstSectors(zeros.data(), 100, &layout));
    EXPECT_EQ(layout.unit, 7u);
}

TEST(FreeFatEntries, DeletedAndNeverUsedEntriesAreFree) {
    // Eight entries of 32 bytes, told apart by their first byte: A and B are in use, 0xE5 marks a
    // deleted one and the other five are zero, so 1 + 5 = 6 are free.
    std::vector<unsigned char> root(size_t{32} * 8, 0);
    root[0] = 'A';
    root[32] = 0xE5;
    root[64] = 'B';
    EXPECT_EQ(FreeFatEntries(root.data(), root.size()), 6u);
    for (size_t i = 0; i < root.size(); i += 32) root[i] = 'C';
    EXPECT_EQ(FreeFatEntries(root.data(), root.size()), 0u);
}

}  // namespace
}  // namespace quorva::platform
