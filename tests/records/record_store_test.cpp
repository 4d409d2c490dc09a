/*
 * Checks a store that keeps records of one size in a single block, along with the zeroed memory
 * block and the element address arithmetic from memory_block.h. Most store tests fill it with
 * records of one repeated byte, change it, and compare the list of those bytes, which shows order,
 * count and damaged records at once. A record size must be known before a plain append, and it is
 * forgotten when the store is emptied. Refused calls and failed allocations must leave the records
 * as they were; the latter are provoked through the table of system calls.
 */
#include "quorva/records/record_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "quorva/platform/system_calls.h"
#include "quorva/records/memory_block.h"

namespace quorva {
namespace {

constexpr uint32_t RECORD_SIZE = 1060;

// The tests pass data() of a temporary, valid only until the statement ends, so they rely on the
// store copying the bytes during the call.
std::vector<unsigned char> Record(unsigned char fill, uint32_t size = RECORD_SIZE) {
    return std::vector<unsigned char>(size, fill);
}

// The fill byte of each record, in order.
std::vector<int> Fills(const RecordStore& store) {
    std::vector<int> fills;
    for (int i = 0; i < store.Count(); ++i) {
        const auto* bytes = static_cast<const unsigned char*>(store.At(i));
        for (uint32_t b = 1; b < store.RecordSize(); ++b) {
            // A record with mixed bytes was shifted or only partly copied. The answer is then -1
            // alone, which no unsigned char can give, so it matches no expected list.
            if (bytes[b] != bytes[0]) return {-1};
        }
        fills.push_back(bytes[0]);
    }
    return fills;
}

// Sets the size first, since Append refuses without one. A failed ASSERT_TRUE leaves only this
// helper, not the test that called it.
void Fill(RecordStore* store, std::initializer_list<unsigned char> fills) {
    store->SetRecordSize(RECORD_SIZE);
    for (unsigned char f : fills) ASSERT_TRUE(store->Append(Record(f).data()));
}

// Allocation fails from the n-th call on; everything else is the real table.
class FailingMemory {
public:
    // The counter is raised before the comparison, so 1 makes the very first allocation fail. The
    // lambda must capture nothing to fit the table's function pointer, hence the static members,
    // and hence one instance at a time.
    explicit FailingMemory(int failFrom) {
        failFrom_ = failFrom;
        calls_ = 0;
        platform::Os().allocateZeroed = [](size_t bytes) -> void* {
            return ++calls_ >= failFrom_ ? nullptr : platform::RealSystemCalls().allocateZeroed(bytes);
        };
    }
    // Puts back the whole table, not only the allocation, so the failure ends with the enclosing
    // scope.
    ~FailingMemory() { platform::RestoreSystemCalls(); }

private:
    static inline int failFrom_ = 0;
    static inline int calls_ = 0;
};

TEST(RecordStore, NewStoreIsEmpty) {
    RecordStore store;
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(store.RecordSize(), 0u);
    EXPECT_EQ(store.Data(), nullptr);
    EXPECT_EQ(store.At(0), nullptr);
}

TEST(RecordStore, AppendNeedsARecordSize) {
    RecordStore store;
    // With no size set, the store cannot know how many bytes to take from the pointer.
    EXPECT_FALSE(store.Append(Record(1).data()));
    EXPECT_EQ(store.Count(), 0);
    store.SetRecordSize(RECORD_SIZE);
    EXPECT_TRUE(store.Append(Record(1).data()));
    EXPECT_EQ(store.Count(), 1);
    EXPECT_EQ(store.RecordSize(), RECORD_SIZE);
    EXPECT_EQ(Fills(store), (std::vector<int>{1}));
}

TEST(RecordStore, AppendWithSizeOnEmptyStore) {
    RecordStore store;
    EXPECT_TRUE(store.Append(Record(7, 12).data(), 12));
    EXPECT_EQ(store.RecordSize(), 12u);
    EXPECT_EQ(Fills(store), (std::vector<int>{7}));
}

TEST(RecordStore, InsertPositions) {
    RecordStore store;
    Fill(&store, {1, 2, 3});
    // Positions count in the store as it stands at each call: {10,1,2,3}, then {10,1,20,2,3}, and
    // last at Count(), here 5, which appends.
    EXPECT_TRUE(store.Insert(0, Record(10).data()));
    EXPECT_TRUE(store.Insert(2, Record(20).data()));
    EXPECT_TRUE(store.Insert(store.Count(), Record(30).data()));
    EXPECT_EQ(Fills(store), (std::vector<int>{10, 1, 20, 2, 3, 30}));
}

TEST(RecordStore, InsertOutsideRangeIsRefusedAndChangesNothing) {
    RecordStore store;
    Fill(&store, {1, 2});
    const void* before = store.Data();
    // With two records, 2 would be the last position allowed; 3 would leave a gap.
    EXPECT_FALSE(store.Insert(3, Record(9).data()));
    EXPECT_FALSE(store.Insert(-1, Record(9).data()));
    // The same address shows that the block was not even replaced.
    EXPECT_EQ(store.Data(), before);
    EXPECT_EQ(Fills(store), (std::vector<int>{1, 2}));

    RecordStore empty;
    empty.SetRecordSize(RECORD_SIZE);
    EXPECT_FALSE(empty.Insert(1, Record(9).data()));
    EXPECT_EQ(empty.Count(), 0);
}

TEST(RecordStore, InsertSizeArgumentIgnoredOnceFilled) {
    RecordStore store;
    Fill(&store, {1});
    // A larger size would read past the caller's record if it were taken.
    EXPECT_TRUE(store.Insert(1, Record(2).data(), RECORD_SIZE * 4));
    EXPECT_EQ(store.RecordSize(), RECORD_SIZE);
    EXPECT_EQ(Fills(store), (std::vector<int>{1, 2}));
}

TEST(RecordStore, InsertCopyOfOwnRecord) {
    RecordStore store;
    Fill(&store, {1, 2, 3});
    // The source lies inside the store's own block, so it has to be copied before that block is
    // given up or its records are moved.
    EXPECT_TRUE(store.Insert(0, store.At(2)));
    EXPECT_EQ(Fills(store), (std::vector<int>{3, 1, 2, 3}));
}

TEST(RecordStore, RemovePositions) {
    RecordStore store;
    Fill(&store, {1, 2, 3, 4});
    // Later records close the gap after each call: {2,3,4}, then {2,4}, then {2}. Position 1 is
    // therefore out of range the next time.
    EXPECT_TRUE(store.Remove(0));
    EXPECT_TRUE(store.Remove(1));
    EXPECT_TRUE(store.Remove(1));
    EXPECT_EQ(Fills(store), (std::vector<int>{2}));
    EXPECT_FALSE(store.Remove(1));
    EXPECT_FALSE(store.Remove(-1));
    EXPECT_EQ(Fills(store), (std::vector<int>{2}));
}

TEST(RecordStore, RemovingTheOnlyRecordForgetsTheSize) {
    RecordStore store;
    Fill(&store, {5});
    EXPECT_TRUE(store.Remove(0));
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(store.RecordSize(), 0u);
    EXPECT_EQ(store.Data(), nullptr);
    // The size went with the last record, so the store is back to refusing until one is set again.
    EXPECT_FALSE(store.Append(Record(6).data()));
    store.SetRecordSize(RECORD_SIZE);
    EXPECT_TRUE(store.Append(Record(6).data()));
}

TEST(RecordStore, AllocateOnFilledStoreIsRefused) {
    RecordStore store;
    Fill(&store, {1, 2});
    // Allocate only starts an empty store; adding zeroed records to a filled one is Extend's work.
    EXPECT_FALSE(store.Allocate(5, RECORD_SIZE));
    EXPECT_EQ(Fills(store), (std::vector<int>{1, 2}));
}

TEST(RecordStore, AllocateRefusesBadSizes) {
    RecordStore store;
    EXPECT_FALSE(store.Allocate(0, RECORD_SIZE));
    EXPECT_FALSE(store.Allocate(-3, RECORD_SIZE));
    EXPECT_FALSE(store.Allocate(3, 0));
    // count * size beyond a 32-bit address space must not wrap to a small
    // block (with 64 bits the product cannot wrap).
    if (sizeof(size_t) < 8) {
        EXPECT_FALSE(store.Allocate(0x7fffffff, 0xffffffffu));
    }
    EXPECT_EQ(store.Count(), 0);
}

TEST(RecordStore, AllocatedAndExtendedRecordsAreZero) {
    RecordStore store;
    ASSERT_TRUE(store.Extend(2, RECORD_SIZE));  // like Allocate on an empty store
    EXPECT_EQ(Fills(store), (std::vector<int>{0, 0}));
    // Put overwrites in place. The non-zero records show that the next Extend keeps the old ones
    // in front and zeroes just the three new ones.
    ASSERT_TRUE(store.Put(0, Record(1).data()));
    ASSERT_TRUE(store.Put(1, Record(2).data()));
    ASSERT_TRUE(store.Extend(3, RECORD_SIZE));
    EXPECT_EQ(Fills(store), (std::vector<int>{1, 2, 0, 0, 0}));
}

TEST(RecordStore, ExtendRefusesBadArguments) {
    RecordStore store;
    Fill(&store, {1});
    EXPECT_FALSE(store.Extend(0, RECORD_SIZE));
    EXPECT_FALSE(store.Extend(2, 0));
    // Another record size would copy past the end of the block.
    EXPECT_FALSE(store.Extend(2, RECORD_SIZE * 2));
    // One record is held already, so the new count would be 2147483648, one more than a 32-bit int
    // can hold.
    EXPECT_FALSE(store.Extend(0x7fffffff, RECORD_SIZE));
    EXPECT_EQ(Fills(store), (std::vector<int>{1}));
}

TEST(RecordStore, AtAndPutAtTheEnd) {
    RecordStore store;
    Fill(&store, {1, 2});
    EXPECT_EQ(store.At(2), nullptr);
    EXPECT_EQ(store.At(-1), nullptr);
    // Unlike Insert, Put does not take Count() as a position: there is no record there to
    // overwrite.
    EXPECT_FALSE(store.Put(2, Record(3).data()));
    EXPECT_TRUE(store.Put(1, Record(3).data()));
    EXPECT_EQ(Fills(store), (std::vector<int>{1, 3}));
}

TEST(RecordStore, ZeroAllAndFree) {
    RecordStore store;
    store.ZeroAll();  // nothing to do without a block
    Fill(&store, {1, 2});
    store.ZeroAll();
    EXPECT_EQ(Fills(store), (std::vector<int>{0, 0}));
    store.Free();
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(store.RecordSize(), 0u);
    EXPECT_EQ(store.Data(), nullptr);
}

TEST(RecordStore, SetRecordSizeKeepsTheLayoutOfHeldRecords) {
    RecordStore store;
    Fill(&store, {1, 2});
    EXPECT_FALSE(store.SetRecordSize(RECORD_SIZE * 2));
    EXPECT_EQ(store.RecordSize(), RECORD_SIZE);
    // Setting the size already in force is accepted even with records held, as it changes no
    // layout.
    EXPECT_TRUE(store.SetRecordSize(RECORD_SIZE));
}

TEST(RecordStore, NoMemoryLeavesTheRecords) {
    RecordStore store;
    Fill(&store, {1, 2, 3});
    const void* before = store.Data();
    {
        // Every allocation in this scope fails. Remove is among the refused calls too: taking one
        // of several records out needs memory here, so callers must check its result as well.
        FailingMemory failing(1);
        EXPECT_FALSE(store.Insert(1, Record(9).data()));
        EXPECT_FALSE(store.Append(Record(9).data()));
        EXPECT_FALSE(store.Remove(1));
        EXPECT_FALSE(store.Extend(4, RECORD_SIZE));
    }
    EXPECT_EQ(store.Data(), before);
    EXPECT_EQ(Fills(store), (std::vector<int>{1, 2, 3}));

    RecordStore empty;
    empty.SetRecordSize(RECORD_SIZE);
    {
        FailingMemory failing(1);
        EXPECT_FALSE(empty.Append(Record(9).data()));
        EXPECT_FALSE(empty.Allocate(2, RECORD_SIZE));
    }
    EXPECT_EQ(empty.Count(), 0);
    // A failed first allocation does not forget the size, so the append can be tried again without
    // setting it anew.
    EXPECT_EQ(empty.RecordSize(), RECORD_SIZE);
}

TEST(MemoryBlock, AllocateClearFree) {
    MemoryBlock block;
    EXPECT_EQ(block.Size(), 0);
    EXPECT_FALSE(block.Allocate(0));
    EXPECT_FALSE(block.Allocate(-1));
    ASSERT_TRUE(block.Allocate(100));
    EXPECT_EQ(block.Size(), 100);
    auto* bytes = static_cast<unsigned char*>(block.Data());
    for (int i = 0; i < 100; ++i) ASSERT_EQ(bytes[i], 0) << i;
    std::memset(bytes, 0xAB, 100);
    // An existing block is neither resized nor replaced; Free has to come first.
    EXPECT_FALSE(block.Allocate(10));  // a block exists
    EXPECT_EQ(block.Size(), 100);
    block.Clear();
    // Reads through the pointer taken before Clear, which works because Clear zeroes the block in
    // place.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(bytes[i], 0) << i;
    block.Free();
    EXPECT_EQ(block.Size(), 0);
    EXPECT_EQ(block.Data(), nullptr);
    block.Clear();
}

TEST(MemoryBlock, ConstructorFailureLeavesItEmpty) {
    MemoryBlock bad(0);
    EXPECT_EQ(bad.Data(), nullptr);
    // A constructor has no result to return, so failure shows only as size 0 and no data. The 16
    // bytes are a valid request; it is the allocation that fails.
    FailingMemory failing(1);
    MemoryBlock none(16);
    EXPECT_EQ(none.Size(), 0);
    EXPECT_EQ(none.Data(), nullptr);
}

TEST(ElementAt, AddressOfElement) {
    char base[64];
    EXPECT_EQ(ElementAt(base, 0, 10), base);
    // The address is index times element size in bytes: 3 * 10 = 30. The const call below keeps
    // the constness of its base.
    EXPECT_EQ(ElementAt(base, 3, 10), base + 30);
    const char* constant = base;
    EXPECT_EQ(ElementAt(constant, 5, 4), constant + 20);
}

}  // namespace
}  // namespace quorva
