// The fit check's walk on names that a path text would take apart: POSIX
// allows a directory called x\..\.. beside x, and each must be counted once
// as itself, at any depth.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "quorva/platform/system_calls.h"
#include "quorva/content/content_total.h"
#include "support/refused_directories.h"
#include "support/temp_dir.h"

namespace quorva::testing {
namespace {

namespace fs = std::filesystem;

struct Walked {
    ContentTotal total;
    std::vector<std::string> unreadable;
};

Walked Walk(const std::string& path, unsigned threads) {
    Walked walked;
    ContentOptions options;
    options.threads = threads;
    options.context = &walked;
    options.unreadable = [](const char* directory, void* context) {
        static_cast<Walked*>(context)->unreadable.push_back(directory);
    };
    walked.total = SumContent(path.c_str(), options);
    return walked;
}

// A file under its exact path: std::filesystem on POSIX reads no backslash
// as a separator.
void AddExactFile(const fs::path& path, size_t size) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << std::string(size, 'x');
}

TEST(ContentNamesPosix, ADirectoryNamedLikeAWayUpIsOnlyItself) {
    TempDir tree;
    const fs::path top = fs::path(tree.Path()) / "top";
    AddExactFile(top / "x" / "a.bin", 10);
    AddExactFile(top / "x\\..\\.." / "b.bin", 20);
    AddExactFile(top / "..\\oben" / "c.bin", 40);
    AddExactFile(top / "*" / "d.bin", 80);
    // Where those names would lead if they were read as paths.
    AddExactFile(fs::path(tree.Path()) / "oben" / "gross.bin", 100000);
    AddExactFile(fs::path(tree.Path()) / "aussen.bin", 200000);
    for (const unsigned threads : {1u, 4u}) {
        const Walked walked = Walk(top.string(), threads);
        EXPECT_EQ(walked.total.bytes, 150u) << threads;
        EXPECT_EQ(walked.total.files, 4u) << threads;
        EXPECT_EQ(walked.total.directories, 5u) << threads;
        EXPECT_TRUE(walked.unreadable.empty()) << threads;
    }
}

// A chain of such directories, each with a plain x beside it, made and
// removed through the handle operations: deeper than any path text the
// system takes, and deeper than the walk keeps directories open.
class WayUpChain : public ::testing::Test {
protected:
    static constexpr const char* CHAIN_NAME = "x\\..\\..";

    static platform::NameToken Token(const std::string& name) {
        return platform::NameToken{name.data(), static_cast<uint16_t>(name.size())};
    }

    // Goes down the chain from the top, levels deep; NO_DIRECTORY when a
    // level is missing.
    platform::DirectoryHandle Down(int levels) const {
        auto& os = platform::Os();
        platform::DirectoryHandle current = platform::NO_DIRECTORY;
        if (os.openDirectory(top_.c_str(), &current) != platform::OS_OK) return platform::NO_DIRECTORY;
        for (int i = 0; i < levels; ++i) {
            platform::DirectoryHandle next = platform::NO_DIRECTORY;
            const platform::OsResult opened = os.openChildDirectory(current, Token(chainName_), &next);
            os.closeDirectory(current);
            if (opened != platform::OS_OK) return platform::NO_DIRECTORY;
            current = next;
        }
        return current;
    }

    int Build(int levels) {
        auto& os = platform::Os();
        fs::create_directories(top_);
        platform::DirectoryHandle current = Down(0);
        while (current != platform::NO_DIRECTORY && made_ < levels) {
            platform::DirectoryHandle sibling = platform::NO_DIRECTORY;
            platform::DirectoryHandle next = platform::NO_DIRECTORY;
            bool made = os.makeDirectoryAt(current, Token(chainName_)) == platform::OS_OK &&
                        os.makeDirectoryAt(current, Token(siblingName_)) == platform::OS_OK &&
                        os.openChildDirectory(current, Token(siblingName_), &sibling) == platform::OS_OK;
            if (made) {
                platform::FileHandle file = platform::NO_FILE;
                made = os.createFileAt(sibling, Token(fileName_), &file) == platform::OS_OK &&
                       write(static_cast<int>(file), "x", 1) == 1;
                if (file != platform::NO_FILE) made = os.closeFile(file) == platform::OS_OK && made;
                os.closeDirectory(sibling);
            }
            made = made && os.openChildDirectory(current, Token(chainName_), &next) == platform::OS_OK;
            os.closeDirectory(current);
            current = next;
            if (made) ++made_;
        }
        if (current != platform::NO_DIRECTORY) os.closeDirectory(current);
        return made_;
    }

    // Deepest level first, each reached again from the top.
    void TearDown() override {
        auto& os = platform::Os();
        for (int level = made_ + 1; level-- > 0;) {
            const platform::DirectoryHandle directory = Down(level);
            if (directory == platform::NO_DIRECTORY) continue;
            platform::DirectoryHandle sibling = platform::NO_DIRECTORY;
            if (os.openChildDirectory(directory, Token(siblingName_), &sibling) == platform::OS_OK) {
                (void)os.removeAt(sibling, Token(fileName_), platform::REMOVE_ENTRY);
                os.closeDirectory(sibling);
            }
            (void)os.removeAt(directory, Token(siblingName_), platform::REMOVE_DIRECTORY);
            (void)os.removeAt(directory, Token(chainName_), platform::REMOVE_DIRECTORY);
            os.closeDirectory(directory);
        }
    }

    TempDir tree_;
    const std::string top_ = tree_ / "top";
    const std::string chainName_ = CHAIN_NAME;
    const std::string siblingName_ = "x";
    const std::string fileName_ = "a.bin";
    int made_ = 0;
};

TEST_F(WayUpChain, EveryLevelCountedOnceWithBoundedOpenDirectories) {
    const int levels = Build(700);
    ASSERT_EQ(levels, 700);
    for (const unsigned threads : {1u, 4u}) {
        CountedDirectories counted;
        const Walked walked = Walk(top_, threads);
        EXPECT_EQ(walked.total.bytes, static_cast<uint64_t>(levels)) << threads;
        EXPECT_EQ(walked.total.files, static_cast<uint64_t>(levels)) << threads;
        EXPECT_EQ(walked.total.directories, 2u * levels + 1) << threads;
        EXPECT_TRUE(walked.unreadable.empty()) << threads;
        EXPECT_LE(counted.MostOpen(), 256 + static_cast<int>(threads) + 8) << threads;
        EXPECT_EQ(counted.OpenNow(), 0) << threads;
    }
}

}  // namespace
}  // namespace quorva::testing
