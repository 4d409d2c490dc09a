// What a FUSE file system of the tests' own shows the fit check: an entry
// whose status read fails takes nothing from the rest of its directory, on
// both ways of reading statuses; directories that all share one number are
// each counted, none is taken for a loop.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "quorva/platform/posix/status_ring.h"
#include "quorva/content/content_total.h"
#include "support/fuse_mount.h"
#include "support/temp_dir.h"

namespace quorva {
namespace {

using testing::FuseMount;
using testing::TempDir;

// Pins the way statuses are read for one scope. The destructor goes back to STATUS_AUTOMATIC, not
// to the way set before, so an inner object would also end an outer one's choice. A copy would do
// the same when it is destroyed, hence the deleted copying.
class ForcedWay {
public:
    explicit ForcedWay(int way) { platform::posix::ForceStatusWay(way); }
    ~ForcedWay() { platform::posix::ForceStatusWay(platform::posix::STATUS_AUTOMATIC); }
    ForcedWay(const ForcedWay&) = delete;
    ForcedWay& operator=(const ForcedWay&) = delete;
};

// paths, why and errors grow together, one element for each NoteLeftOut call, so one index in all
// three describes the same entry. unreadable is filled by NoteUnreadable alone and has no
// counterpart in them.
struct Noted {
    std::vector<std::string> paths;
    std::vector<ContentLeftOut> why;
    std::vector<int> errors;
    std::vector<std::string> unreadable;
};

void NoteLeftOut(const char* path, ContentLeftOut why, const platform::NativeError& error, void* context) {
    auto* noted = static_cast<Noted*>(context);
    noted->paths.push_back(path);
    noted->why.push_back(why);
    noted->errors.push_back(error.code);
}

void NoteUnreadable(const char* path, void* context) { static_cast<Noted*>(context)->unreadable.push_back(path); }

// Both callbacks cast the context back to Noted, so noted must be non-null and of exactly that
// type.
ContentTotal Sum(const std::string& path, unsigned threads, Noted* noted) {
    ContentOptions options;
    options.threads = threads;
    options.leftOut = NoteLeftOut;
    options.unreadable = NoteUnreadable;
    options.context = noted;
    return SumContent(path.c_str(), options);
}

class OddFileSystem : public ::testing::Test {
protected:
    // Skips the test (the caller returns on IsSkipped) where it cannot mount.
    void Mount(const std::string& mode) {
        if (geteuid() != 0) GTEST_SKIP() << "mounting the tests' FUSE file system needs root here";
        mount_ = std::make_unique<FuseMount>(QUORVA_ODD_FILE_SYSTEM, mode, dir_ / "fuse");
        if (!mount_->Mounted()) GTEST_SKIP() << mount_->Reason();
    }
    // Unmounted before the folder goes.
    void TearDown() override { mount_.reset(); }
    std::string Mounted() const { return dir_ / "fuse"; }

    // Declared before mount_, so that member destruction, in reverse order, also drops the mount
    // ahead of the folder.
    TempDir dir_;
    std::unique_ptr<FuseMount> mount_;
};

TEST_F(OddFileSystem, AnEntryWhoseStatusFailsIsNamedAndTheRestCounts) {
    Mount("eio");
    if (IsSkipped()) return;
    for (const int way : {platform::posix::STATUS_BATCHED, platform::posix::STATUS_ONE_BY_ONE}) {
        for (const unsigned threads : {1u, 4u}) {
            SCOPED_TRACE("way " + std::to_string(way) + ", threads " + std::to_string(threads));
            ForcedWay forced(way);
            Noted noted;
            const ContentTotal total = Sum(Mounted(), threads, &noted);
            EXPECT_EQ(total.bytes, 7000u);
            EXPECT_EQ(total.files, 7u);
            EXPECT_EQ(total.unreadable, 0u);
            // The failed entry is in neither bytes nor files, which hold the other 7. It counts as
            // an entry, while unreadable stays 0 because the directory itself could be listed.
            EXPECT_EQ(total.unreadableEntries, 1u);
            EXPECT_TRUE(noted.unreadable.empty());
            // An assertion that ends the test, since the checks below index element 0.
            ASSERT_EQ(noted.paths.size(), 1u);
            EXPECT_EQ(noted.paths[0], Mounted() + "/kaputt");
            EXPECT_EQ(noted.why[0], ContentLeftOut::ENTRY_UNREADABLE);
            EXPECT_EQ(noted.errors[0], EIO);
        }
    }
}

TEST_F(OddFileSystem, DirectoriesThatShareANumberAreEachCounted) {
    Mount("sameino");
    if (IsSkipped()) return;
    for (const unsigned threads : {1u, 4u}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        Noted noted;
        const ContentTotal total = Sum(Mounted(), threads, &noted);
        EXPECT_EQ(total.bytes, 14000u);
        EXPECT_EQ(total.files, 7u);
        EXPECT_EQ(total.directories, 7u);
        // A loop check by device and number alone would take a child directory for its own
        // ancestor here, leave it out, and bring directories below 7.
        EXPECT_EQ(total.loops, 0u);
        // The message is evaluated only when the check fails, so front() is never called on an
        // empty vector.
        EXPECT_TRUE(noted.paths.empty()) << noted.paths.front();
    }
}

}  // namespace
}  // namespace quorva
