// The tree listings enter mount points like every other directory and
// refuse only a loop: a bind mount of an ancestor inside the tree is not
// entered again, so each file is listed once.
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/bind_mount.h"
#include "quorva/trees/directory_tables.h"
#include "quorva/trees/record_walks.h"
#include "quorva/trees/recursive_listing.h"
#include "trees/trees_fixture.h"

namespace quorva {
namespace {

using testing::BindMount;
using testing::TreeDir;

TEST(MountedAncestor, TreeListingsTakeEachFileOnce) {
    if (geteuid() != 0) GTEST_SKIP() << "bind mounts need root";
    TreeDir dir;
    dir.File("t/f1", 10);
    dir.File("t/a/f2", 20);
    dir.File("other/g", 40);
    // t/a/loop shows t again; t/elsewhere shows other.
    BindMount loop(dir / "t", dir / "t/a/loop");
    BindMount elsewhere(dir / "other", dir / "t/elsewhere");
    if (!loop.Mounted() || !elsewhere.Mounted()) GTEST_SKIP() << "cannot bind-mount here";
    const std::string t = dir.Lib("t");
    struct Case {
        const char* what;
        std::function<int()> run;
        int expected;
    };
    const std::vector<Case> cases = {
        {"ListFilesRecursive", [&] { return ListFilesRecursive(t.c_str(), "", 0); }, 3},
        {"CollectFileRecords",
         [&] {
             int32_t level = 0;
             return CollectFileRecords(t.c_str(), "", 0, level);
         },
         3},
        // a, a\loop (listed, not entered), elsewhere, and the three files.
        {"CollectTreeRecords",
         [&] {
             int32_t level = 0;
             return CollectTreeRecords(t.c_str(), "", 0, level);
         },
         6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.run(), c.expected) << c.what;
        EXPECT_EQ(listedSize, 70u) << c.what;
    }
}

}  // namespace
}  // namespace quorva
