// NTFS: every file and folder takes a record of the master file table
// (MFT), which grows in steps; a file's data takes whole clusters unless it
// is small enough to stay inside its record; a folder's names go into its
// index, inside its own record while they fit, else into index blocks,
// counted half full (a block splits into two halves), with the levels
// above them. A volume that makes 8.3 names gives each long name a second
// index entry and a second name in its record.
#include "quorva/content/allocation_rules.h"
#include "quorva/values/saturating_sum.h"

namespace quorva {

namespace {

using platform::VolumeLayout;

uint64_t Align8(uint64_t bytes) { return (bytes + 7) / 8 * 8; }

// An index entry: its 16-byte head, the name attribute's 66 bytes and the
// name in UTF-16.
uint64_t IndexEntry(uint64_t units) { return Align8(16 + 66 + 2 * units); }

// The 8.3 name an entry gets beside a long one: up to 12 units.
constexpr uint64_t SHORT_NAME_UNITS = 12;

// Of a record, what its head, times, name attribute's fixed part, access
// rights and data attribute's head take, rounded up: the rest holds the
// names and resident data.
constexpr uint64_t RECORD_FIXED_BYTES = 416;

// Where the MFT's first free record lies on a volume just made (Windows and
// mkntfs keep the first records for the system), and the step it grows by
// (ntfs-3g's: 16 records, at least a cluster).
constexpr uint64_t MFT_RESERVED_RECORDS = 64;
constexpr uint64_t MFT_GROWTH_RECORDS = 16;

// An index block's head, its update sequence and the closing entry.
constexpr uint64_t INDEX_BLOCK_OVERHEAD = 64;
// An entry in an upper level also points down.
constexpr uint64_t DOWN_POINTER = 8;
// A folder whose index blocks its record can no longer list in one piece
// takes an attribute list and extension records, one for this many blocks.
constexpr uint64_t BLOCKS_PER_EXTENSION = 64;

bool HasShortName(const VolumeLayout& layout, const NameUnits& name) { return layout.shortNames && !name.shortForm; }

uint64_t NameBytes(const VolumeLayout& layout, const NameUnits& name) {
    uint64_t bytes = Align8(2 * uint64_t{name.utf16});
    if (HasShortName(layout, name)) bytes += Align8(24 + 66 + 2 * SHORT_NAME_UNITS);
    return bytes;
}

void AddEntry(const VolumeLayout& layout, const NameUnits& name, DirectoryAllocation* folder) {
    folder->space += IndexEntry(name.utf16);
    if (HasShortName(layout, name)) folder->space += IndexEntry(SHORT_NAME_UNITS);
}

void File(const VolumeLayout& layout, uint64_t size, const NameUnits& name, DirectoryAllocation* folder) {
    const uint64_t room = RECORD_FIXED_BYTES + NameBytes(layout, name);
    const bool resident = layout.recordBytes > room && Align8(size) <= layout.recordBytes - room;
    if (!resident) folder->bytes = SaturatingAdd(folder->bytes, WholeUnits(size, layout.unit));
    AddEntry(layout, name, folder);
}

void Subdirectory(const VolumeLayout& layout, const NameUnits& name, DirectoryAllocation* folder) {
    AddEntry(layout, name, folder);
}

uint64_t IndexBlocks(const VolumeLayout& layout, const DirectoryAllocation& folder) {
    const uint64_t own = RECORD_FIXED_BYTES + 64 + Align8(2 * uint64_t{folder.ownUnits});
    if (folder.space == 0 || (layout.recordBytes > own && folder.space <= layout.recordBytes - own)) return 0;
    const uint64_t half = (layout.indexBlockBytes - INDEX_BLOCK_OVERHEAD) / 2;
    const uint64_t leaves = (folder.space + half - 1) / half;
    const uint64_t entry = folder.space / folder.entries + DOWN_POINTER;
    const uint64_t perBlock = half / entry > 2 ? half / entry : 2;
    return leaves + UpperLevels(leaves, perBlock, 1);
}

void Close(const VolumeLayout& layout, const DirectoryAllocation& folder, AllocationSums* sums) {
    const uint64_t blocks = IndexBlocks(layout, folder);
    if (blocks == 0) return;
    sums->bytes = SaturatingAdd(sums->bytes, WholeUnits(blocks * layout.indexBlockBytes, layout.unit));
    // The blocks' map of which are in use lives in the record while small.
    if (blocks > BLOCKS_PER_EXTENSION) {
        sums->records += (blocks + BLOCKS_PER_EXTENSION - 1) / BLOCKS_PER_EXTENSION;
        sums->bytes = SaturatingAdd(sums->bytes, layout.unit);
    }
}

// The records, the path's folder among them, in the MFT's growth steps,
// and the MFT's map of records in use (8 records a byte).
uint64_t Total(const VolumeLayout& layout, const AllocationSums& sums, const NameUnits&, uint32_t*) {
    if (sums.folders == 0) return 0;
    const uint64_t records = sums.records + 1;
    const uint64_t growth = MFT_GROWTH_RECORDS * layout.recordBytes;
    const uint64_t step = WholeUnits(growth, layout.unit);
    const uint64_t table = WholeUnits((records + MFT_RESERVED_RECORDS) * layout.recordBytes, step);
    const uint64_t map = WholeUnits((records + 7) / 8, layout.unit);
    return SaturatingAdd(sums.bytes, SaturatingAdd(table, map));
}

uint64_t SizeLimit(const VolumeLayout&) { return 0; }

}  // namespace

const AllocationRules& NtfsRules() {
    static const AllocationRules rules{File, Subdirectory, Close, Total, SizeLimit};
    return rules;
}

}  // namespace quorva
