/*
 * Stores equal-sized records back to back in one block and replaces that block whenever the count
 * changes. Extend, Insert and Remove share one path: NewBlock obtains the new block, the surviving
 * records are copied over, and Adopt frees the old block and takes the new one. Until Adopt runs
 * the members are untouched, so a failed allocation needs no undoing. Addresses from At or Data
 * are stale after such a change.
 */
#include "quorva/records/record_store.h"

#include <cstring>
#include <limits>

#include "quorva/platform/system_calls.h"
#include "quorva/records/memory_block.h"

namespace quorva {

namespace {

size_t Bytes(int count, uint32_t size) { return static_cast<size_t>(count) * static_cast<size_t>(size); }

}  // namespace

RecordStore::~RecordStore() { Free(); }

void* RecordStore::NewBlock(int count, uint32_t size) {
    // Must come first: a negative count cast to size_t would become huge, and a zero size would
    // divide by zero in the next check.
    if (count < 1 || size == 0) return nullptr;
    // A product beyond the address space would wrap to a small block.
    if (static_cast<size_t>(count) > std::numeric_limits<size_t>::max() / size) return nullptr;
    return platform::Os().allocateZeroed(Bytes(count, size));
}

// Frees the old block, so the callers copy everything they need out of it beforehand.
void RecordStore::Adopt(void* block, int count, uint32_t size) {
    if (data_ != nullptr) platform::Os().freeBlock(data_);
    data_ = block;
    count_ = count;
    recordSize_ = size;
}

bool RecordStore::Allocate(int count, uint32_t recordSize) {
    if (data_ != nullptr) return false;
    void* block = NewBlock(count, recordSize);
    if (block == nullptr) return false;
    Adopt(block, count, recordSize);
    return true;
}

bool RecordStore::Extend(int addCount, uint32_t recordSize) {
    if (addCount < 1 || recordSize == 0) return false;
    if (data_ == nullptr) return Allocate(addCount, recordSize);
    // Records of another size would be read past the end of the block.
    if (recordSize != recordSize_) return false;
    // Compared by subtraction because count_ + addCount could itself overflow int.
    if (addCount > std::numeric_limits<int32_t>::max() - count_) return false;
    void* block = NewBlock(count_ + addCount, recordSize_);
    if (block == nullptr) return false;
    std::memcpy(block, data_, Bytes(count_, recordSize_));
    Adopt(block, count_ + addCount, recordSize_);
    return true;
}

void RecordStore::Free() {
    if (data_ != nullptr) platform::Os().freeBlock(data_);
    data_ = nullptr;
    count_ = 0;
    recordSize_ = 0;
}

void RecordStore::ZeroAll() {
    if (data_ != nullptr) std::memset(data_, 0, Bytes(count_, recordSize_));
}

void* RecordStore::At(int index) {
    if (data_ == nullptr || index < 0 || index >= count_) return nullptr;
    return ElementAt(data_, index, recordSize_);
}

const void* RecordStore::At(int index) const {
    if (data_ == nullptr || index < 0 || index >= count_) return nullptr;
    return ElementAt(data_, index, recordSize_);
}

bool RecordStore::SetRecordSize(uint32_t size) {
    // Passing the size already in use succeeds even while records are held.
    if (data_ != nullptr && size != recordSize_) return false;
    recordSize_ = size;
    return true;
}

bool RecordStore::Put(int index, const void* record) {
    void* slot = At(index);
    if (slot == nullptr || record == nullptr) return false;
    // memmove, because record may point into this same block and overlap the slot.
    std::memmove(slot, record, recordSize_);
    return true;
}

bool RecordStore::Insert(int index, const void* record, uint32_t recordSize) {
    if (record == nullptr) return false;
    if (data_ == nullptr) {
        // An explicit size wins over one left by SetRecordSize; with neither, the insertion fails.
        const uint32_t size = recordSize != 0 ? recordSize : recordSize_;
        if (index != 0 || size == 0) return false;
        void* block = NewBlock(1, size);
        if (block == nullptr) return false;
        std::memcpy(block, record, size);
        Adopt(block, 1, size);
        return true;
    }
    if (index < 0 || index > count_ || count_ == std::numeric_limits<int32_t>::max()) return false;
    void* block = NewBlock(count_ + 1, recordSize_);
    if (block == nullptr) return false;
    auto* target = static_cast<unsigned char*>(block);
    std::memcpy(target, data_, Bytes(index, recordSize_));
    // The record may lie inside the old block; it is still there until Adopt.
    std::memcpy(ElementAt(target, index, recordSize_), record, recordSize_);
    // Moves the tail up one place. With 5 records of 8 bytes and index 2, 24 bytes go from offset
    // 16 to offset 24; at index 5 the tail is empty.
    std::memcpy(ElementAt(target, index + 1, recordSize_), ElementAt(data_, index, recordSize_),
                Bytes(count_ - index, recordSize_));
    Adopt(block, count_ + 1, recordSize_);
    return true;
}

bool RecordStore::Append(const void* record, uint32_t recordSize) { return Insert(count_, record, recordSize); }

bool RecordStore::Remove(int index) {
    if (index < 0 || index >= count_) return false;
    // NewBlock refuses a count of 0, so the sole record is removed by freeing the block. This also
    // resets the record size, and the next Insert needs one again.
    if (count_ == 1) {
        Free();
        return true;
    }
    void* block = NewBlock(count_ - 1, recordSize_);
    if (block == nullptr) return false;
    auto* target = static_cast<unsigned char*>(block);
    std::memcpy(target, data_, Bytes(index, recordSize_));
    // Closes the gap: with 5 records of 8 bytes and index 2, 16 bytes go from offset 24 to offset
    // 16.
    std::memcpy(ElementAt(target, index, recordSize_), ElementAt(data_, index + 1, recordSize_),
                Bytes(count_ - index - 1, recordSize_));
    Adopt(block, count_ - 1, recordSize_);
    return true;
}

}  // namespace quorva
