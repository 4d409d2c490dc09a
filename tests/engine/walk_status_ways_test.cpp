// The walks that read sizes give the same counts, sums and records whichever
// way the status of a directory's entries is read (Linux: in batches through
// a ring, or one by one), and all of them as the tree was made: directories
// of more entries than one read chunk and one ring hold, empty files, dot
// names, empty directories. A file that vanishes between the directory's
// read and its status read is left out, never counted with a size it does
// not have, and never breaks the read of its directory.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <system_error>
#include <thread>

#include "engine/status_ways.h"
#include "quorva/scan/dir_scanner.h"
#include "support/temp_dir.h"
#include "quorva/trees/record_lists.h"
#include "quorva/trees/record_walks.h"

namespace quorva::testing {
namespace {

namespace fs = std::filesystem;

// What a walk gave: its count, its byte sum, and each entry by its path
// below the root ("d\\e\\f.txt") with its size.
struct WalkResult {
    int count = 0;
    uint64_t bytes = 0;
    std::map<std::string, uint64_t> entries;
};

WalkResult CountFilesInTree(const std::string& root) {
    std::string dir = root;
    dir.resize(dir.size() + 2);  // room for a completed drive
    DirScanner scanner;
    WalkResult result;
    result.count = scanner.CountFilesInTree(&dir[0]);
    result.bytes = static_cast<uint64_t>(scanner.totalSize);
    return result;
}

WalkResult CollectFileRecords(const std::string& root) {
    int32_t level = 0;
    WalkResult result;
    result.count = quorva::CollectFileRecords(root.c_str(), "", 0, level);
    for (int i = 0; i < result.count; ++i) {
        const TreeRecord* record = TreeRecordAt(i);
        const std::string directory = record->directory;
        const std::string below = directory.size() > root.size() ? directory.substr(root.size() + 1) + "\\" : "";
        result.entries[below + record->name] = record->size;
        result.bytes += record->size;
    }
    return result;
}

WalkResult ListDirectoriesInTree(const std::string& root) {
    std::string dir = root;
    dir.resize(dir.size() + 2);
    DirScanner scanner;
    WalkResult result;
    result.count = scanner.ListDirectoriesInTree(&dir[0]);
    for (int i = 0; i < scanner.EntryCount(); ++i) result.entries[scanner.EntryRelativePath(i)] = 0;
    return result;
}

struct Walk {
    const char* name;
    std::function<WalkResult(const std::string&)> run;
    bool sizes;  // its result holds the byte sum
    bool files;  // its entries are the files (else the directories)
};

const Walk WALKS[] = {
    {"CountFilesInTree", CountFilesInTree, true, false},
    {"CollectFileRecords", CollectFileRecords, true, true},
    {"ListDirectoriesInTree", ListDirectoriesInTree, false, false},
};

// The tree and what every walk must find in it.
class WalkStatusWays : public ::testing::Test {
protected:
    void SetUp() override {
        // More names than one 64 KiB read holds, so that the directory comes
        // in several chunks and each chunk in several ring batches.
        for (int i = 0; i < 1500; ++i) {
            AddFile("viele\\eine_datei_mit_einem_recht_langen_namen_" + std::to_string(i) + ".dat",
                    static_cast<uint64_t>(i) * 37 % 4000);
        }
        AddFile("oben.txt", 5);
        AddFile("leer.txt", 0);
        AddFile(".versteckt", 11);
        AddFile("a\\b\\c\\tief.bin", 70000);
        AddFile("a\\b\\zwei.bin", 1);
        AddFile("a\\eins.bin", 2);
        tree_.AddDirectory("baum/leer");
        directories_ = {"viele", "a", "a\\b", "a\\b\\c", "leer"};
    }

    void AddFile(const std::string& below, uint64_t size) {
        std::string slashed = below;
        for (char& c : slashed) {
            if (c == '\\') c = '/';
        }
        tree_.AddFile("baum/" + slashed, size);
        files_[below] = size;
        bytes_ += size;
    }

    std::string Root() const { return tree_ / "baum"; }

