/// \file
/// A list of fixed-size plain entries that grows without moving what it holds.
///
/// Entries live in blocks of about a mebibyte, taken zero-filled from the
/// platform as the list grows and given back all at once when it starts anew:
/// adding an entry costs constant time, and the list never holds more than one
/// block beyond its entries (no doubling, no copy of the whole list). An entry
/// keeps its address until the list starts anew or is cleared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorva {

/// A list of fixed-size entries that grows block by block; entries never move while the list holds them.
class GrowableList {
public:
    GrowableList() = default;
    ~GrowableList();
    GrowableList(const GrowableList&) = delete;
    GrowableList& operator=(const GrowableList&) = delete;

    /// Drops every entry and gives the memory back; the next entries have
    /// entrySize bytes (at least 1).
    void StartAnew(uint32_t entrySize);
    /// The entry at index, zero-filled, for the caller to fill: an entry that
    /// exists already (zero-filled again), or at index Count() a new one the
    /// list grows by. Null, and the list as it was, when index is negative or
    /// beyond Count(), no entry size is set, or no memory can be had.
    void* Write(int index);
    /// The entry at index, or null outside 0 .. Count() - 1.
    void* At(int index);
    const void* At(int index) const;  ///< the same, for a list that is only read

    int Count() const { return count_; }  ///< entries held
    uint32_t EntrySize() const { return entrySize_; }  ///< bytes per entry; 0 before StartAnew
    /// Bytes of memory the list holds, its blocks together.
    size_t HeldBytes() const { return blocks_.size() * blockBytes_; }
    void Clear() { StartAnew(0); }  ///< drops every entry and the entry size

private:
    void FreeBlocks();

    std::vector<unsigned char*> blocks_;
    uint32_t entrySize_ = 0;
    int entriesPerBlock_ = 0;
    size_t blockBytes_ = 0;
    int count_ = 0;
};

}  // namespace quorva
