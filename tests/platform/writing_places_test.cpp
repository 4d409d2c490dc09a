// The calls that open a place to write or read text on the caller's word:
// appending below a directory's handle, reading a text stream, making a
// chain of directories. Each acts on a regular file or a directory only.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/handle_fixture.h"
#include "quorva/platform/system_calls.h"
#include "support/files_fixture.h"
#include "support/temp_dir.h"

namespace quorva::testing {
namespace {

using platform::Os;

// Gives the outcome as text, so that a failed comparison shows which step went wrong: the parent,
// the open or the write.
std::string Appended(const std::string& path, const char* text) {
    ParentOf parent(path);
    if (parent.result != platform::OS_OK) return "parent " + ResultName(parent.result);
    std::FILE* stream = nullptr;
    const platform::OsResult code = Os().openAppendAt(parent.directory.handle, parent.Token(), &stream);
    if (code != platform::OS_OK) return ResultName(code);
    const bool written = std::fputs(text, stream) >= 0;
    // The stream is closed first in the condition, so it is closed even after a failed fputs. The
    // close has to be checked too, as buffered text may reach the file only then.
    if (std::fclose(stream) != 0 || !written) return "not written";
    return "OS_OK";
}

TEST(WritingPlaces, AppendingMakesTheFileAndKeepsWhatItHolds) {
    TempDir dir;
    const std::string log = dir / "log.txt";
    // The first call finds no file and makes it; the second must add to it, not start it afresh.
    EXPECT_EQ(Appended(log, "eins\n"), "OS_OK");
    EXPECT_EQ(Appended(log, "zwei\n"), "OS_OK");
    std::FILE* stream = nullptr;
    ASSERT_RESULT(platform::OS_OK, Os().openTextStream(log.c_str(), &stream));
    // Room for a line with its line end and the closing null; fgets keeps the newline, so the
    // comparisons include it.
    char line[16] = {};
    ASSERT_NE(std::fgets(line, sizeof(line), stream), nullptr);
    EXPECT_STREQ(line, "eins\n");
    ASSERT_NE(std::fgets(line, sizeof(line), stream), nullptr);
    EXPECT_STREQ(line, "zwei\n");
    (void)std::fclose(stream);
    // Reads the stored bytes. On Windows the text stream writes "\r\n" and turns it back into "\n"
    // on reading, which is why the lines above compare the same on both systems.
    EXPECT_EQ(Content(log), IsWindowsBuild() ? "eins\r\nzwei\r\n" : "eins\nzwei\n");
}

TEST(WritingPlaces, NeitherOpensADirectoryOrADevice) {
    TempDir dir;
    dir.AddDirectory("ordner");
    EXPECT_EQ(Appended(dir / "ordner", "x"), ResultName(platform::OS_WRONG_KIND));
    // An ordinary fopen would open the null device without complaint, so the refusal has to come
    // from a check of the kind.
    for (const std::string& path : {dir / "ordner", std::string(IsWindowsBuild() ? "NUL" : "/dev/null")}) {
        std::FILE* stream = nullptr;
        EXPECT_RESULT(platform::OS_WRONG_KIND, Os().openTextStream(path.c_str(), &stream)) << path;
        EXPECT_EQ(stream, nullptr) << path;
    }
    std::FILE* stream = nullptr;
    // A missing file has its own result, distinct from something of the wrong kind.
    EXPECT_RESULT(platform::OS_GONE, Os().openTextStream((dir / "fehlt").c_str(), &stream));
}

TEST(WritingPlaces, AChainIsMadeFromTheFirstMissingDirectoryOn) {
    TempDir dir;
    dir.AddFile("datei", 1);
    // Both separators in one path, on either system: "a\b/c" makes three nested directories.
    EXPECT_RESULT(platform::OS_OK, Os().makeDirectoryChain((dir / "a\\b/c").c_str()));
    EXPECT_TRUE(Exists(dir / "a/b/c"));
    EXPECT_RESULT(platform::OS_OK, Os().makeDirectoryChain((dir / "a\\b/c").c_str())) << "a chain that stands";
    // A regular file stands where the chain needs a directory. The call fails and leaves nothing
    // below it.
    EXPECT_NE(Os().makeDirectoryChain((dir / "datei\\unter").c_str()), platform::OS_OK);
    EXPECT_FALSE(Exists(dir / "datei/unter"));
}

}  // namespace
}  // namespace quorva::testing
