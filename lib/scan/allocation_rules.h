/// \file
/// The rules of each family of formats behind AllocationModel
/// (allocation_model.h): one table per family, each in its own file.
#pragma once

#include <cstdint>

#include "quorva/platform/volume_layout.h"
#include "quorva/scan/allocation_model.h"
#include "quorva/scan/name_units.h"

namespace quorva {

struct AllocationRules {
    void (*file)(const platform::VolumeLayout& layout, uint64_t size, const NameUnits& name,
                 DirectoryAllocation* folder);
    void (*subdirectory)(const platform::VolumeLayout& layout, const NameUnits& name, DirectoryAllocation* folder);
    void (*close)(const platform::VolumeLayout& layout, const DirectoryAllocation& folder, AllocationSums* sums);
    /// sums with the start folder's record and entry; the format's tree-wide growth.
    uint64_t (*total)(const platform::VolumeLayout& layout, const AllocationSums& sums, const NameUnits& start,
                      uint32_t* refused);
    uint64_t (*sizeLimit)(const platform::VolumeLayout& layout);
};

const AllocationRules& FatRules();
const AllocationRules& ExfatRules();
const AllocationRules& NtfsRules();
const AllocationRules& ExtRules();
const AllocationRules& EstimateRules();

/// size rounded up to whole units (unit > 0).
inline uint64_t WholeUnits(uint64_t size, uint64_t unit) { return (size + unit - 1) / unit * unit; }

}  // namespace quorva
