/// \file
/// What a volume's format asks of the files copied onto it: the format, the
/// unit it allocates in, and the few parameters that decide how much room
/// each file and folder takes there (volumeLayout, system_call_list.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorva::platform {

/// The formats whose allocation the library knows, and the kinds it does not
/// count exactly (TMPFS to OTHER), UNKNOWN where the volume cannot be told.
enum class VolumeFormat : uint8_t {
    UNKNOWN,  ///< the volume cannot be told (a FUSE mount whose device cannot be read)
    FAT12,  ///< FAT of fewer than 4,085 clusters
    FAT16,  ///< FAT of fewer than 65,525 clusters
    FAT32,  ///< FAT of 65,525 clusters or more
    EXFAT,  ///< exFAT
    NTFS,  ///< NTFS
    EXT2,  ///< ext2: no journal
    EXT3,  ///< ext3: a journal, nothing ext3 cannot read
    EXT4,  ///< ext4: extents, flexible groups or 64-bit
    TMPFS,  ///< tmpfs and ramfs
    BTRFS,  ///< btrfs
    XFS,  ///< XFS
    REFS,  ///< ReFS
    NETWORK,  ///< a share of another machine, whatever it holds
    OTHER,  ///< a format the library does not know
};

/// ext2/3/4 features that change what a file or folder takes.
constexpr uint32_t EXT_EXTENTS = 1;  ///< files map their blocks by extents, not by indirect blocks
constexpr uint32_t EXT_DIR_INDEX = 2;  ///< folders of more than one block are hashed trees
constexpr uint32_t EXT_METADATA_CSUM = 4;  ///< each folder block ends in a 12-byte checksum entry
constexpr uint32_t EXT_INLINE_DATA = 8;  ///< small files and folders may live inside their inode
constexpr uint32_t EXT_HUGE_FILE = 16;  ///< a file may count more than 2^32 sectors
constexpr uint32_t EXT_LARGE_DIR = 32;  ///< folder trees of three levels

/// Unknown counts are left at their largest value: nothing is refused for them.
constexpr uint64_t UNKNOWN_COUNT = UINT64_MAX;

/// What volumeLayout answers (system_call_list.h).
struct VolumeLayout {
    VolumeFormat format = VolumeFormat::UNKNOWN;  ///< the format, as the volume itself records it where it can be read
    /// The cluster or block in bytes, as the volume itself records it; never
    /// a FUSE driver's transfer size. 0 when not known.
    uint64_t unit = 0;
    uint32_t recordBytes = 0;  ///< NTFS: one MFT record
    uint32_t indexBlockBytes = 0;  ///< NTFS: one folder index block
    /// NTFS: whether the volume may give a long name an 8.3 name beside it.
    /// True unless it is known to make none (Linux's drivers make none).
    bool shortNames = true;
    uint32_t extFeatures = 0;  ///< ext2/3/4: EXT_* bits
    uint32_t inodeBytes = 0;  ///< ext2/3/4: one inode
    uint64_t freeInodes = UNKNOWN_COUNT;  ///< ext2/3/4: inodes the caller may still take
    uint64_t rootEntriesFree = UNKNOWN_COUNT;  ///< FAT12/16: free 32-byte entries of the fixed root
};

/// The layout a volume's first sectors record: a FAT12/16/32, exFAT or NTFS
/// boot sector at byte 0, or an ext2/3/4 superblock at byte 1024 (bytes at
/// least 2048 for that). False, and layout untouched, for anything else.
/// rootEntriesFree is not filled (ReadFatRootRegion).
bool LayoutOfFirstSectors(const unsigned char* bytes, size_t length, VolumeLayout* layout);

/// FAT12/16: where the fixed root folder lies on the volume (bytes from its
/// start) and how long it is; false for other formats or a sector that is
/// not FAT12/16's.
bool FatRootRegion(const unsigned char* bootSector, size_t length, uint64_t* offset, uint64_t* bytes);

/// The free 32-byte entries of a FAT root folder's bytes: deleted entries and
/// everything from the first never-used one on.
uint64_t FreeFatEntries(const unsigned char* root, size_t length);

}  // namespace quorva::platform
