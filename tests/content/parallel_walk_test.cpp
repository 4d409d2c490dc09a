// The fit check's walk on several threads against the same walk on one.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "quorva/platform/platform_facts.h"
#include "quorva/paths/working_directory.h"
#include "quorva/platform/system_calls.h"
#include "quorva/content/content_total.h"
#include "support/refused_directories.h"
#include "support/tmpfs_mount.h"
#include "support/tree_fixture.h"
#include "quorva/content/walk_threads.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;
using testing::RefusedDirectories;
using testing::StandardPath;
using testing::TempDir;

constexpr uint64_t GIB = 1ull << 30;

struct Walked {
    ContentTotal total;
    std::vector<std::string> unreadable;
    bool callbacksOnCaller = true;
    std::thread::id caller = std::this_thread::get_id();
};

Walked Walk(const std::string& path, unsigned threads, uint64_t unit = 0, uint64_t limit = 0) {
    Walked walked;
    ContentOptions options;
    options.threads = threads;
    options.allocationUnit = unit;
    options.fileSizeLimit = limit;
    options.context = &walked;
    options.unreadable = [](const char* path, void* context) {
        Walked& w = *static_cast<Walked*>(context);
        w.unreadable.push_back(path);
        if (std::this_thread::get_id() != w.caller) w.callbacksOnCaller = false;
    };
    options.progress = [](const ContentProgress&, void* context) {
        Walked& w = *static_cast<Walked*>(context);
        if (std::this_thread::get_id() != w.caller) w.callbacksOnCaller = false;
    };
    walked.total = SumContent(path.c_str(), options);
    std::sort(walked.unreadable.begin(), walked.unreadable.end());
    return walked;
}

void ExpectSame(const Walked& one, const Walked& many, const std::string& what) {
    EXPECT_EQ(many.total.bytes, one.total.bytes) << what;
    EXPECT_EQ(many.total.files, one.total.files) << what;
    EXPECT_EQ(many.total.directories, one.total.directories) << what;
    EXPECT_EQ(many.total.unreadable, one.total.unreadable) << what;
    EXPECT_EQ(many.total.allocated, one.total.allocated) << what;
    EXPECT_EQ(many.total.filesAtLimit, one.total.filesAtLimit) << what;
    EXPECT_EQ(many.total.firstFileAtLimit, one.total.firstFileAtLimit) << what;
    EXPECT_EQ(many.unreadable, one.unreadable) << what;
    EXPECT_TRUE(many.callbacksOnCaller) << what;
}

// A random tree: directories of random fan-out and depth, files of random
// sizes (a few of them sparse and beyond 4 GiB), some directories marked for
// refusal.
struct Generated {
    uint64_t bytes = 0;
    uint64_t files = 0;
    uint64_t directories = 1;
};

void Generate(const TempDir& tree, std::mt19937& random, const std::string& relative, int depth, Generated* made) {
    const int files = static_cast<int>(random() % 12);
    for (int i = 0; i < files; ++i) {
        uint64_t size = random() % 5000;
        if (random() % 97 == 0) size = 4 * GIB + random() % 3;
        tree.AddFile(relative + "/f" + std::to_string(i) + ".bin", size);
        made->bytes += size;
        ++made->files;
    }
    if (depth == 0) return;
    const int subdirectories = static_cast<int>(random() % 6);
    for (int i = 0; i < subdirectories; ++i) {
        const std::string name = relative + (random() % 11 == 0 ? "/gesperrt" : "/d") + std::to_string(i);
        tree.AddDirectory(name);
        ++made->directories;
        Generate(tree, random, name, depth - 1, made);
    }
}

