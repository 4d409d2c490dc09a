// Status reads of many names at once, as a batch read makes them: through
// the kernel's ring where it has one and one by one otherwise, the records
// must say the very same, for every kind of entry and for more names than
// one ring holds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/handle_fixture.h"
#include "quorva/platform/posix/status_ring.h"
#include "quorva/platform/system_calls.h"
#include "support/temp_dir.h"

namespace quorva::testing {
namespace {

namespace fs = std::filesystem;
using platform::EntryStatus;
using platform::NameToken;
using platform::Os;

// Sets the way of status reads for one scope and puts the automatic choice
// back on every way out.
class StatusWay {
public:
    explicit StatusWay(int way) { platform::posix::ForceStatusWay(way); }
    ~StatusWay() { platform::posix::ForceStatusWay(platform::posix::STATUS_AUTOMATIC); }
    StatusWay(const StatusWay&) = delete;
    StatusWay& operator=(const StatusWay&) = delete;
};

// A directory of every kind of entry, with more files than one ring takes.
class StatusBatchTree : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 300; ++i) {
            const std::string name = "f" + std::to_string(i);
            tree_.AddFile("box/" + name, static_cast<uint64_t>(i * 37 % 5000));
            names_.push_back(name);
        }
        tree_.AddDirectory("box/verzeichnis");
        tree_.AddFile("box/.versteckt", 11);
        tree_.AddFile("box/schreibgeschuetzt", 3);
        chmod((tree_ / "box/schreibgeschuetzt").c_str(), 0444);
        fs::create_symlink(tree_ / "box/f1", tree_ / "box/dateilink");
        fs::create_directory_symlink(tree_ / "box/verzeichnis", tree_ / "box/verzlink");
        fs::create_symlink(tree_ / "fehlt", tree_ / "box/haengt");
        ASSERT_EQ(mkfifo((tree_ / "box/fifo").c_str(), 0644), 0);
        for (const char* name :
             {"verzeichnis", ".versteckt", "schreibgeschuetzt", "dateilink", "verzlink", "haengt", "fifo"}) {
            names_.push_back(name);
        }
        ASSERT_EQ(Os().openDirectory((tree_ / "box").c_str(), &box_.handle), platform::OS_OK);
    }

    // The records of one read of the whole directory, by name: one chunk of
    // the kernel's holds them all, more than one ring takes.
    std::map<std::string, platform::ListedEntry> Batch(unsigned statusReads) const {
        DirectoryOwner open;
        EXPECT_EQ(Os().openDirectory((tree_ / "box").c_str(), &open.handle), platform::OS_OK);
        std::vector<uint64_t> buffer(size_t{64} * 1024 / sizeof(uint64_t));
        platform::DirectoryBatch batch{buffer.data(), buffer.size() * sizeof(uint64_t), 0, 0, false};
        batch.statusReads = statusReads;
        std::map<std::string, platform::ListedEntry> records;
        platform::OsResult read;
        while ((read = Os().readDirectoryBatch(open.handle, &batch)).Ok() && batch.count > 0) {
            const auto* entry = static_cast<const platform::ListedEntry*>(batch.buffer);
            for (size_t i = 0; i < batch.count; ++i, entry = platform::NextListed(entry))
                records[platform::ListedName(entry)] = *entry;
        }
        EXPECT_EQ(read, platform::OsCode::OK);
        return records;
    }

    TempDir tree_;
    std::vector<std::string> names_;
    DirectoryOwner box_;
};

TEST_F(StatusBatchTree, EveryWayAnswersAsTheSingleStatusCall) {
    for (int way :
         {platform::posix::STATUS_AUTOMATIC, platform::posix::STATUS_BATCHED, platform::posix::STATUS_ONE_BY_ONE}) {
        StatusWay chosen(way);
        if (way == platform::posix::STATUS_BATCHED && !platform::posix::StatusBatchesInUse()) {
            std::printf("this kernel refuses status batches: the batched way reads one by one here\n");
        }
        for (unsigned statusReads : {0u, 1000u}) {
            SCOPED_TRACE("way " + std::to_string(way) + " in flight " + std::to_string(statusReads));
            const std::map<std::string, platform::ListedEntry> records = Batch(statusReads);
            ASSERT_EQ(records.size(), names_.size());
            for (const std::string& name : names_) {
                SCOPED_TRACE(name);
                const auto found = records.find(name);
                ASSERT_NE(found, records.end());
                const platform::ListedEntry& record = found->second;
                EntryStatus single;
                ASSERT_RESULT(
                    platform::OS_OK,
                    Os().statusAt(box_.handle, NameToken{name.data(), static_cast<uint16_t>(name.size())}, &single));
                EXPECT_EQ(single.kind, record.kind);
                // The status call tells read-only by the attribute word.
                EXPECT_EQ(single.flags, record.flags & ~platform::LISTED_READ_ONLY);
                EXPECT_EQ(single.size, record.size);
                if (record.kind == platform::LISTED_FILE && (record.flags & platform::LISTED_LINK) == 0) {
                    EXPECT_EQ((single.attributes & platform::ATTRIBUTE_READONLY) != 0,
                              (record.flags & platform::LISTED_READ_ONLY) != 0);
                }
            }
            EXPECT_EQ(records.at("verzlink").kind, platform::LISTED_DIRECTORY_LINK);
            EXPECT_EQ(records.at("fifo").flags & platform::LISTED_SPECIAL, platform::LISTED_SPECIAL);
            EXPECT_EQ(records.at("f299").size, 299u * 37u % 5000u);
        }
    }
}

