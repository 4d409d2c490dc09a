/// \file
/// A growable array of fixed-size plain records in one zero-filled block.
///
/// Records are plain bytes: copied byte for byte, never constructed. The store
/// keeps no spare room: every insertion and removal takes a new block of the
/// exact new size and gives the old one back, so appending n records one by
/// one costs in the order of n^2 record copies; reserve with Allocate or
/// Extend and fill with Put where the number is known.
///
/// Every operation that returns false leaves the store exactly as it was,
/// records included (the new block is obtained before the old one is given
/// back). A block exists exactly when Count() is at least 1.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorva {

/// A growable array of fixed-size plain records in one zero-filled block; records are copied byte for byte.
class RecordStore {
public:
    RecordStore() = default;
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    /// A zero-filled block of count records. False when a block exists, count
    /// is below 1, recordSize is 0, or no memory can be had.
    bool Allocate(int count, uint32_t recordSize);
    /// Adds addCount zero-filled records at the end, keeping the others. On an
    /// empty store the same as Allocate. False when addCount is below 1,
    /// recordSize is 0 or differs from the size of the records held, or no
    /// memory can be had.
    bool Extend(int addCount, uint32_t recordSize);
    /// Gives the block back; count, record size and data become 0.
    void Free();
    /// Zero bytes over every record; nothing without a block.
    void ZeroAll();

    /// Address of record index, or null outside 0 .. Count() - 1.
    void* At(int index);
    const void* At(int index) const;  ///< the same, for a store that is only read

    /// Sets the record size of an empty store. A store that holds records keeps
    /// its size (their layout cannot change under them): false.
    bool SetRecordSize(uint32_t size);

    /// Copies RecordSize() bytes from record into slot index; false when At(index)
    /// gives null.
    bool Put(int index, const void* record);
    /// Inserts a copy of record before position index (0 .. Count(); Count()
    /// appends). recordSize counts only for an empty store (0: take
    /// RecordSize()); the records held fix the size otherwise. An empty store
    /// takes only index 0.
    bool Insert(int index, const void* record, uint32_t recordSize = 0);
    bool Append(const void* record, uint32_t recordSize = 0);  ///< Insert at Count(): adds a copy of record at the end
    /// Removes record index (0 .. Count() - 1). Removing the last record
    /// leaves an empty store of record size 0.
    bool Remove(int index);

    int Count() const { return count_; }  ///< records held
    uint32_t RecordSize() const { return recordSize_; }  ///< bytes per record; 0 for an empty store without a size
    void* Data() { return data_; }  ///< the first record, or null without a block
    const void* Data() const { return data_; }  ///< the first record, or null without a block

private:
    /// A zero-filled block for count records of size bytes, or null.
    static void* NewBlock(int count, uint32_t size);
    void Adopt(void* block, int count, uint32_t size);

    int32_t count_ = 0;
    uint32_t recordSize_ = 0;
    void* data_ = nullptr;
};

}  // namespace quorva
