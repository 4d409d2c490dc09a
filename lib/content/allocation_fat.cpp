// FAT12, FAT16 and FAT32: a file takes whole clusters; a folder holds "."
// and "..", and for every name one 32-byte entry and a long-name entry for
// each 13 UTF-16 units of it, in whole clusters. Long-name entries are
// counted for every name, an upper-case 8.3 one too: fusefat writes them
// so, and a writer that stores such a name alone takes 32 bytes less.
#include "quorva/content/allocation_rules.h"
#include "quorva/values/saturating_sum.h"

namespace quorva {

namespace {

using platform::VolumeLayout;

constexpr uint64_t ENTRY_BYTES = 32;
constexpr uint64_t UNITS_PER_LONG_ENTRY = 13;
// A folder's entries are numbered in 16 bits.
constexpr uint64_t FOLDER_ENTRY_LIMIT = 65536;
// The first size a 32-bit file size cannot hold.
constexpr uint64_t FOUR_GIB = 4294967296ull;

uint64_t Entries(const NameUnits& name) {
    const uint64_t units = name.utf16 > 0 ? name.utf16 : 1;
    return 1 + (units + UNITS_PER_LONG_ENTRY - 1) / UNITS_PER_LONG_ENTRY;
}

void File(const VolumeLayout& layout, uint64_t size, const NameUnits& name, DirectoryAllocation* folder) {
    folder->bytes = SaturatingAdd(folder->bytes, WholeUnits(size, layout.unit));
    folder->space += Entries(name);
}

void Subdirectory(const VolumeLayout&, const NameUnits& name, DirectoryAllocation* folder) {
    folder->space += Entries(name);
}

void Close(const VolumeLayout& layout, const DirectoryAllocation& folder, AllocationSums* sums) {
    const uint64_t entries = 2 + folder.space;
    if (entries > FOLDER_ENTRY_LIMIT) sums->refused |= ALLOCATION_FOLDER_TOO_LARGE;
    sums->bytes = SaturatingAdd(sums->bytes, WholeUnits(entries * ENTRY_BYTES, layout.unit));
}

// The path's folder is one more entry in the target's folder: in a cluster
// that has room or in one more (the one cluster either way the count
// allows), but a FAT12/16 root cannot grow.
uint64_t Total(const VolumeLayout& layout, const AllocationSums& sums, const NameUnits& start, uint32_t* refused) {
    if (layout.format != platform::VolumeFormat::FAT32 && layout.rootEntriesFree < Entries(start)) {
        *refused |= ALLOCATION_ROOT_FULL;
    }
    return sums.bytes;
}

uint64_t SizeLimit(const VolumeLayout&) { return FOUR_GIB; }

}  // namespace

const AllocationRules& FatRules() {
    static const AllocationRules rules{File, Subdirectory, Close, Total, SizeLimit};
    return rules;
}

}  // namespace quorva
