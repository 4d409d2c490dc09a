#include "quorva/content/content_total.h"
#include "quorva/platform/platform_facts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "quorva/engine/read_average.h"
#include "quorva/paths/working_directory.h"
#include "quorva/platform/system_calls.h"
#include "support/refused_directories.h"
#include "support/tree_fixture.h"
#include "support/waiting_opens.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;
using platform::ATTRIBUTE_HIDDEN;
using platform::ATTRIBUTE_SYSTEM;
using testing::Tree;
using testing::TreeItem;

constexpr uint64_t GIB = 1ull << 30;

// Independent measurement: every regular file below dir, links not followed.
uint64_t FilesystemSum(const std::string& dir) {
    uint64_t sum = 0;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(dir, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (it->is_regular_file() && !it->is_symlink()) sum += it->file_size();
    }
    return sum;
}

struct Collected {
    std::vector<std::string> unreadable;
    ContentTotal total;
};

void Collect(const char* path, void* context) { static_cast<Collected*>(context)->unreadable.push_back(path); }

Collected Sum(const std::string& path) {
    Collected collected;
    collected.total = SumContent(path.c_str(), Collect, &collected);
    return collected;
}

Collected Sum(const std::string& path, ContentOptions options) {
    Collected collected;
    options.unreadable = Collect;
    options.context = &collected;
    collected.total = SumContent(path.c_str(), options);
    return collected;
}

std::string WorkingDirectory() {
    char buffer[WORKING_DIRECTORY_SIZE];
    return GetWorkingDirectory(buffer);
}

TEST(SumContent, CountsHiddenSystemDotAndEmptyEntries) {
    Tree tree({{"a.txt", 100},
               {".profil", 7},
               {"empty.bin", 0},
               {"hidden.dat", 11, ATTRIBUTE_HIDDEN},
               {"system.dat", 13, ATTRIBUTE_SYSTEM},
               {".versteckt/", 0, ATTRIBUTE_HIDDEN},
               {".versteckt/innen.txt", 1000},
               {"sysdir/", 0, ATTRIBUTE_SYSTEM},
               {"sysdir/x/y/z.bin", 5000},
               {"leer/"}});
    const Collected result = Sum(tree.Path());
    EXPECT_EQ(result.total.bytes, 100u + 7 + 11 + 13 + 1000 + 5000);
    EXPECT_EQ(result.total.bytes, FilesystemSum(tree.Path()));
    EXPECT_EQ(result.total.files, 7u);
    EXPECT_EQ(result.total.directories, 6u);
    EXPECT_TRUE(result.unreadable.empty());
}

TEST(SumContent, NothingThereGivesNothing) {
    Tree tree({{"leer/"}, {"file.txt", 42}});
    struct Case {
        std::string relative;
        uint64_t directories;
    };
    for (const Case& c : {Case{"leer", 1}, Case{"missing", 0}, Case{"file.txt", 0}, Case{"missing/deeper", 0}}) {
        const Collected result = Sum(tree / c.relative);
        EXPECT_EQ(result.total.bytes, 0u) << c.relative;
        EXPECT_EQ(result.total.directories, c.directories) << c.relative;
        EXPECT_TRUE(result.unreadable.empty()) << c.relative;
    }
}

TEST(SumContent, SizesBeyondFourGiBCountWhole) {
    Tree tree({{"a.bin", 5 * GIB}, {"sub/b.bin", 5 * GIB}, {"sub/c.bin", 3}});
    EXPECT_EQ(Sum(tree.Path()).total.bytes, 10 * GIB + 3);
}

TEST(SumContent, AllocationUnitsAndFilesAtTheLimit) {
    Tree tree({{"a.bin", 1},
               {"leer.bin", 0},
               {"b.bin", 4096},
               {"sub/c.bin", 4097},
               {"sub/z/d.bin", 5 * GIB},
               {"sub/y/e.bin", 4 * GIB},
               {"sub/y/f.bin", 4 * GIB - 1}});
    ContentOptions options;
    options.allocationUnit = 4096;
    options.fileSizeLimit = 4 * GIB;
    const ContentTotal total = SumContent(tree.Path().c_str(), options);
    // Files: 1, 0, 1, 2 units and the three big ones whole; four directories.
    EXPECT_EQ(total.allocated, uint64_t{1 + 0 + 1 + 2 + 4} * 4096 + 5 * GIB + 4 * GIB + 4 * GIB);
    EXPECT_EQ(total.filesAtLimit, 2u);
    EXPECT_NE(total.firstFileAtLimit.find("e.bin"), std::string::npos) << total.firstFileAtLimit;
    // Without the options nothing of it is filled.
    const ContentTotal plain = SumContent(tree.Path().c_str(), ContentOptions());
    EXPECT_EQ(plain.allocated, 0u);
    EXPECT_TRUE(plain.firstFileAtLimit.empty());
    EXPECT_EQ(plain.bytes, total.bytes);
}