TEST(ParallelWalk, SameTotalsAsOneThreadOnGeneratedTrees) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        TempDir tree;
        std::mt19937 random(seed);
        Generated made;
        tree.AddDirectory("top");
        Generate(tree, random, "top", 5, &made);
        const std::string top = tree / "top";
        const Walked one = Walk(top, 1, 4096, 4 * GIB);
        EXPECT_EQ(one.total.bytes, made.bytes);
        EXPECT_EQ(one.total.files, made.files);
        EXPECT_EQ(one.total.directories, made.directories);
        // 0: as many threads as the measured reads ask for.
        for (const unsigned threads : {0u, 2u, 8u, 33u}) {
            ExpectSame(one, Walk(top, threads, 4096, 4 * GIB),
                       "seed " + std::to_string(seed) + " threads " + std::to_string(threads));
        }
        // Refused directories, read part-way by whichever thread meets them:
        // the same ones missing and named once, at any thread count.
        RefusedDirectories refused("gesperrt", RefusedDirectories::Refuses::READING_PART_WAY);
        const Walked oneRefused = Walk(top, 1, 4096, 4 * GIB);
        for (const std::string& path : oneRefused.unreadable) EXPECT_NE(path.find("gesperrt"), std::string::npos);
        EXPECT_EQ(oneRefused.total.unreadable, oneRefused.unreadable.size());
        for (const unsigned threads : {4u, 16u}) {
            ExpectSame(oneRefused, Walk(top, threads, 4096, 4 * GIB), "refused, seed " + std::to_string(seed));
        }
    }
}

TEST(ParallelWalk, RefusedDirectoriesDeepDownAreNamedOnce) {
    TempDir tree;
    for (int i = 0; i < 64; ++i) {
        const std::string top = "t" + std::to_string(i);
        tree.AddFile(top + "/a.bin", 1);
        tree.AddFile(top + "/b/c/d/e/" + (i % 8 == 0 ? "gesperrt" : "offen") + "/f.bin", 1000);
    }
    for (const auto refuses : {RefusedDirectories::Refuses::OPENING, RefusedDirectories::Refuses::READING_PART_WAY}) {
        RefusedDirectories refused("gesperrt", refuses);
        const Walked walked = Walk(tree.Path(), 8);
        const std::string kind = RefusedDirectories::Describe(refuses);
        EXPECT_EQ(walked.total.bytes, 64u + 56 * 1000) << kind;
        ASSERT_EQ(walked.unreadable.size(), 8u) << kind;
        EXPECT_EQ(walked.total.unreadable, 8u) << kind;
        std::string deepest = tree.Path();
        for (const char* name : {"t0", "b", "c", "d", "e", "gesperrt"})
            deepest += platform::PathSeparator() + std::string(name);
        EXPECT_EQ(walked.unreadable[0], deepest) << kind;
        EXPECT_TRUE(walked.callbacksOnCaller) << kind;
    }
}

// On a tmpfs: a disk takes minutes to remove so many directories again.
TEST(ParallelWalk, DirectoryOfAHundredThousandSubdirectories) {
    TempDir tree;
    testing::TmpfsMount mount(tree / "breit", 256u << 20);
    if (!mount.Mounted()) GTEST_SKIP() << mount.Reason();
    const fs::path wide = StandardPath(tree / "breit");
    for (int i = 0; i < 100000; ++i) fs::create_directory(wide / std::to_string(i));
    for (int i = 0; i < 100000; i += 1000) tree.AddFile("breit/" + std::to_string(i) + "/x.bin", 3);
    for (const unsigned threads : {1u, 8u}) {
        const Walked walked = Walk(tree / "breit", threads);
        EXPECT_EQ(walked.total.bytes, 300u) << threads;
        EXPECT_EQ(walked.total.files, 100u) << threads;
        EXPECT_EQ(walked.total.directories, 100001u) << threads;
        EXPECT_TRUE(walked.unreadable.empty()) << threads;
    }
}

