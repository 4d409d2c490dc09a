// A directory that the caller may not read is no empty directory, also when
// the tests run as root: the check runs as an unprivileged user for a moment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "quorva/platform/system_calls.h"
#include "support/temp_dir.h"

namespace quorva::testing {
namespace {

namespace fs = std::filesystem;

constexpr uid_t NOBODY = 65534;

// Runs as the unprivileged user for its lifetime, and as root again after.
class AsNobody {
public:
    AsNobody() : active_(geteuid() == 0 && seteuid(NOBODY) == 0) {}
    ~AsNobody() {
        if (active_) (void)seteuid(0);
    }
    bool Active() const { return active_; }

private:
    bool active_;
};

TEST(SearchMissPosix, DirectoryWithoutReadPermissionIsNotEmpty) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as an unprivileged user";
    TempDir temp;
    temp.AddFile("zu/a.txt", 3);
    temp.AddDirectory("leer");
    // The user keeps root's groups: group and others alike get the same.
    fs::permissions(StandardPath(temp.Path()), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(StandardPath(temp / "leer"), fs::perms::all);
    fs::permissions(StandardPath(temp / "zu"), fs::perms::owner_all);
    const std::string locked = temp / "zu/*.txt";
    const std::string empty = temp / "leer/*.txt";
    bool lockedMiss = false;
    bool lockedMatchedNothing = true;
    bool emptyMatchedNothing = false;
    {
        AsNobody nobody;
        ASSERT_TRUE(nobody.Active());
        platform::DirectoryEntry entry;
        lockedMiss = platform::Os().findFirst(locked.c_str(), &entry) == platform::NO_SEARCH;
        lockedMatchedNothing = platform::Os().searchMatchedNothing(locked.c_str());
        if (platform::Os().findFirst(empty.c_str(), &entry) == platform::NO_SEARCH) {
            emptyMatchedNothing = platform::Os().searchMatchedNothing(empty.c_str());
        }
    }
    EXPECT_TRUE(lockedMiss);
    EXPECT_FALSE(lockedMatchedNothing);
    EXPECT_TRUE(emptyMatchedNothing);
}

}  // namespace
}  // namespace quorva::testing
