// The one parse of a caller's path text on POSIX: drive letters mapped once,
// links on the way followed, the last element never, and no length too long.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/handle_fixture.h"
#include "platform/posix/posix_handles.h"
#include "quorva/platform/system_calls.h"
#include "support/temp_dir.h"

namespace quorva::testing {
namespace {

namespace fs = std::filesystem;
using platform::EntryStatus;
using platform::Os;

// Sets QUORVA_DRIVE_<letter> for one scope and puts the old value back.
class DriveMapping {
public:
    // A null directory unmaps the letter for the scope. The old value is copied before the
    // variable changes, because setenv and unsetenv may invalidate the pointer that getenv
    // returned.
    DriveMapping(char letter, const char* directory) : name_(std::string("QUORVA_DRIVE_") + letter) {
        const char* old = std::getenv(name_.c_str());
        had_ = old != nullptr;
        if (had_) old_ = old;
        if (directory != nullptr) {
            setenv(name_.c_str(), directory, 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    // had_ decides here, not the text of old_: a variable that was set but empty comes back empty,
    // and one that was absent is removed.
    ~DriveMapping() {
        if (had_) {
            setenv(name_.c_str(), old_.c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }

private:
    std::string name_;
    std::string old_;
    bool had_ = false;
};

TEST(TreeHandlesPosix, OpenParentOfMapsDrivesOnceAtTheDoor) {
    TempDir tree;
    tree.AddFile("a/b/c", 1);
    DriveMapping q('Q', tree.Path().c_str());
    DriveMapping j('J', nullptr);
    DriveMapping c('C', nullptr);
    const struct {
        std::string path;
        int result;
        std::string parent;
        std::string last;
    } cases[] = {
        {"Q:", platform::OS_WRONG_KIND, "", ""},
        {"Q:\\", platform::OS_WRONG_KIND, "", ""},
        {"q:/", platform::OS_WRONG_KIND, "", ""},
        {"C:\\", platform::OS_WRONG_KIND, "", ""},
        {"J:", platform::OS_WRONG_KIND, "", ""},
        {"/", platform::OS_WRONG_KIND, "", ""},
        {"//", platform::OS_WRONG_KIND, "", ""},
        {"\\", platform::OS_WRONG_KIND, "", ""},
        {"Q:\\a", platform::OS_OK, tree.Path(), "a"},
        {"Q:a", platform::OS_OK, tree.Path(), "a"},
        {"q:\\a\\b\\", platform::OS_OK, tree / "a", "b"},
        {"Q:/a/b/c", platform::OS_OK, tree / "a/b", "c"},
        {"C:\\tmp", platform::OS_OK, "/", "tmp"},
        {"/tmp", platform::OS_OK, "/", "tmp"},
        {"J:\\a", platform::OS_GONE, "", ""},
        {"Q:\\fehlt\\a", platform::OS_GONE, "", ""},
        {"Q:\\a\\..", platform::OS_WRONG_KIND, "", ""},
    };
    for (const auto& k : cases) {
        ParentOf opened(k.path);
        EXPECT_RESULT(k.result, opened.result) << k.path;
        // A case that expects a failure has no parent to compare, and an unexpected failure is
        // already reported above; either way there is no handle to ask.
        if (k.result != platform::OS_OK || opened.result != platform::OS_OK) continue;
        EntryStatus parent;
        ASSERT_EQ(Os().directoryStatus(opened.directory.handle, &parent), platform::OS_OK);
        struct stat expected;
        ASSERT_EQ(stat(k.parent.c_str(), &expected), 0) << k.parent;
        EXPECT_EQ(parent.identity, expected.st_ino) << k.path;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(opened.last.data), opened.last.bytes), k.last) << k.path;
    }
}

// A link on the way is followed as the caller named it; the last element is
// the link itself.
TEST(TreeHandlesPosix, OpenParentOfFollowsLinksOnTheWayButNotTheLastElement) {
    TempDir tree;
    tree.AddFile("a/b", 1);
    fs::create_directory_symlink(StandardPath(tree / "a"), StandardPath(tree / "zu_a"));
    ParentOf through(tree / "zu_a/b");
    ASSERT_EQ(through.result, platform::OS_OK);
    EntryStatus parent;
    ASSERT_EQ(Os().directoryStatus(through.directory.handle, &parent), platform::OS_OK);
    EXPECT_EQ(parent.identity, DirectoryIdentity(tree / "a"));
    // The trailing slash would make a plain POSIX lookup go through the link; here it is dropped
    // and the link stays the last element.
    ParentOf link(tree / "zu_a/");
    ASSERT_EQ(link.result, platform::OS_OK);
    EntryStatus status;
    ASSERT_EQ(Os().statusAt(link.directory.handle, link.Token(), &status), platform::OS_OK);
    EXPECT_EQ(status.kind, platform::LISTED_DIRECTORY_LINK);
    // Removing through the token must take away the link alone; a/b still standing shows that its
    // target was not touched.
    EXPECT_RESULT(platform::OS_OK, Os().removeAt(link.directory.handle, link.Token(), platform::REMOVE_ENTRY));
    EXPECT_TRUE(Present(tree / "a/b"));
}

// A chain of directories of long names, deeper than any path text the
// system takes whole, made and removed through the handle operations.
class LongChain {
public:
    // Each level is made and opened relative to its parent's handle, so these calls see a single
    // 200-byte name and not the whole path. A failing step ends the constructor early without
    // reporting it, so a caller must compare Levels() with the number it asked for.
    LongChain(const std::string& base, int levels) : name_(200, 'n') {
        if (Os().openDirectory(base.c_str(), &base_.handle) != platform::OS_OK) return;
        for (int i = 0; i < levels; ++i) {
            const platform::DirectoryHandle parent = Deepest();
            if (Os().makeDirectoryAt(parent, TokenOf(name_)) != platform::OS_OK) return;
            auto child = std::make_unique<DirectoryOwner>();
            if (Os().openChildDirectory(parent, TokenOf(name_), &child->handle) != platform::OS_OK) return;
            handles_.push_back(std::move(child));
            path_ += "/" + name_;
        }
    }
    ~LongChain() {
        // Deepest first, since a directory must be empty to be removed. All levels bear the same
        // name, so the parent's handle is what picks the right one, and it is still open because
        // the handles close from the end.
        for (size_t i = handles_.size(); i-- > 0;) {
            handles_[i]->Close();
            (void)Os().removeAt(i == 0 ? base_.handle : handles_[i - 1]->handle, TokenOf(name_),
                                platform::REMOVE_DIRECTORY);
        }
    }
    int Levels() const { return static_cast<int>(handles_.size()); }
    const std::string& Below() const { return path_; }  // relative to base, with a leading "/"
    platform::DirectoryHandle Deepest() const { return handles_.empty() ? base_.handle : handles_.back()->handle; }

private:
    std::string name_;
    std::string path_;
    DirectoryOwner base_;
    std::vector<std::unique_ptr<DirectoryOwner>> handles_;
};

TEST(TreeHandlesPosix, OpenParentOfTakesPathsLongerThanPathMax) {
    TempDir tree;
    // Each level adds a slash and 200 bytes: 30 * 201 = 6030, beyond the 4096 of PATH_MAX on
    // Linux.
    LongChain chain(tree.Path(), 30);
    ASSERT_EQ(chain.Levels(), 30);
    FileOwner file;
    ASSERT_EQ(Os().createFileAt(chain.Deepest(), TokenOf("tief.txt"), &file.handle), platform::OS_OK);
    ASSERT_EQ(file.Close(), platform::OS_OK);
    for (const std::string& path :
         {tree.Path() + chain.Below() + "/tief.txt", tree.Path() + chain.Below() + "\\tief.txt\\"}) {
        ASSERT_GT(path.size(), 4096u);
        ParentOf opened(path);
        ASSERT_RESULT(platform::OS_OK, opened.result);
        EntryStatus deepest;
        EntryStatus reached;
        ASSERT_EQ(Os().directoryStatus(chain.Deepest(), &deepest), platform::OS_OK);
        ASSERT_EQ(Os().directoryStatus(opened.directory.handle, &reached), platform::OS_OK);
        EXPECT_EQ(reached.identity, deepest.identity);
        EXPECT_RESULT(platform::OS_OK, Os().statusAt(opened.directory.handle, opened.Token(), &reached));
    }
    // The file goes before chain is destroyed: that destructor removes directories only, and a
    // deepest one that is not empty would stay, with all those above it.
    EXPECT_EQ(Os().removeAt(chain.Deepest(), TokenOf("tief.txt"), platform::REMOVE_ENTRY), platform::OS_OK);
}

}  // namespace
}  // namespace quorva::testing
