/*
 * Keeps one zero-filled block from the platform layer for its owner: the constructor and Allocate
 * obtain it, the destructor and Free return it, and a new size needs Free first, since Allocate
 * refuses while a block exists.
 */
#include "quorva/records/memory_block.h"

#include <cstring>

#include "quorva/platform/system_calls.h"

namespace quorva {

MemoryBlock::MemoryBlock(int size) { Allocate(size); }

MemoryBlock::~MemoryBlock() { Free(); }

bool MemoryBlock::Allocate(int size) {
    if (data_ != nullptr || size < 1) return false;
    void* block = platform::Os().allocateZeroed(static_cast<size_t>(size));
    if (block == nullptr) return false;
    data_ = block;
    size_ = size;
    return true;
}

void MemoryBlock::Clear() {
    if (data_ != nullptr) std::memset(data_, 0, static_cast<size_t>(size_));
}

void MemoryBlock::Free() {
    if (data_ != nullptr) platform::Os().freeBlock(data_);
    data_ = nullptr;
    size_ = 0;
}

}  // namespace quorva