    void ExpectAsMade(const Walk& walk, const WalkResult& result) const {
        if (walk.files) {
            EXPECT_EQ(result.entries, files_);
        } else if (!walk.sizes) {
            EXPECT_EQ(result.count, static_cast<int>(directories_.size()));
            for (const std::string& directory : directories_)
                EXPECT_EQ(result.entries.count(directory), 1u) << directory;
        }
        if (walk.sizes) {
            EXPECT_EQ(result.count, static_cast<int>(files_.size()));
            EXPECT_EQ(result.bytes, bytes_);
        }
    }

    TempDir tree_;
    std::map<std::string, uint64_t> files_;
    uint64_t bytes_ = 0;
    std::vector<std::string> directories_;
};

TEST_F(WalkStatusWays, EveryWayGivesTheTreeAsMade) {
    for (const Walk& walk : WALKS) {
        WalkResult first;
        bool firstSet = false;
        for (const StatusWay& way : StatusWays()) {
            SCOPED_TRACE(std::string(walk.name) + ", " + way.name);
            ForcedStatusWay forced(way.way);
            const WalkResult result = walk.run(Root());
            ExpectAsMade(walk, result);
            if (firstSet) {
                EXPECT_EQ(result.count, first.count);
                EXPECT_EQ(result.bytes, first.bytes);
                EXPECT_EQ(result.entries, first.entries);
            }
            first = result;
            firstSet = true;
        }
    }
}

// Puts whole files of one size into a directory of the tree and removes
// them, over and over, until it is stopped; so some are read by the
// directory's read and gone by their status read. Each is written aside and
// renamed in, so none is ever seen half written. On every way out it stops
// and waits.
class FlickeringFiles {
public:
    static constexpr uint64_t SIZE = 4321;

    FlickeringFiles(const fs::path& aside, const fs::path& directory)
        : thread_([this, aside, directory] {
              const std::string bytes(SIZE, 'w');
              for (unsigned round = 0; !stop_.load(); ++round) {
                  const std::string name = "wackel" + std::to_string(round % 8);
                  std::FILE* out = std::fopen((aside / name).string().c_str(), "wb");
                  if (out == nullptr) continue;
                  (void)std::fwrite(bytes.data(), 1, bytes.size(), out);
                  (void)std::fclose(out);
                  std::error_code ignored;
                  fs::rename(aside / name, directory / name, ignored);
                  fs::remove(directory / name, ignored);
              }
          }) {}
    ~FlickeringFiles() {
        stop_.store(true);
        thread_.join();
    }
    FlickeringFiles(const FlickeringFiles&) = delete;
    FlickeringFiles& operator=(const FlickeringFiles&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(WalkStatusWays, AFileThatVanishesBeforeItsStatusIsLeftOut) {
    tree_.AddDirectory("beiseite");
    const fs::path aside = StandardPath(tree_ / "beiseite");
    const fs::path flickering = StandardPath(tree_ / "baum/viele");
    for (const StatusWay& way : StatusWays()) {
        ForcedStatusWay forced(way.way);
        FlickeringFiles files(aside, flickering);
        for (int round = 0; round < 40; ++round) {
            for (const Walk& walk : WALKS) {
                if (!walk.sizes) continue;
                SCOPED_TRACE(std::string(walk.name) + ", " + way.name + ", round " + std::to_string(round));
                const WalkResult result = walk.run(Root());
                // Every file that stays is there; the others only whole.
                const int extra = result.count - static_cast<int>(files_.size());
                ASSERT_GE(extra, 0);
                ASSERT_LE(extra, 8);
                ASSERT_EQ(result.bytes, bytes_ + static_cast<uint64_t>(extra) * FlickeringFiles::SIZE);
                if (!walk.files) continue;
                for (const auto& [path, size] : files_) {
                    const auto found = result.entries.find(path);
                    ASSERT_NE(found, result.entries.end()) << path;
                    ASSERT_EQ(found->second, size) << path;
                }
            }
        }
    }
}

}  // namespace
}  // namespace quorva::testing