// A chain of directories with an empty sibling beside each level, so every
// level waits for its second subdirectory while the walk goes down the
// first: thousands of levels, a path far longer than the platform opens at
// once where it goes so deep, and still only a bounded number of open
// directories.
class SiblingChain : public ::testing::Test {
protected:
    // Where paths start at "/", made by stepping into each level; elsewhere
    // by whole paths as far as the platform takes them.
    int Build(int levels) {
        auto& os = platform::Os();
        if (!stepInto_) {
            std::string path = tree_.Path();
            while (made_ < levels) {
                if (os.makeDirectory((path + "\\e").c_str()) != 0 || os.makeDirectory((path + "\\d").c_str()) != 0)
                    break;
                path += "\\d";
                ++made_;
            }
            return made_;
        }
        testing::InDirectory start(tree_.Path());
        if (!start.Ok()) return -1;
        while (made_ < levels && os.makeDirectory(".\\e") == 0 && os.makeDirectory(".\\d") == 0 &&
               os.changeDirectory(".\\d") == 0) {
            ++made_;
        }
        return made_;
    }

    void TearDown() override {
        auto& os = platform::Os();
        if (!stepInto_) {
            for (int level = made_; level >= 0; --level) {
                std::string path = tree_.Path();
                for (int i = 0; i < level; ++i) path += "\\d";
                (void)os.deleteDirectory((path + "\\e").c_str());
                if (level > 0) (void)os.deleteDirectory(path.c_str());
            }
            return;
        }
        testing::InDirectory start(tree_.Path());
        if (!start.Ok()) return;
        int depth = 0;
        while (depth < made_ && os.changeDirectory(".\\d") == 0) ++depth;
        for (;;) {
            (void)os.deleteDirectory(".\\e");
            if (depth == 0) break;
            (void)os.changeDirectory(".\\..");
            (void)os.deleteDirectory(".\\d");
            --depth;
        }
    }

    TempDir tree_;
    const bool stepInto_ = tree_.Path()[0] == '/';
    int made_ = 0;
};

TEST_F(SiblingChain, ThousandsOfLevelsWithBoundedOpenDirectories) {
    const int levels = Build(stepInto_ ? 3000 : 400);
    ASSERT_GT(levels, 100);
    std::string deepest = tree_.Path();
    if (!stepInto_) {
        for (int i = 0; i < levels; ++i) deepest += "\\d";
        ASSERT_GT(deepest.size(), 300u);
    }
    char before[WORKING_DIRECTORY_SIZE];
    GetWorkingDirectory(before);
    for (const unsigned threads : {1u, 4u}) {
        testing::CountedDirectories counted;
        const Walked walked = Walk(tree_.Path(), threads);
        EXPECT_EQ(walked.total.directories, 2u * levels + 1) << threads;
        EXPECT_TRUE(walked.unreadable.empty()) << threads;
        // The budget of held directories, one being read per thread, and
        // one more per 3000 characters of path.
        EXPECT_LE(counted.MostOpen(), 256 + static_cast<int>(threads) + 8) << threads;
        EXPECT_EQ(counted.OpenNow(), 0) << threads;
    }
    char after[WORKING_DIRECTORY_SIZE];
    EXPECT_STREQ(GetWorkingDirectory(after), before);
}

// One thread goes down the chain before it reads the siblings, so that the
// budget lets go of most levels on the way: the level it takes next is a
// subdirectory of the one it has just read, and opens from it by its one
// name. Going down from the nearest held level for every directory instead
// took 33 opens a directory on 3,000 levels (196,713), where now the
// siblings alone go down so (17 a directory where e is listed before d, 1
// where d comes first).
TEST_F(SiblingChain, TheLevelBelowOpensFromTheOneJustRead) {
    const int levels = Build(stepInto_ ? 3000 : 400);
    ASSERT_GT(levels, 100);
    testing::CountedDirectories counted;
    const Walked walked = Walk(tree_.Path(), 1);
    const uint64_t directories = 2u * levels + 1;
    EXPECT_EQ(walked.total.directories, directories);
    EXPECT_LT(static_cast<uint64_t>(counted.Opens()), 24 * directories);
    EXPECT_EQ(counted.OpenNow(), 0);
}

