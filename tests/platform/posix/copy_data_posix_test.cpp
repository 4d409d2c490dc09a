// Copies through open files on POSIX where the kernel copy cannot serve, and
// onto a file system that fills up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/handle_fixture.h"
#include "platform/posix/posix_handles.h"
#include "quorva/platform/system_calls.h"
#include "support/temp_dir.h"
#include "support/tmpfs_mount.h"

namespace quorva::testing {
namespace {

namespace fs = std::filesystem;
using platform::EntryStatus;
using platform::Os;

// The read and write way of a copy, for descriptors the kernel copy does not
// serve (a pipe here), ends where the source ends.
TEST(TreeHandlesPosix, CopyFromAPipeGoesThroughTheBlock) {
    // Objects go in reverse order of declaration, so whatever target still holds open is released
    // before the tree it lies in.
    TempDir tree;
    ParentOf target(tree / "aus_der_leitung.bin");
    ASSERT_EQ(target.result, platform::OS_OK);
    std::string content;
    // The write below finishes before anything reads, so the content has to fit in the pipe's
    // buffer, as 3000 bytes do. The repeating alphabet makes a lost or swapped block show in the
    // comparison.
    for (int i = 0; i < 3000; ++i) content.push_back(static_cast<char>('a' + i % 26));
    // 3000 is exactly what the pipe holds and gives OS_OK. 3001 wants one byte more, so the source
    // ends early and the result is OS_GONE, with the 3000 bytes already in the target.
    for (const uint64_t asked : {uint64_t{3000}, uint64_t{3001}}) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        ASSERT_EQ(write(ends[1], content.data(), content.size()), static_cast<ssize_t>(content.size()));
        // Without this close the read for byte 3001 would wait forever, because a pipe ends only
        // once its write end is closed.
        close(ends[1]);
        FileOwner out;
        ASSERT_EQ(Os().createFileAt(target.directory.handle, target.Token(), &out.handle), platform::OS_OK);
        // A block of 7 does not divide 3000: 428 full blocks make 2996 bytes and leave a short one
        // of 4.
        char block[7];
        const platform::OsResult result = Os().copyFileData(ends[0], out.handle, asked, block, sizeof(block));
        close(ends[0]);
        EXPECT_RESULT(asked == content.size() ? platform::OS_OK : platform::OS_GONE, result) << asked;
        EXPECT_EQ(out.Close(), platform::OS_OK);
        EXPECT_EQ(Content(tree / "aus_der_leitung.bin"), content);
        // The name has to be free again, since the next round creates the same file anew.
        ASSERT_EQ(Os().removeAt(target.directory.handle, target.Token(), platform::REMOVE_ENTRY), platform::OS_OK);
    }
}

TEST(TreeHandlesPosix, CopyOntoAFullFileSystemSaysSo) {
    TempDir tree;
    TmpfsMount mount(tree / "klein", uint64_t{64} * 1024);
    if (!mount.Mounted()) GTEST_SKIP() << mount.Reason();
    // 1 MiB against a file system of 64 KiB: the copy has to run out of space partway, not at the
    // first byte.
    tree.AddFile("gross.bin", 1 << 20);
    ParentOf source(tree / "gross.bin");
    EntryStatus status;
    // The status serves twice: openFileAt takes it along with the token, and its size is the byte
    // count asked of the copy.
    ASSERT_EQ(Os().statusAt(source.directory.handle, source.Token(), &status), platform::OS_OK);
    FileOwner in;
    ASSERT_EQ(Os().openFileAt(source.directory.handle, source.Token(), &status, &in.handle), platform::OS_OK);
    ParentOf target(tree / "klein/kopie.bin");
    FileOwner out;
    ASSERT_EQ(Os().createFileAt(target.directory.handle, target.Token(), &out.handle), platform::OS_OK);
    std::vector<char> block(4096);
    EXPECT_RESULT(platform::OS_NO_SPACE,
                  Os().copyFileData(in.handle, out.handle, status.size, block.data(), block.size()));
    (void)out.Close();
    // A copy that ran out of space leaves its target behind, so the entry is still there to be
    // removed.
    EXPECT_EQ(Os().removeAt(target.directory.handle, target.Token(), platform::REMOVE_ENTRY), platform::OS_OK);
}

}  // namespace
}  // namespace quorva::testing
