// The formats' own records of their layout, read from a volume's first
// sectors; the same on every backend, so that what a FUSE driver or a
// device shows is read by one rule.
#include "quorva/platform/volume_layout.h"

#include <cstring>

namespace quorva::platform {

namespace {

uint32_t Little16(const unsigned char* p) { return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8; }

uint32_t Little32(const unsigned char* p) { return Little16(p) | Little16(p + 2) << 16; }

bool PowerOfTwo(uint64_t value) { return value != 0 && (value & (value - 1)) == 0; }

// NTFS gives a record's size in clusters when positive and as a power of
// two in bytes when negative (records smaller than a cluster).
uint64_t NtfsRecordSize(unsigned char field, uint64_t cluster) {
    const int value = field < 0x80 ? field : field - 0x100;
    if (value > 0) return static_cast<uint64_t>(value) * cluster;
    if (value < -31 || value == 0) return 0;
    return 1ull << -value;
}

bool NtfsLayout(const unsigned char* s, VolumeLayout* layout) {
    const uint32_t sector = Little16(s + 11);
    // Clusters of more than 128 sectors are written as a negative power of two.
    const int perCluster = s[13] <= 0x80 ? s[13] : -1;
    uint64_t cluster = 0;
    if (perCluster > 0) {
        cluster = static_cast<uint64_t>(sector) * static_cast<uint64_t>(perCluster);
    } else if (s[13] >= 0xE0) {
        cluster = 1ull << (256 - s[13]);
    }
    const uint64_t record = NtfsRecordSize(s[0x40], cluster);
    const uint64_t index = NtfsRecordSize(s[0x44], cluster);
    if (!PowerOfTwo(sector) || !PowerOfTwo(cluster) || !PowerOfTwo(record) || !PowerOfTwo(index)) return false;
    layout->format = VolumeFormat::NTFS;
    layout->unit = cluster;
    layout->recordBytes = static_cast<uint32_t>(record);
    layout->indexBlockBytes = static_cast<uint32_t>(index);
    return true;
}

bool ExfatLayout(const unsigned char* s, VolumeLayout* layout) {
    const unsigned sectorShift = s[108];
    const unsigned clusterShift = s[109];
    if (sectorShift < 9 || sectorShift > 12 || sectorShift + clusterShift > 25) return false;
    layout->format = VolumeFormat::EXFAT;
    layout->unit = 1ull << (sectorShift + clusterShift);
    return true;
}

struct FatGeometry {
    uint64_t sector = 0;
    uint64_t cluster = 0;
    uint64_t clusters = 0;
    uint64_t rootOffset = 0;
    uint64_t rootBytes = 0;
};

// The FAT type follows from the count of clusters alone, as the format's
// own description says; the text at offset 54 or 82 is only a label.
bool FatGeometryOf(const unsigned char* s, FatGeometry* fat) {
    if (s[510] != 0x55 || s[511] != 0xAA) return false;
    const uint64_t sector = Little16(s + 11);
    const uint64_t perCluster = s[13];
    const uint64_t reserved = Little16(s + 14);
    const uint64_t fats = s[16];
    const uint64_t rootEntries = Little16(s + 17);
    const uint64_t fatSectors = Little16(s + 22) != 0 ? Little16(s + 22) : Little32(s + 36);
    const uint64_t sectors = Little16(s + 19) != 0 ? Little16(s + 19) : Little32(s + 32);
    if (sector < 512 || sector > 4096 || !PowerOfTwo(sector) || !PowerOfTwo(perCluster) || reserved == 0 || fats == 0 ||
        fatSectors == 0) {
        return false;
    }
    const uint64_t rootSectors = (rootEntries * 32 + sector - 1) / sector;
    const uint64_t metadata = reserved + fats * fatSectors + rootSectors;
    if (sectors <= metadata) return false;
    fat->sector = sector;
    fat->cluster = sector * perCluster;
    fat->clusters = (sectors - metadata) / perCluster;
    fat->rootOffset = (reserved + fats * fatSectors) * sector;
    fat->rootBytes = rootEntries * 32;
    return true;
}

bool FatLayout(const unsigned char* s, VolumeLayout* layout) {
    FatGeometry fat;
    if (!FatGeometryOf(s, &fat)) return false;
    layout->format = fat.clusters < 4085    ? VolumeFormat::FAT12
                     : fat.clusters < 65525 ? VolumeFormat::FAT16
                                            : VolumeFormat::FAT32;
    layout->unit = fat.cluster;
    return true;
}

bool ExtLayout(const unsigned char* superblock, VolumeLayout* layout) {
    if (Little16(superblock + 0x38) != 0xEF53) return false;
    const uint32_t logBlock = Little32(superblock + 0x18);
    if (logBlock > 6) return false;
    const uint32_t compat = Little32(superblock + 0x5C);
    const uint32_t incompat = Little32(superblock + 0x60);
    const uint32_t readOnlyCompat = Little32(superblock + 0x64);
    // Revision 0 has 128-byte inodes and no feature words.
    const bool dynamic = Little32(superblock + 0x4C) >= 1;
    uint32_t features = 0;
    if (dynamic) {
        if ((incompat & 0x40) != 0) features |= EXT_EXTENTS;
        if ((compat & 0x20) != 0) features |= EXT_DIR_INDEX;
        if ((readOnlyCompat & 0x400) != 0) features |= EXT_METADATA_CSUM;
        if ((incompat & 0x8000) != 0) features |= EXT_INLINE_DATA;
        if ((readOnlyCompat & 0x8) != 0) features |= EXT_HUGE_FILE;
        if ((incompat & 0x4000) != 0) features |= EXT_LARGE_DIR;
    }
    const bool journal = dynamic && (compat & 0x4) != 0;
    // What ext3 cannot read makes it ext4: extents, flexible groups, 64-bit.
    const bool fourth = dynamic && (incompat & (0x40 | 0x200 | 0x80)) != 0;
    layout->format = fourth ? VolumeFormat::EXT4 : journal ? VolumeFormat::EXT3 : VolumeFormat::EXT2;
    layout->unit = 1024ull << logBlock;
    layout->extFeatures = features;
    layout->inodeBytes = dynamic ? Little16(superblock + 0x58) : 128;
    return true;
}

}  // namespace

bool LayoutOfFirstSectors(const unsigned char* bytes, size_t length, VolumeLayout* layout) {
    if (length < 512) return false;
    VolumeLayout found = *layout;
    bool known = false;
    if (std::memcmp(bytes + 3, "NTFS    ", 8) == 0) {
        known = NtfsLayout(bytes, &found);
    } else if (std::memcmp(bytes + 3, "EXFAT   ", 8) == 0) {
        known = ExfatLayout(bytes, &found);
    } else if (length >= 2048 && Little16(bytes + 1024 + 0x38) == 0xEF53) {
        known = ExtLayout(bytes + 1024, &found);
    } else {
        known = FatLayout(bytes, &found);
    }
    if (known) *layout = found;
    return known;
}

bool FatRootRegion(const unsigned char* bootSector, size_t length, uint64_t* offset, uint64_t* bytes) {
    if (length < 512 || std::memcmp(bootSector + 3, "NTFS    ", 8) == 0 ||
        std::memcmp(bootSector + 3, "EXFAT   ", 8) == 0) {
        return false;
    }
    FatGeometry fat;
    if (!FatGeometryOf(bootSector, &fat) || fat.clusters >= 65525 || fat.rootBytes == 0) return false;
    *offset = fat.rootOffset;
    *bytes = fat.rootBytes;
    return true;
}

uint64_t FreeFatEntries(const unsigned char* root, size_t length) {
    uint64_t free = 0;
    for (size_t at = 0; at + 32 <= length; at += 32) {
        // 0: this entry and all after it were never used.
        if (root[at] == 0x00) return free + (length - at) / 32;
        if (root[at] == 0xE5) ++free;
    }
    return free;
}

}  // namespace quorva::platform
