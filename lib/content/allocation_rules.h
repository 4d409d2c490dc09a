/// \file
/// The rules of each family of formats behind AllocationModel
/// (allocation_model.h): one table per family, each in its own file.
#pragma once

#include <cstdint>

#include "quorva/platform/volume_layout.h"
#include "quorva/content/allocation_model.h"
#include "quorva/content/name_units.h"
#include "quorva/values/saturating_sum.h"

namespace quorva {

/// One family's rules, as AllocationModel calls them (its members say what each does).
struct AllocationRules {
    /// A file's data and its entry (AllocationModel::File).
    void (*file)(const platform::VolumeLayout& layout, uint64_t size, const NameUnits& name,
                 DirectoryAllocation* folder);
    /// A subdirectory's entry (AllocationModel::Subdirectory).
    void (*subdirectory)(const platform::VolumeLayout& layout, const NameUnits& name, DirectoryAllocation* folder);
    /// A folder's own space, read whole (AllocationModel::Close).
    void (*close)(const platform::VolumeLayout& layout, const DirectoryAllocation& folder, AllocationSums* sums);
    /// sums with the start folder's record and entry; the format's tree-wide growth.
    uint64_t (*total)(const platform::VolumeLayout& layout, const AllocationSums& sums, const NameUnits& start,
                      uint32_t* refused);
    /// The first file size the format cannot hold; 0 for none.
    uint64_t (*sizeLimit)(const platform::VolumeLayout& layout);
};

const AllocationRules& FatRules();  ///< FAT12, FAT16, FAT32 (allocation_fat.cpp)
const AllocationRules& ExfatRules();  ///< exFAT (allocation_exfat.cpp)
const AllocationRules& NtfsRules();  ///< NTFS (allocation_ntfs.cpp)
const AllocationRules& ExtRules();  ///< ext2, ext3, ext4 (allocation_ext.cpp)
const AllocationRules& EstimateRules();  ///< every other format (allocation_estimate.cpp)

/// The blocks above count pieces in a tree whose blocks point to perBlock
/// each (> 1), level on level, until a level fits in what the top holds
/// itself (top pieces): 0 when count fits there already. ext's extent tree
/// and NTFS's index levels are such trees.
inline uint64_t UpperLevels(uint64_t count, uint64_t perBlock, uint64_t top) {
    uint64_t blocks = 0;
    for (uint64_t level = count; level > top;) {
        level = (level + perBlock - 1) / perBlock;
        blocks += level;
    }
    return blocks;
}

/// size rounded up to whole units (unit > 0); a size too close to 2^64 to
/// round gives SATURATED_SUM, which no drive holds.
inline uint64_t WholeUnits(uint64_t size, uint64_t unit) {
    return size > SATURATED_SUM - (unit - 1) ? SATURATED_SUM : (size + unit - 1) / unit * unit;
}

}  // namespace quorva
