/// \file
/// Zero-filled memory: one block of bytes, and the address arithmetic of
/// arrays of fixed-size elements that the record store and the name tables use.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorva {

/// base + index * elementSize, computed without overflow of the product; no
/// checks otherwise.
inline void* ElementAt(void* base, int index, size_t elementSize) {
    return static_cast<unsigned char*>(base) + static_cast<ptrdiff_t>(index) * static_cast<ptrdiff_t>(elementSize);
}
/// The same for a block that is only read.
inline const void* ElementAt(const void* base, int index, size_t elementSize) {
    return static_cast<const unsigned char*>(base) +
           static_cast<ptrdiff_t>(index) * static_cast<ptrdiff_t>(elementSize);
}

/// One block of size bytes, zero-filled when obtained, given back by its
/// owner. Memory comes from platform::Os().allocateZeroed.
class MemoryBlock {
public:
    MemoryBlock() = default;
    /// Allocate(size); a failure leaves the block empty.
    explicit MemoryBlock(int size);
    ~MemoryBlock();
    MemoryBlock(const MemoryBlock&) = delete;
    MemoryBlock& operator=(const MemoryBlock&) = delete;

    /// False, and nothing changed, when a block exists already, size is below
    /// 1 or no memory can be had.
    bool Allocate(int size);
    /// Zero bytes over the whole block; nothing without a block.
    void Clear();
    /// Gives the block back; Size() 0, Data() null.
    void Free();

    int Size() const { return size_; }  ///< bytes of the block; 0 without one
    void* Data() { return data_; }  ///< the block, or null without one
    const void* Data() const { return data_; }  ///< the block, or null without one

private:
    int32_t size_ = 0;
    void* data_ = nullptr;
};

}  // namespace quorva
