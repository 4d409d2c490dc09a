/// \file
/// What a copy of a tree takes on a target volume, counted from the names
/// and sizes the walk reads and the target's format and unit
/// (platform::VolumeLayout): files' clusters, each folder's own entries in
/// whole clusters or blocks, the formats' records (NTFS's file table,
/// ext's inodes), and what a format refuses however free it is. It counts
/// a copy that creates each file once under its final name, as cp -r,
/// robocopy or Explorer do. One family of formats per file:
/// allocation_fat.cpp (FAT12/16/32), allocation_exfat.cpp,
/// allocation_ntfs.cpp, allocation_ext.cpp (ext2/3/4), and
/// allocation_estimate.cpp for every other format.
#pragma once

#include <cstdint>

#include "quorva/platform/volume_layout.h"
#include "quorva/content/name_units.h"
#include "quorva/values/saturating_sum.h"

namespace quorva {

/// What a format refuses however much is free (ContentTotal::allocationRefused).
constexpr uint32_t ALLOCATION_FOLDER_TOO_LARGE = 1;  ///< a folder holds more entries than the format takes
constexpr uint32_t ALLOCATION_ROOT_FULL = 2;  ///< FAT12/16: the fixed root has no room for the path's folder
constexpr uint32_t ALLOCATION_INODES_SHORT = 4;  ///< ext2/3/4: more files and folders than free inodes

/// Every other format: the file rounded up to the unit, a folder one unit,
/// and this much more for each file and folder (their records and entries).
constexpr uint64_t ESTIMATE_MARGIN_PER_ENTRY = 1024;

/// One folder's count, while the walk reads it.
struct DirectoryAllocation {
    uint32_t ownUnits = 0;  ///< the folder's own name, in UTF-16 units (NTFS keeps it in the folder's record)
    uint64_t bytes = 0;  ///< its files' data
    uint64_t entries = 0;  ///< its names
    uint64_t space = 0;  ///< its entries in the format's measure (FAT slots, NTFS index bytes, ext entry bytes)
    uint64_t blocks = 1;  ///< ext: the blocks its entries fill one after the other
    uint64_t lastBlock = 24;  ///< ext: bytes taken in the last of them ("." and ".." first)
};

/// The whole tree's count, summed over the folders in any order.
struct AllocationSums {
    uint64_t bytes = 0;  ///< data and folders' own space
    uint64_t records = 0;  ///< NTFS: MFT records; ext: inodes
    uint64_t folders = 0;  ///< folders closed
    uint32_t refused = 0;  ///< ALLOCATION_* bits

    /// Adds another thread's sums.
    void Add(const AllocationSums& other) {
        bytes = SaturatingAdd(bytes, other.bytes);
        records += other.records;
        folders += other.folders;
        refused |= other.refused;
    }
};

/// A family's rules (allocation_rules.h) over one volume's layout.
struct AllocationRules;

/// The count for one target volume; const and shared by the walk's threads.
class AllocationModel {
public:
    /// The rules of layout's format (a unit of 0 counts as an estimate in
    /// 4 KiB units).
    explicit AllocationModel(const platform::VolumeLayout& layout);

    /// True for formats the model cannot count exactly (tmpfs, btrfs, XFS,
    /// ReFS, network shares, unknown): their count is the estimate of
    /// ESTIMATE_MARGIN_PER_ENTRY.
    bool Estimated() const;
    /// The first file size the format cannot hold (FAT: 4 GiB; ext: by its
    /// block size and features); 0 for none.
    uint64_t FileSizeLimit() const;

    /// A folder's count begins: its own name as its parent's read gave it.
    void Open(const NameUnits& own, DirectoryAllocation* folder) const { folder->ownUnits = own.utf16; }
    /// A file of size bytes named name in folder (a link counts as a file of 0 bytes).
    void File(uint64_t size, const NameUnits& name, DirectoryAllocation* folder) const;
    /// A subdirectory's entry in folder; its own content counts when it is read.
    void Subdirectory(const NameUnits& name, DirectoryAllocation* folder) const;
    /// The folder was read whole: its own space and its entries' records go
    /// into sums. An unreadable folder counts as an empty one.
    void Close(const DirectoryAllocation& folder, AllocationSums* sums) const;
    /// count folders that could not be read, each as an empty one.
    void CloseEmpty(uint64_t count, AllocationSums* sums) const;
    /// The tree's total in bytes: the sums, the folder the path becomes
    /// (start, as the caller named it: one more folder and one entry in the
    /// target's folder) and what grows with the whole tree (NTFS's table);
    /// what the format refuses goes into *refused.
    uint64_t Total(const AllocationSums& sums, const NameUnits& start, uint32_t* refused) const;

private:
    platform::VolumeLayout layout_;
    const AllocationRules* rules_;
};

}  // namespace quorva
