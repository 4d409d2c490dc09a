// A drive root without any entry (Windows shows no "." or ".." there) is an
// empty directory that can be read, never an unreadable one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/drive_mapping.h"
#include "quorva/content/content_total.h"
#include "quorva/scan/dir_scanner.h"
#include "support/temp_dir.h"

namespace quorva::testing {
namespace {

void CountUnreadable(const char*, void* context) { ++*static_cast<int*>(context); }

TEST(EmptyDriveRoot, IsReadAndEmpty) {
    TempDir temp;
    temp.AddDirectory("leer");
    DriveMapping drive(temp / "leer");
    if (drive.Letter() == 0) GTEST_SKIP() << drive.WhyNot();
    DirScanner scanner;
    char root[8] = {drive.Letter(), ':', '\0'};
    EXPECT_FALSE(scanner.FirstFile(root));
    EXPECT_STREQ(root, (std::string(1, drive.Letter()) + ":\\").c_str());
    EXPECT_TRUE(scanner.DirectoryReachable());
    EXPECT_FALSE(scanner.FirstSubdirectory(root));
    EXPECT_TRUE(scanner.DirectoryReachable());
    EXPECT_FALSE(scanner.FirstEntry(root));
    EXPECT_TRUE(scanner.DirectoryReachable());
    int unreadable = 0;
    const ContentTotal total = SumContent(root, CountUnreadable, &unreadable);
    EXPECT_EQ(unreadable, 0);
    EXPECT_EQ(total.directories, 1u);
    EXPECT_EQ(total.bytes, 0u);
}

}  // namespace
}  // namespace quorva::testing
