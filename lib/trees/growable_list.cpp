#include "quorva/trees/growable_list.h"

#include <cstring>

#include "quorva/platform/system_calls.h"

namespace quorva {

namespace {
constexpr size_t BLOCK_TARGET_BYTES = 1u << 20;
}  // namespace

GrowableList::~GrowableList() { FreeBlocks(); }

void GrowableList::FreeBlocks() {
    for (unsigned char* block : blocks_) platform::Os().freeBlock(block);
    blocks_.clear();
    count_ = 0;
}

void GrowableList::StartAnew(uint32_t entrySize) {
    FreeBlocks();
    entrySize_ = entrySize;
    // 792-byte entries give 1048576 / 792 = 1323 per block, and an entry above the target gets a
    // block to itself.
    entriesPerBlock_ = entrySize == 0 ? 0 : static_cast<int>(BLOCK_TARGET_BYTES / entrySize);
    if (entrySize != 0 && entriesPerBlock_ < 1) entriesPerBlock_ = 1;
    blockBytes_ = static_cast<size_t>(entriesPerBlock_) * entrySize;
}

void* GrowableList::Write(int index) {
    if (index < 0 || index > count_ || entrySize_ == 0) return nullptr;
    const size_t block = static_cast<size_t>(index / entriesPerBlock_);
    // An index of at most count_ can be no further than one block past the last, so a single
    // allocation is enough.
    if (block == blocks_.size()) {
        void* fresh = platform::Os().allocateZeroed(blockBytes_);
        if (fresh == nullptr) return nullptr;
        blocks_.push_back(static_cast<unsigned char*>(fresh));
    }
    unsigned char* entry = blocks_[block] + static_cast<size_t>(index % entriesPerBlock_) * entrySize_;
    if (index < count_) {
        std::memset(entry, 0, entrySize_);
    } else {
        count_ = index + 1;
    }
    return entry;
}

void* GrowableList::At(int index) {
    if (index < 0 || index >= count_) return nullptr;
    return blocks_[static_cast<size_t>(index / entriesPerBlock_)] +
           static_cast<size_t>(index % entriesPerBlock_) * entrySize_;
}

const void* GrowableList::At(int index) const { return const_cast<GrowableList*>(this)->At(index); }

}  // namespace quorva
