#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "quorva/content/content_total.h"
#include "support/tree_fixture.h"

namespace quorva {
namespace {

// A file system of a type mounted at a directory of the test's own, gone
// with the object (on failure too).
class Mounted {
public:
    Mounted(const std::string& type, const std::string& directory) : directory_(directory) {
        std::filesystem::create_directories(directory);
        mounted_ = mount(type.c_str(), directory.c_str(), type.c_str(), 0, nullptr) == 0;
    }
    ~Mounted() {
        if (mounted_) umount2(directory_.c_str(), MNT_DETACH);
    }
    Mounted(const Mounted&) = delete;
    Mounted& operator=(const Mounted&) = delete;
    bool Ok() const { return mounted_; }

private:
    std::string directory_;
    bool mounted_ = false;
};

// proc, sysfs and devpts below the path are not entered: the sum is that of
// the tree's own files, nothing of them is unreadable, and each is named with
// its type; a path on one of them is walked as asked.
TEST(PseudoMountsPosix, LeftOutBelowThePathAndWalkedAsTheStart) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting proc and sysfs needs root";
    testing::Tree tree({{"a.bin", 1000}, {"tief/b.bin", 20}});
    Mounted proc("proc", tree / "proc");
    Mounted sys("sysfs", tree / "tief/sys");
    Mounted pts("devpts", tree / "tief/pts");
    if (!proc.Ok() || !sys.Ok() || !pts.Ok()) GTEST_SKIP() << "proc, sysfs or devpts cannot be mounted here";

    const ContentTotal total = SumContent(tree.Path().c_str(), ContentOptions{});
    EXPECT_EQ(total.bytes, 1020u);
    EXPECT_EQ(total.files, 2u);
    EXPECT_EQ(total.directories, 2u) << "the path and tief, none of the mounts";
    EXPECT_EQ(total.unreadable, 0u);
    ASSERT_EQ(total.leftOutMounts.size(), 3u);
    EXPECT_EQ(total.leftOutMounts[0].path, tree.Path() + "/proc");
    EXPECT_EQ(total.leftOutMounts[0].type, "proc");
    EXPECT_EQ(total.leftOutMounts[1].path, tree.Path() + "/tief/pts");
    EXPECT_EQ(total.leftOutMounts[1].type, "devpts");
    EXPECT_EQ(total.leftOutMounts[2].path, tree.Path() + "/tief/sys");
    EXPECT_EQ(total.leftOutMounts[2].type, "sysfs");

    // devpts as the start: its entries (ptmx at least) are walked.
    const ContentTotal onIt = SumContent((tree / "tief/pts").c_str(), ContentOptions{});
    EXPECT_GE(onIt.files, 1u);
    EXPECT_TRUE(onIt.leftOutMounts.empty());
}

}  // namespace
}  // namespace quorva
