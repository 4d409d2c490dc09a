// exFAT: a file takes whole clusters; a folder holds for every name a file
// entry, a stream entry and a name entry for each 15 UTF-16 units, 32 bytes
// each, in whole clusters, and at least one cluster. The allocation bitmap
// and the up-case table are laid out when the volume is formatted.
#include "quorva/content/allocation_rules.h"
#include "quorva/values/saturating_sum.h"

namespace quorva {

namespace {

using platform::VolumeLayout;

constexpr uint64_t ENTRY_BYTES = 32;
constexpr uint64_t UNITS_PER_NAME_ENTRY = 15;
// A folder may grow to 256 MiB.
constexpr uint64_t FOLDER_BYTE_LIMIT = 256ull << 20;

uint64_t Entries(const NameUnits& name) {
    const uint64_t units = name.utf16 > 0 ? name.utf16 : 1;
    return 2 + (units + UNITS_PER_NAME_ENTRY - 1) / UNITS_PER_NAME_ENTRY;
}

void File(const VolumeLayout& layout, uint64_t size, const NameUnits& name, DirectoryAllocation* folder) {
    folder->bytes = SaturatingAdd(folder->bytes, WholeUnits(size, layout.unit));
    folder->space += Entries(name);
}

void Subdirectory(const VolumeLayout&, const NameUnits& name, DirectoryAllocation* folder) {
    folder->space += Entries(name);
}

void Close(const VolumeLayout& layout, const DirectoryAllocation& folder, AllocationSums* sums) {
    const uint64_t bytes = folder.space * ENTRY_BYTES;
    if (bytes > FOLDER_BYTE_LIMIT) sums->refused |= ALLOCATION_FOLDER_TOO_LARGE;
    sums->bytes = SaturatingAdd(sums->bytes, bytes > 0 ? WholeUnits(bytes, layout.unit) : layout.unit);
}

// The path's entry in the target's folder: in a cluster that has room or in
// one more, the one cluster either way the count allows.
uint64_t Total(const VolumeLayout&, const AllocationSums& sums, const NameUnits&, uint32_t*) { return sums.bytes; }

uint64_t SizeLimit(const VolumeLayout&) { return 0; }

}  // namespace

const AllocationRules& ExfatRules() {
    static const AllocationRules rules{File, Subdirectory, Close, Total, SizeLimit};
    return rules;
}

}  // namespace quorva
