// Every format the model cannot count exactly (tmpfs, btrfs, XFS, ReFS, a
// network share, one that cannot be told): each file rounded up to the
// unit, each folder one unit, and ESTIMATE_MARGIN_PER_ENTRY more for each
// file and folder, which covers what these formats keep per entry (an XFS
// inode of 512 bytes and its entry, btrfs's items kept twice).
#include "quorva/content/allocation_rules.h"
#include "quorva/values/saturating_sum.h"

namespace quorva {

namespace {

using platform::VolumeLayout;

void File(const VolumeLayout& layout, uint64_t size, const NameUnits&, DirectoryAllocation* folder) {
    folder->bytes = SaturatingAdd(folder->bytes, WholeUnits(size, layout.unit) + ESTIMATE_MARGIN_PER_ENTRY);
}

void Subdirectory(const VolumeLayout&, const NameUnits&, DirectoryAllocation*) {}

void Close(const VolumeLayout& layout, const DirectoryAllocation&, AllocationSums* sums) {
    sums->bytes = SaturatingAdd(sums->bytes, layout.unit + ESTIMATE_MARGIN_PER_ENTRY);
}

uint64_t Total(const VolumeLayout&, const AllocationSums& sums, const NameUnits&, uint32_t*) { return sums.bytes; }

uint64_t SizeLimit(const VolumeLayout&) { return 0; }

}  // namespace

const AllocationRules& EstimateRules() {
    static const AllocationRules rules{File, Subdirectory, Close, Total, SizeLimit};
    return rules;
}

}  // namespace quorva
