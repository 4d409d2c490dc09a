#include "quorva/engine/name_descent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "quorva/platform/handle_owners.h"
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
        platform::OwnedDirectory passed;  // the level above, below root
        for (const std::string& name : names) {
            tokens_.push_back(testing::AsciiToken(name));
            platform::OwnedDirectory opened;
            ASSERT_EQ(Os().openChildDirectory(from, Name(tokens_.size() - 1), opened.Receive()), platform::OS_OK)
                << name;
            ids_.emplace_back();
            ASSERT_EQ(IdentityOf(opened.Get(), &ids_.back()), platform::OS_OK);
            from = opened.Get();
            passed = std::move(opened);
        }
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
        platform::OwnedDirectory root;
        ASSERT_EQ(Os().openDirectory(temp.Path().c_str(), root.Receive()), platform::OS_OK);
        RecordedLevels levels;
        ASSERT_NO_FATAL_FAILURE(levels.Record(root.Get(), {"a", "b"}));
        std::string reason;
        if (!change.make(temp, &reason)) {
            if (!reason.empty()) continue;  // no link can be made here
            FAIL() << "could not change the tree";
        }
        DirectoryHandle reached = NO_DIRECTORY;
        EXPECT_EQ(DescendByName(root.Get(), 2, levels, &reached), platform::OS_GONE);
    }
}

TEST(NameDescent, ReachesTheRecordedLastLevel) {
    TempDir temp;
    temp.AddDirectory("a/b/c");
    platform::OwnedDirectory root;
    ASSERT_EQ(Os().openDirectory(temp.Path().c_str(), root.Receive()), platform::OS_OK);
    RecordedLevels levels;
    ASSERT_NO_FATAL_FAILURE(levels.Record(root.Get(), {"a", "b", "c"}));
    DirectoryHandle reached = NO_DIRECTORY;
    ASSERT_EQ(DescendByName(root.Get(), 3, levels, &reached), platform::OS_OK);
    {
        const platform::OwnedDirectory last(reached);
        EXPECT_EQ(CheckSameDirectory(last.Get(), levels.Identity(2)), platform::OS_OK);
    }
    // No level: the ancestor itself, still the caller's.
    ASSERT_EQ(DescendByName(root.Get(), 0, levels, &reached), platform::OS_OK);
    EXPECT_EQ(reached, root.Get());
}

}  // namespace
}  // namespace quorva::engine