TEST(ParallelWalk, LinksCountAsThemselvesAndAreNeverEntered) {
    TempDir tree;
    tree.AddFile("aussen/gross.bin", 5 * GIB);
    tree.AddFile("innen/klein.bin", 10);
    tree.AddDirectory("innen/unten");
    std::error_code error;
    const fs::path inner = StandardPath(tree / "innen");
    const std::string target = StandardPath(tree / "aussen/gross.bin").string();
    fs::create_symlink(target, inner / "link.bin", error);
    if (error) GTEST_SKIP() << "no file links here: " << error.message();
    fs::create_symlink(StandardPath(tree / "weg.bin"), inner / "haengt.bin", error);
    ASSERT_FALSE(error) << error.message();
    fs::create_directory_symlink(inner, inner / "unten/schleife", error);
    ASSERT_FALSE(error) << error.message();
    fs::create_directory_symlink(StandardPath(tree / "aussen"), inner / "zum_grossen", error);
    ASSERT_FALSE(error) << error.message();
#ifdef _WIN32
    // The directory search reports a link with size 0.
    const uint64_t linkSizes = 0;
#else
    // The link's own size: the length of the text it holds, as du -sb counts it.
    const uint64_t linkSizes = target.size() + StandardPath(tree / "weg.bin").string().size();
#endif
    for (const unsigned threads : {1u, 4u}) {
        const Walked walked = Walk(tree / "innen", threads);
        EXPECT_EQ(walked.total.bytes, 10u + linkSizes) << threads;
        EXPECT_EQ(walked.total.files, 3u) << threads;
        EXPECT_EQ(walked.total.directories, 2u) << threads;
        EXPECT_TRUE(walked.unreadable.empty()) << threads;
    }
    // The start itself is followed when it is a link.
    fs::create_directory_symlink(StandardPath(tree / "aussen"), StandardPath(tree / "start"), error);
    ASSERT_FALSE(error);
    EXPECT_EQ(Walk(tree / "start", 4).total.bytes, 5 * GIB);
}

// Another writer adds files and directories and removes others while the
// walk runs: every walk ends, and its sum lies between the sums before and
// after.
TEST(ParallelWalk, TreeChangingWhileWalked) {
    TempDir tree;
    for (int i = 0; i < 40; ++i) tree.AddFile("fest/" + std::to_string(i % 8) + "/" + std::to_string(i), 100);
    const uint64_t before = Walk(tree.Path(), 1).total.bytes;
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        std::error_code error;
        for (int round = 0; !stop.load(); ++round) {
            const std::string name = std::to_string(round);
            tree.AddFile("neu/" + std::to_string(round % 16) + "/" + name + ".bin", 1);
            tree.AddFile("wechsel/" + name + "/leer.bin", 0);
            fs::remove_all(StandardPath(tree / ("wechsel/" + std::to_string(round > 3 ? round - 3 : 0))), error);
        }
    });
    std::vector<uint64_t> sums;
    for (int walk = 0; walk < 20; ++walk) sums.push_back(Walk(tree.Path(), walk % 2 == 0 ? 8 : 3).total.bytes);
    stop.store(true);
    writer.join();
    const uint64_t after = Walk(tree.Path(), 1).total.bytes;
    for (const uint64_t sum : sums) {
        EXPECT_GE(sum, before);
        EXPECT_LE(sum, after);
    }
}

TEST(WalkThreads, SettingAndDefault) {
    struct Case {
        const char* setting;
        unsigned cores;
        unsigned threads;
    };
    for (const Case& c :
         {Case{nullptr, 2, 32}, Case{"", 2, 32}, Case{"1", 2, 1}, Case{"12", 2, 12}, Case{"0", 2, 32},
          Case{"-3", 2, 32}, Case{"4x", 2, 32}, Case{"64", 1, 64}, Case{"65", 1, 64},
          Case{"99999999999999999999", 1, 64}, Case{nullptr, 0, 16}, Case{nullptr, 1, 16}, Case{nullptr, 64, 32}}) {
        EXPECT_EQ(WalkThreadsFor(c.setting, c.cores), c.threads) << (c.setting ? c.setting : "unset") << " " << c.cores;
    }
}

}  // namespace
}  // namespace quorva