TEST(SumContent, ProgressSeesTheCountsGrow) {
    std::vector<TreeItem> items;
    for (int i = 0; i < 600; ++i) items.push_back({"d" + std::to_string(i % 3) + "/f" + std::to_string(i), 1});
    Tree tree(items);
    struct Seen {
        int calls = 0;
        uint64_t lastFiles = 0;
        bool monotonic = true;
    };
    // One thread reports after each directory and batch it reads; several
    // report as the calling thread reads or waits, at least once at the end.
    for (const unsigned threads : {1u, 4u}) {
        Seen seen;
        ContentOptions options;
        options.threads = threads;
        options.context = &seen;
        options.progress = [](const ContentProgress& soFar, void* context) {
            Seen& s = *static_cast<Seen*>(context);
            ++s.calls;
            if (soFar.files < s.lastFiles) s.monotonic = false;
            s.lastFiles = soFar.files;
        };
        const ContentTotal total = SumContent(tree.Path().c_str(), options);
        EXPECT_EQ(total.files, 600u) << threads;
        EXPECT_GE(seen.calls, threads == 1 ? 4 : 1) << threads;
        EXPECT_TRUE(seen.monotonic) << threads;
        EXPECT_EQ(seen.lastFiles, 600u) << threads;
    }
}

TEST(SumContent, TrailingSeparatorAndSlashes) {
    Tree tree({{"x/a", 1}, {"x/y/b", 2}});
    EXPECT_EQ(Sum(tree / "x\\").total.bytes, 3u);
    EXPECT_EQ(Sum(tree / "x/").total.bytes, 3u);
}

TEST(SumContent, RelativeStartFromTheWorkingDirectory) {
    Tree tree({{"sub/a", 5}, {"sub/deeper/b", 6}});
    testing::InDirectory inside(tree.Path());
    ASSERT_TRUE(inside.Ok());
    EXPECT_EQ(Sum("sub").total.bytes, 11u);
    EXPECT_EQ(Sum(".").total.bytes, 11u);
}

TEST(SumContent, LinksBelowThePathAreNotEntered) {
    Tree tree({{"real/data.bin", 100}, {"real/inner/more.bin", 10}, {"outside/other.bin", 1}});
    std::error_code error;
    fs::create_directory_symlink(tree / "real", tree / "real/inner/loop", error);
    if (error) GTEST_SKIP() << "no directory links here: " << error.message();
    fs::create_directory_symlink(tree / "outside", tree / "real/away", error);
    const Collected result = Sum(tree / "real");
    EXPECT_EQ(result.total.bytes, 110u);
    EXPECT_TRUE(result.unreadable.empty());
    // The start itself may be a link.
    fs::create_directory_symlink(tree / "real", tree / "start", error);
    ASSERT_FALSE(error);
    EXPECT_EQ(Sum(tree / "start").total.bytes, 110u);
}

// A drive that waits: every open of a directory by its path takes a
// millisecond. The start's open shows it, so the start's own statuses are
// read together already (a share would otherwise answer the start's files
// one wait after another), and the sums stay the same.
TEST(SumContent, AStartThatOpensSlowlyReadsItsStatusesTogether) {
    Tree tree({{"a.bin", 1}, {"b.bin", 10}, {"c.bin", 100}});
    testing::WaitingOpens waiting(std::chrono::milliseconds(1));
    ContentOptions options;
    options.threads = 2;
    const Collected result = Sum(tree.Path(), options);
    EXPECT_EQ(result.total.bytes, 111u);
    EXPECT_EQ(result.total.files, 3u);
    EXPECT_EQ(waiting.FirstStatusReads(), engine::ReadAverage::SLOW_STATUS_READS);
}