TEST_F(StatusBatchTree, ForcedOneByOneLeavesTheRing) {
    StatusWay chosen(platform::posix::STATUS_ONE_BY_ONE);
    EXPECT_FALSE(platform::posix::StatusBatchesInUse());
}

// The sizes of a directory read in batches, whichever way its status reads
// take, with a buffer far smaller than the directory so that its reads come
// in many chunks.
uint64_t ListedBytes(const std::string& directory, size_t* files, unsigned statusReads = 0) {
    DirectoryOwner open;
    EXPECT_EQ(Os().openDirectory(directory.c_str(), &open.handle), platform::OS_OK);
    alignas(8) static thread_local char buffer[platform::DIRECTORY_BATCH_MINIMUM];
    platform::DirectoryBatch batch{buffer, sizeof(buffer), 0, 0, false};
    batch.statusReads = statusReads;
    uint64_t bytes = 0;
    *files = 0;
    platform::OsResult read;
    while ((read = Os().readDirectoryBatch(open.handle, &batch)).Ok() && batch.count > 0) {
        const auto* entry = static_cast<const platform::ListedEntry*>(batch.buffer);
        for (size_t i = 0; i < batch.count; ++i, entry = platform::NextListed(entry)) {
            if (entry->kind != platform::LISTED_FILE) continue;
            bytes += entry->size;
            ++*files;
        }
    }
    EXPECT_EQ(read, platform::OsCode::OK);
    return bytes;
}

TEST(StatusBatchRead, DirectoryReadsGiveTheSameSumsEitherWay) {
    TempDir tree;
    uint64_t expected = 0;
    for (int i = 0; i < 1000; ++i) {
        const uint64_t size = static_cast<uint64_t>(i) * 7919 % 100000;
        tree.AddFile("viele/datei_mit_einem_laengeren_namen_" + std::to_string(i), size);
        expected += size;
    }
    for (int way : {platform::posix::STATUS_BATCHED, platform::posix::STATUS_ONE_BY_ONE}) {
        SCOPED_TRACE("way " + std::to_string(way));
        StatusWay chosen(way);
        // The reads in flight the walk asks for: the backend's choice, one
        // at a time, a few, and more than a ring holds.
        for (unsigned statusReads : {0u, 1u, 3u, 64u, 256u, 1000u}) {
            SCOPED_TRACE("status reads in flight " + std::to_string(statusReads));
            size_t files = 0;
            EXPECT_EQ(ListedBytes(tree / "viele", &files, statusReads), expected);
            EXPECT_EQ(files, 1000u);
        }
    }
}

// The directory's own identity, read with its first status batch, is the
// one its status call gives; where the batch did not read it (one read at a
// time, no ring, nothing but subdirectories to read), it says so and the
// caller asks on its own.
TEST(StatusBatchRead, IdentityWithTheFirstBatchIsTheStatusCallsOwn) {
    TempDir tree;
    tree.AddFile("viele/a", 1);
    tree.AddFile("viele/b", 2);
    tree.AddFile("viele/c", 3);
    tree.AddFile("eine/nur", 4);
    tree.AddDirectory("unterverzeichnisse/x");
    tree.AddDirectory("unterverzeichnisse/y");
    struct Case {
        const char* directory;
        int way;
        unsigned statusReads;
        bool fromTheRing;  // where the kernel takes rings
    };
    const std::vector<Case> cases = {
        {"viele", platform::posix::STATUS_AUTOMATIC, 0, true},
        {"viele", platform::posix::STATUS_BATCHED, 2, true},
        {"eine", platform::posix::STATUS_AUTOMATIC, 0, true},
        {"viele", platform::posix::STATUS_AUTOMATIC, 1, false},
        {"viele", platform::posix::STATUS_ONE_BY_ONE, 0, false},
        {"unterverzeichnisse", platform::posix::STATUS_AUTOMATIC, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.directory) + " way " + std::to_string(c.way) + " in flight " +
                     std::to_string(c.statusReads));
        StatusWay chosen(c.way);
        DirectoryOwner open;
        ASSERT_EQ(Os().openDirectory((tree / c.directory).c_str(), &open.handle), platform::OS_OK);
        alignas(8) char buffer[platform::DIRECTORY_BATCH_MINIMUM];
        platform::DirectoryBatch batch{buffer, sizeof(buffer), 0, 0, false};
        batch.statusReads = c.statusReads;
        batch.wantsIdentity = true;
        ASSERT_RESULT(platform::OS_OK, Os().readDirectoryBatch(open.handle, &batch));
        ASSERT_GT(batch.count, 0u);
        EXPECT_EQ(batch.identityRead, c.fromTheRing && platform::posix::StatusBatchesInUse());
        if (!batch.identityRead) continue;
        EntryStatus own;
        ASSERT_RESULT(platform::OS_OK, Os().directoryStatus(open.handle, &own));
        EXPECT_EQ(batch.device, own.device);
        EXPECT_EQ(batch.identity, own.identity);
        // Only the first read asks.
        EXPECT_FALSE(batch.wantsIdentity);
    }
}

}  // namespace
}  // namespace quorva::testing
