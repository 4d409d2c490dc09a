// A forced remove on POSIX: only the directory's write permission decides,
// and it is lifted for the one call and put back; the entry itself, and what
// a link in it leads to, keep their modes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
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

constexpr uid_t NOBODY = 65534;

// Runs as the unprivileged user for its lifetime, and as root again after;
// a user who is not root stays who they are.
class AsUnprivileged {
public:
    AsUnprivileged() : switched_(geteuid() == 0 && seteuid(NOBODY) == 0) {}
    ~AsUnprivileged() {
        if (switched_) (void)seteuid(0);
    }
    bool Unprivileged() const { return geteuid() != 0; }

private:
    bool switched_;
};

TEST(TreeHandlesPosix, ForcedRemoveLiftsOnlyTheDirectorysPermissionAndPutsItBack) {
    TempDir tree;
    const bool root = geteuid() == 0;
    const uid_t user = root ? NOBODY : geteuid();
    tree.AddDirectory("ro/voll/innen");
    tree.AddDirectory("ro/leer");
    WriteContent(tree / "ro/datei", "d");
    WriteContent(tree / "ro/schreibgeschuetzt", "s");
    WriteContent(tree / "aussen.txt", "a");
    fs::create_symlink(tree / "aussen.txt", StandardPath(tree / "ro/link"));
    fs::create_hard_link(StandardPath(tree / "ro/schreibgeschuetzt"), StandardPath(tree / "zweitname"));
    const std::string ro = tree / "ro";
    if (root) {
        for (const std::string& path :
             {ro, ro + "/voll", ro + "/voll/innen", ro + "/leer", ro + "/datei", ro + "/schreibgeschuetzt"}) {
            ASSERT_EQ(lchown(path.c_str(), user, static_cast<gid_t>(-1)), 0) << path;
        }
    }
    ASSERT_EQ(chmod((tree / "ro/schreibgeschuetzt").c_str(), 0444), 0);
    ASSERT_EQ(chmod((tree / "aussen.txt").c_str(), 0444), 0);
    ASSERT_EQ(chmod((ro + "/voll").c_str(), 0555), 0);
    ASSERT_EQ(chmod(ro.c_str(), 0555), 0);
    // A read-only directory of someone else's: not ours to lift.
    tree.AddFile("fremd/datei", 1);
    ASSERT_EQ(chmod((tree / "fremd").c_str(), 0555), 0);

    const int forced = platform::REMOVE_FORCED;
    const struct {
        std::string name;
        int how;
        int result;
    } cases[] = {
        {"datei", platform::REMOVE_ENTRY, platform::OS_REFUSED},
        {"datei", platform::REMOVE_ENTRY | forced, platform::OS_OK},
        {"schreibgeschuetzt", platform::REMOVE_ENTRY | forced, platform::OS_OK},
        {"link", platform::REMOVE_ENTRY | forced, platform::OS_OK},
        {"voll", platform::REMOVE_DIRECTORY | forced, platform::OS_NOT_EMPTY},
        {"leer", platform::REMOVE_DIRECTORY, platform::OS_REFUSED},
        {"leer", platform::REMOVE_DIRECTORY | forced, platform::OS_OK},
    };
    std::vector<int> results;
    int foreign = -1;
    {
        AsUnprivileged unprivileged;
        if (!unprivileged.Unprivileged()) GTEST_SKIP() << "permissions cannot be observed: root, and no way to drop";
        Opened directory(ro);
        ASSERT_EQ(directory.result, platform::OS_OK);
        for (const auto& c : cases) results.push_back(Os().removeAt(directory.handle, TokenOf(c.name), c.how).Code());
        if (root) {
            ParentOf other(tree / "fremd/datei");
            ASSERT_EQ(other.result, platform::OS_OK);
            foreign = Os().removeAt(other.directory.handle, other.Token(), platform::REMOVE_ENTRY | forced).Code();
        }
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_RESULT(cases[i].result, results[i]) << cases[i].name << " " << cases[i].how;
    }
    for (const char* gone : {"datei", "schreibgeschuetzt", "link", "leer"})
        EXPECT_FALSE(Present(ro + "/" + gone)) << gone;
    EXPECT_TRUE(Present(ro + "/voll/innen"));
    // The directory's mode is back; the entries' own modes were never touched.
    EXPECT_EQ(ModeOf(ro), 0555u);
    EXPECT_EQ(ModeOf(ro + "/voll"), 0555u);
    EXPECT_EQ(ModeOf(tree / "zweitname"), 0444u);
    EXPECT_EQ(ModeOf(tree / "aussen.txt"), 0444u);
    EXPECT_EQ(Content(tree / "aussen.txt"), "a");
    if (root) {
        EXPECT_RESULT(platform::OS_REFUSED, foreign);
        EXPECT_TRUE(Present(tree / "fremd/datei"));
        EXPECT_EQ(ModeOf(tree / "fremd"), 0555u);
    }
}

}  // namespace
}  // namespace quorva::testing
