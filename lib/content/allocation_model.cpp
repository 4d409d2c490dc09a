/*
 * Chooses one family's rules from the volume's layout and sends each call through them, doing the
 * counting common to all formats here. File and Subdirectory fill a folder's tally, Close moves it
 * into the sums, and Total comes last. The tallies belong to the caller; the model itself stays
 * unchanged.
 */
#include "quorva/content/allocation_model.h"

#include "quorva/content/allocation_rules.h"
#include "quorva/values/saturating_sum.h"

namespace quorva {

namespace {

using platform::VolumeFormat;

const AllocationRules& RulesOf(const platform::VolumeLayout& layout) {
    // A volume that names no unit cannot be counted in it.
    if (layout.unit == 0) return EstimateRules();
    switch (layout.format) {
    case VolumeFormat::FAT12:
    case VolumeFormat::FAT16:
    case VolumeFormat::FAT32: return FatRules();
    case VolumeFormat::EXFAT: return ExfatRules();
    case VolumeFormat::NTFS:
        // The NTFS rules subtract 64 from the index block size unsigned, so a 0 there would wrap.
        return layout.recordBytes > 0 && layout.indexBlockBytes > 0 ? NtfsRules() : EstimateRules();
    case VolumeFormat::EXT2:
    case VolumeFormat::EXT3:
    case VolumeFormat::EXT4: return ExtRules();
    default: return EstimateRules();
    }
}

platform::VolumeLayout WithUnit(platform::VolumeLayout layout) {
    if (layout.unit == 0) layout.unit = 4096;
    return layout;
}

}  // namespace

// RulesOf gets the caller's layout, since layout_ no longer shows a unit of 0.
AllocationModel::AllocationModel(const platform::VolumeLayout& layout)
    : layout_(WithUnit(layout)), rules_(&RulesOf(layout)) {}

bool AllocationModel::Estimated() const { return rules_ == &EstimateRules(); }

uint64_t AllocationModel::FileSizeLimit() const { return rules_->sizeLimit(layout_); }

void AllocationModel::File(uint64_t size, const NameUnits& name, DirectoryAllocation* folder) const {
    ++folder->entries;
    rules_->file(layout_, size, name, folder);
}

void AllocationModel::Subdirectory(const NameUnits& name, DirectoryAllocation* folder) const {
    ++folder->entries;
    rules_->subdirectory(layout_, name, folder);
}

void AllocationModel::Close(const DirectoryAllocation& folder, AllocationSums* sums) const {
    ++sums->folders;
    sums->bytes = SaturatingAdd(sums->bytes, folder.bytes);
    // One record per name, so a folder's own record is counted by its parent.
    sums->records += folder.entries;
    rules_->close(layout_, folder, sums);
}

// Closes one empty folder apart and multiplies: by the estimate with 4096-byte units, three
// folders add 3 * 5120 = 15360 bytes. Their records stay 0 here, having no entries.
void AllocationModel::CloseEmpty(uint64_t count, AllocationSums* sums) const {
    AllocationSums empty;
    Close(DirectoryAllocation{}, &empty);
    sums->bytes = SaturatingAdd(sums->bytes, empty.bytes * count);
    sums->records += empty.records * count;
    sums->folders += count;
    sums->refused |= count > 0 ? empty.refused : 0;
}

uint64_t AllocationModel::Total(const AllocationSums& sums, const NameUnits& start, uint32_t* refused) const {
    *refused |= sums.refused;
    return rules_->total(layout_, sums, start, refused);
}

}  // namespace quorva
