// ext2, ext3 and ext4: a file takes whole blocks and, when large, the
// blocks that map them (an extent tree, or ext2/3's indirect blocks); a
// folder's entries (8 bytes and the name's bytes rounded up to 4) fill
// blocks one after the other, each block ending in a checksum entry where
// the volume has that feature; a folder of more than one block is a hashed
// tree, counted with half-full leaves under its root block and index
// blocks. Every file and folder takes an inode, and the volume holds only
// so many. Inline data (small files and folders inside their inode) only
// where the volume has the feature.
#include "quorva/content/allocation_rules.h"
#include "quorva/values/saturating_sum.h"

namespace quorva {

namespace {

using platform::VolumeLayout;

bool Has(const VolumeLayout& layout, uint32_t feature) { return (layout.extFeatures & feature) != 0; }

// What the 60 bytes of an inode's block map hold as inline data for sure;
// a folder keeps 4 of them for its parent.
constexpr uint64_t INLINE_BYTES = 60;
constexpr uint64_t INLINE_FOLDER_BYTES = 56;
// The longest run one extent maps, and the extents the inode holds itself.
constexpr uint64_t EXTENT_BLOCKS = 32768;
constexpr uint64_t INODE_EXTENTS = 4;
constexpr uint64_t FOLDER_CHECKSUM_TAIL = 12;
constexpr uint64_t DIRECT_BLOCKS = 12;

uint64_t Usable(const VolumeLayout& layout) {
    return layout.unit - (Has(layout, platform::EXT_METADATA_CSUM) ? FOLDER_CHECKSUM_TAIL : 0);
}

// The blocks that map blocks of data.
uint64_t MapBlocks(const VolumeLayout& layout, uint64_t blocks) {
    if (Has(layout, platform::EXT_EXTENTS)) {
        const uint64_t extents = (blocks + EXTENT_BLOCKS - 1) / EXTENT_BLOCKS;
        if (extents <= INODE_EXTENTS) return 0;
        const uint64_t tail = Has(layout, platform::EXT_METADATA_CSUM) ? 4 : 0;
        const uint64_t perBlock = (layout.unit - 12 - tail) / 12;
        return UpperLevels(extents, perBlock, INODE_EXTENTS);
    }
    const uint64_t pointers = layout.unit / 4;
    if (blocks <= DIRECT_BLOCKS) return 0;
    uint64_t rest = blocks - DIRECT_BLOCKS;
    uint64_t map = 1;
    if (rest <= pointers) return map;
    rest -= pointers;
    const uint64_t squared = pointers * pointers;
    const uint64_t twice = rest < squared ? rest : squared;
    map += 1 + (twice + pointers - 1) / pointers;
    if (rest <= squared) return map;
    rest -= squared;
    return map + 1 + (rest + squared - 1) / squared + (rest + pointers - 1) / pointers;
}

void AddEntry(const VolumeLayout& layout, const NameUnits& name, DirectoryAllocation* folder) {
    const uint64_t entry = 8 + (name.utf8 + 3) / 4 * 4;
    folder->space += entry;
    // An entry never spans two blocks.
    if (folder->lastBlock + entry > Usable(layout)) {
        ++folder->blocks;
        folder->lastBlock = entry;
    } else {
        folder->lastBlock += entry;
    }
}

void File(const VolumeLayout& layout, uint64_t size, const NameUnits& name, DirectoryAllocation* folder) {
    AddEntry(layout, name, folder);
    if (size == 0 || (Has(layout, platform::EXT_INLINE_DATA) && size <= INLINE_BYTES)) return;
    const uint64_t blocks = (size + layout.unit - 1) / layout.unit;
    folder->bytes = SaturatingAdd(folder->bytes, SaturatingMultiply(blocks + MapBlocks(layout, blocks), layout.unit));
}

void Subdirectory(const VolumeLayout& layout, const NameUnits& name, DirectoryAllocation* folder) {
    AddEntry(layout, name, folder);
}

// A hashed folder: the root block ("." and ".." with the index), the
// leaves at half their room, and index blocks when the root cannot point
// at them all; without large_dir two levels at most.
uint64_t HashedBlocks(const VolumeLayout& layout, const DirectoryAllocation& folder, uint32_t* refused) {
    const uint64_t tail = Has(layout, platform::EXT_METADATA_CSUM) ? 8 : 0;
    const uint64_t half = Usable(layout) / 2;
    const uint64_t leaves = (folder.space + half - 1) / half;
    const uint64_t rootPointers = (layout.unit - 32 - tail) / 8;
    const uint64_t nodePointers = (layout.unit - 16 - tail) / 8;
    if (leaves <= rootPointers) return 1 + leaves;
    uint64_t nodes = (leaves + nodePointers - 1) / nodePointers;
    if (nodes > rootPointers) {
        if (!Has(layout, platform::EXT_LARGE_DIR)) *refused |= ALLOCATION_FOLDER_TOO_LARGE;
        nodes += (nodes + nodePointers - 1) / nodePointers;
    }
    return 1 + leaves + nodes;
}

void Close(const VolumeLayout& layout, const DirectoryAllocation& folder, AllocationSums* sums) {
    if (Has(layout, platform::EXT_INLINE_DATA) && folder.space <= INLINE_FOLDER_BYTES) return;
    uint64_t blocks = folder.blocks;
    if (blocks > 1 && Has(layout, platform::EXT_DIR_INDEX)) blocks = HashedBlocks(layout, folder, &sums->refused);
    sums->bytes = SaturatingAdd(sums->bytes, SaturatingMultiply(blocks + MapBlocks(layout, blocks), layout.unit));
}

// The path's folder takes an inode too; its entry goes into the target's
// folder (a block with room or one more: the one block the count allows).
uint64_t Total(const VolumeLayout& layout, const AllocationSums& sums, const NameUnits&, uint32_t* refused) {
    if (sums.folders > 0 && sums.records + 1 > layout.freeInodes) *refused |= ALLOCATION_INODES_SHORT;
    return sums.bytes;
}

// The largest file: what its block map reaches (2^32 blocks by extents,
// 12 direct and three levels of indirect blocks otherwise), and without
// huge_file what a 32-bit count of 512-byte sectors, its map included,
// holds.
uint64_t SizeLimit(const VolumeLayout& layout) {
    const uint64_t pointers = layout.unit / 4;
    uint64_t blocks = Has(layout, platform::EXT_EXTENTS)
                          ? (1ull << 32) - 1
                          : DIRECT_BLOCKS + pointers + pointers * pointers + pointers * pointers * pointers;
    if (!Has(layout, platform::EXT_HUGE_FILE) && layout.unit >= 512) {
        const uint64_t sectorBlocks = ((1ull << 32) - 1) / (layout.unit / 512);
        const uint64_t fit = sectorBlocks - MapBlocks(layout, sectorBlocks);
        if (fit < blocks) blocks = fit;
    }
    return blocks * layout.unit + 1;
}

}  // namespace

const AllocationRules& ExtRules() {
    static const AllocationRules rules{File, Subdirectory, Close, Total, SizeLimit};
    return rules;
}

}  // namespace quorva