TEST(SumContent, UnreadableDirectoryIsNamedAndTheWalkGoesOn) {
    Tree tree({{"a.bin", 1}, {"gesperrt/b.bin", 10}, {"gesperrt/tief/c.bin", 100}, {"offen/d.bin", 1000}});
    using Refuses = testing::RefusedDirectories::Refuses;
    for (const auto refuses : {Refuses::OPENING, Refuses::READING, Refuses::READING_PART_WAY}) {
        for (const unsigned threads : {1u, 4u}) {
            const std::string kind =
                testing::RefusedDirectories::Describe(refuses) + " threads " + std::to_string(threads);
            testing::RefusedDirectories refused("gesperrt", refuses);
            ContentOptions options;
            options.threads = threads;
            // Whatever was read before the failure is missing too: the
            // directory is unreadable, never empty.
            const Collected result = Sum(tree.Path(), options);
            EXPECT_EQ(result.total.bytes, 1001u) << kind;
            EXPECT_EQ(result.total.directories, 2u) << kind;
            EXPECT_EQ(result.total.unreadable, 1u) << kind;
            ASSERT_EQ(result.unreadable.size(), 1u) << kind;
            EXPECT_EQ(result.unreadable[0], tree.Path() + platform::PathSeparator() + "gesperrt") << kind;

            // The start itself.
            const Collected start = Sum(tree / "gesperrt", options);
            EXPECT_EQ(start.total.bytes, 0u) << kind;
            EXPECT_EQ(start.total.directories, 0u) << kind;
            ASSERT_EQ(start.unreadable.size(), 1u) << kind;
            EXPECT_EQ(start.unreadable[0], tree / "gesperrt") << kind;
        }
    }
}

// Over the stand-ins of the directory opens and reads: after each failure
// the same thread makes another call that fails for a reason of its own (a
// missing path), as the walk's own later calls may, so that the thread's
// record no longer holds the reason of the first.
class LaterFailures {
public:
    LaterFailures() {
        Below() = platform::Os();
        made_ = 0;
        calls_->openDirectory = [](const char* path, platform::DirectoryHandle* opened) {
            return Then(Below().openDirectory(path, opened));
        };
        calls_->openChildDirectory = [](platform::DirectoryHandle parent, platform::NameToken name,
                                        platform::DirectoryHandle* opened) {
            return Then(Below().openChildDirectory(parent, name, opened));
        };
        calls_->readDirectoryBatch = [](platform::DirectoryHandle directory, platform::DirectoryBatch* batch) {
            return Then(Below().readDirectoryBatch(directory, batch));
        };
    }
    static int Made() { return made_.load(); }

private:
    static platform::SystemCalls& Below() {
        static platform::SystemCalls below;
        return below;
    }
    static platform::OsResult Then(const platform::OsResult& result) {
        platform::EntryStatus status;
        if (!result.Ok() && !platform::RealSystemCalls().statusOfPath("\\quorva-fehlt\\nichts", &status).Ok()) {
            ++made_;
        }
        return result;
    }

    testing::ScopedSystemCalls calls_;
    static inline std::atomic<int> made_{0};
};

// The reason of a refused open or a failed read is the one its result
// carried, on whichever thread it failed, however many calls that thread
// made since.
TEST(SumContent, AnUnreadableDirectoryIsNamedWithItsReason) {
    Tree tree({{"a.bin", 1}, {"gesperrt/b.bin", 10}, {"offen/d.bin", 1000}});
    struct Reasons {
        std::vector<std::string> paths;
        std::vector<platform::NativeError> errors;
    };
    const auto note = [](const char* path, const platform::NativeError& error, void* context) {
        auto* reasons = static_cast<Reasons*>(context);
        reasons->paths.emplace_back(path);
        reasons->errors.push_back(error);
    };
    using Refuses = testing::RefusedDirectories::Refuses;
    const struct {
        Refuses refuses;
        int code;
        platform::ErrorCause cause;
    } cases[] = {
        {Refuses::OPENING, testing::ACCESS_DENIED_ERROR, platform::ErrorCause::ACCESS_DENIED},
        {Refuses::READING, testing::INPUT_OUTPUT_ERROR, platform::ErrorCause::INPUT_OUTPUT},
        {Refuses::READING_PART_WAY, testing::INPUT_OUTPUT_ERROR, platform::ErrorCause::INPUT_OUTPUT},
    };
    const std::string refusedPath = tree.Path() + platform::PathSeparator() + "gesperrt";
    for (const auto& c : cases) {
        testing::RefusedDirectories refused("gesperrt", c.refuses);
        const LaterFailures later;
        for (const std::string& start : {tree.Path(), tree / "gesperrt"}) {
            for (const unsigned threads : {1u, 4u}) {
                Reasons reasons;
                ContentOptions options;
                options.threads = threads;
                options.unreadableError = note;
                options.context = &reasons;
                const int before = LaterFailures::Made();
                (void)SumContent(start.c_str(), options);
                const std::string kind = testing::RefusedDirectories::Describe(c.refuses) + " of " + start +
                                         " threads " + std::to_string(threads);
                EXPECT_GT(LaterFailures::Made(), before) << kind << ": no later call failed";
                ASSERT_EQ(reasons.errors.size(), 1u) << kind;
                EXPECT_EQ(reasons.paths[0], start == tree.Path() ? refusedPath : start) << kind;
                EXPECT_EQ(reasons.errors[0].code, c.code) << kind;
                EXPECT_EQ(reasons.errors[0].cause, c.cause) << kind;
            }
        }
    }
}

