#include "quorva/engine/name_descent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "quorva/platform/system_calls.h"
#include "support/directory_link.h"
#include "support/name_tokens.h"
#include "support/temp_dir.h"

namespace quorva::engine {
namespace {

using platform::DirectoryHandle;
using platform::NO_DIRECTORY;
using platform::Os;
using testing::StandardPath;
using testing::TempDir;

// The levels a/b below the test's folder, as a walk recorded them.
class RecordedLevels final : public DescentLevels {
public:
    platform::NameToken Name(size_t level) const override {
        return platform::NameToken{tokens_[level].data, tokens_[level].bytes};
    }
    const DirectoryIdentity& Identity(size_t level) const override { return ids_[level]; }

    // Opens each level once by name and notes which directory it is.
    void Record(DirectoryHandle root, const std::vector<std::string>& names) {
        DirectoryHandle from = root;
        for (const std::string& name : names) {
            tokens_.push_back(testing::AsciiToken(name));
            DirectoryHandle opened = NO_DIRECTORY;
            ASSERT_EQ(Os().openChildDirectory(from, Name(tokens_.size() - 1), &opened), platform::OS_OK) << name;
            ids_.emplace_back();
            ASSERT_EQ(IdentityOf(opened, &ids_.back()), platform::OS_OK);
            if (from != root) Os().closeDirectory(from);
            from = opened;
        }
        if (from != root) Os().closeDirectory(from);
    }

private:
    std::vector<platform::NameTokenBuffer> tokens_;
    std::vector<DirectoryIdentity> ids_;
};

namespace fs = std::filesystem;

struct Change {
    const char* what;
    std::function<bool(const TempDir&, std::string*)> make;  // false: skip with the reason
};

// Whatever now stands where a recorded level was is "gone", at every level:
// a directory above the last one swapped for another that holds the very
// last one too.
TEST(NameDescent, ALevelThatIsNotTheRecordedOneIsGone) {
    const std::vector<Change> changes = {
        {"the last level removed", [](const TempDir& t, std::string*) { return fs::remove(StandardPath(t / "a/b")); }},
        {"the last level a file now",
         [](const TempDir& t, std::string*) {
             fs::remove(StandardPath(t / "a/b"));
             t.AddFile("a/b", 1);
             return true;
         }},
        {"the last level another directory",
         [](const TempDir& t, std::string*) {
             fs::rename(StandardPath(t / "a/b"), StandardPath(t / "b_old"));
             t.AddDirectory("a/b");
             return true;
         }},
        {"the level above another directory holding the last one",
         [](const TempDir& t, std::string*) {
             fs::rename(StandardPath(t / "a"), StandardPath(t / "a_old"));
             t.AddDirectory("a");
             fs::rename(StandardPath(t / "a_old/b"), StandardPath(t / "a/b"));
             return true;
         }},
        {"the last level a link to another directory",
         [](const TempDir& t, std::string* reason) {
             // Another directory, made while the recorded one still holds
             // its number: where links are opened as what they name (wine),
             // the identity tells it from the recorded one.
             t.AddDirectory("other");
             fs::remove(StandardPath(t / "a/b"));
             return testing::MakeDirectoryLink(t.Path(), "other", "a/b", reason);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        TempDir temp;
        temp.AddDirectory("a/b");
        DirectoryHandle root = NO_DIRECTORY;
        ASSERT_EQ(Os().openDirectory(temp.Path().c_str(), &root), platform::OS_OK);
        RecordedLevels levels;
        levels.Record(root, {"a", "b"});
        std::string reason;
        if (!change.make(temp, &reason)) {
            Os().closeDirectory(root);
            if (!reason.empty()) continue;  // no link can be made here
            FAIL() << "could not change the tree";
        }
        DirectoryHandle reached = NO_DIRECTORY;
        EXPECT_EQ(DescendByName(root, 2, levels, &reached), platform::OS_GONE);
        Os().closeDirectory(root);
    }
}

TEST(NameDescent, ReachesTheRecordedLastLevel) {
    TempDir temp;
    temp.AddDirectory("a/b/c");
    DirectoryHandle root = NO_DIRECTORY;
    ASSERT_EQ(Os().openDirectory(temp.Path().c_str(), &root), platform::OS_OK);
    RecordedLevels levels;
    levels.Record(root, {"a", "b", "c"});
    DirectoryHandle reached = NO_DIRECTORY;
    ASSERT_EQ(DescendByName(root, 3, levels, &reached), platform::OS_OK);
    EXPECT_EQ(CheckSameDirectory(reached, levels.Identity(2)), platform::OS_OK);
    Os().closeDirectory(reached);
    // No level: the ancestor itself, still the caller's.
    ASSERT_EQ(DescendByName(root, 0, levels, &reached), platform::OS_OK);
    EXPECT_EQ(reached, root);
    Os().closeDirectory(root);
}

}  // namespace
}  // namespace quorva::engine