TEST(SumContent, DirectoryWithoutPermissionIsNamed) {
    Tree tree({{"a.bin", 1}, {"zu/b.bin", 10}});
    std::error_code error;
    fs::permissions(tree / "zu", fs::perms::none, error);
    if (error) GTEST_SKIP() << "cannot take permissions away: " << error.message();
    if (fs::directory_iterator(tree / "zu", error) != fs::directory_iterator() || !error) {
        fs::permissions(tree / "zu", fs::perms::owner_all, error);
        GTEST_SKIP() << "this user reads the directory anyway (root or no permissions here)";
    }
    const Collected result = Sum(tree.Path());
    fs::permissions(tree / "zu", fs::perms::owner_all, error);
    EXPECT_EQ(result.total.bytes, 1u);
    ASSERT_EQ(result.unreadable.size(), 1u);
    EXPECT_EQ(result.unreadable[0], tree.Path() + platform::PathSeparator() + "zu");
}

class DeepChain : public ::testing::Test {
protected:
    // Builds the chain as deep as the platform goes, up to levels; at least
    // deep enough to lie beyond every text field of the scanner and paths.
    void Build(const std::string& name, int levels, uint64_t fileSize) {
        name_ = name;
        levels_ = testing::MakeDeepChain(tree_.Path(), name, levels, fileSize, stepInto_);
        ASSERT_GE(levels_, 0);
        ASSERT_GT(Level(levels_).size(), 1000u) << "the platform refused the chain at level " << levels_;
    }
    void TearDown() override { testing::RemoveDeepChain(tree_.Path(), name_, levels_, stepInto_); }

    // The whole chain is summed, every level read, and the walk leaves the
    // working directory where it found it.
    void ExpectWholeChainSummed(uint64_t bytes) {
        const std::string before = WorkingDirectory();
        const Collected result = Sum(tree_.Path());
        EXPECT_EQ(result.total.bytes, bytes);
        EXPECT_EQ(result.total.directories, static_cast<uint64_t>(levels_) + 1);
        EXPECT_TRUE(result.unreadable.empty());
        EXPECT_EQ(WorkingDirectory(), before);
    }

    std::string Level(int level) const {
        std::string path = tree_.Path();
        for (int i = 0; i < level; ++i) path += "\\" + name_;
        return path;
    }

    Tree tree_{{{"top.bin", 3}}};
    // Where paths start at "/", the working directory may lie as deep as the
    // file system goes; elsewhere it is kept to short paths (some platforms
    // refuse a long one, some take it and damage their memory).
    const bool stepInto_ = tree_.Path()[0] == '/';
    std::string name_;
    int levels_ = 0;
};

TEST_F(DeepChain, LongNamesBeyondAnyPathLimit) {
    Build(std::string(200, 'n'), 40, 77);  // more than 8000 characters where the platform goes so far
    ExpectWholeChainSummed(80);
}

// A few kilobytes of stack per level would run out of a 1 MiB stack here.
TEST_F(DeepChain, ManyLevels) {
    Build("d", 500, 5);
    ExpectWholeChainSummed(8);
}

TEST_F(DeepChain, StartBeyondTheScannerFields) {
    Build(std::string(150, 'm'), 12, 9);
    EXPECT_EQ(Sum(Level(4)).total.bytes, 9u);
    testing::InDirectory inside(tree_.Path());
    ASSERT_TRUE(inside.Ok());
    std::string relative = name_;
    for (int i = 1; i < 5; ++i) relative += "\\" + name_;
    EXPECT_EQ(Sum(relative).total.bytes, 9u);
}

}  // namespace
}  // namespace quorva
