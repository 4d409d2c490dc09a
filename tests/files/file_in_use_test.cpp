#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "quorva/files/file_in_use.h"
#include "quorva/platform/system_calls.h"
#include "support/files_fixture.h"
#include "support/program_command.h"

namespace quorva::testing {
namespace {

constexpr char HOLD_FLAG[] = "--quorva-hold=";
constexpr char READY_FLAG[] = "--quorva-ready=";
constexpr char RELEASE_FLAG[] = "--quorva-release=";

std::string Argument(const char* flag) {
    for (const std::string& argument : ::testing::internal::GetArgvs()) {
        if (argument.rfind(flag, 0) == 0) return argument.substr(std::strlen(flag));
    }
    return std::string();
}

// Waits until a file appears; gives up when the other side has ended, or after
// a minute, so that a broken run cannot hang.
bool AwaitFile(const std::string& path, const std::atomic<bool>* otherSideEnded = nullptr) {
    for (int i = 0; i < 6000; ++i) {
        if (PathExists(path)) return true;
        if (otherSideEnded != nullptr && *otherSideEnded) return PathExists(path);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A path as the shell of the platform takes it unquoted.
std::string ForShell(std::string path) {
    if (!IsWindowsBuild()) {
        for (char& c : path) {
            if (c == '\\') c = '/';
        }
    }
    return path;
}

// The second process: this test program started again with this test alone.
// It holds a file open until told to let go.
TEST(FileInUseHelper, DISABLED_HoldsAFileOpen) {
    const std::string hold = Argument(HOLD_FLAG);
    if (hold.empty()) GTEST_SKIP() << "run by FileInUseTest only";
    std::FILE* held = platform::Os().openStream(hold.c_str(), "rb");
    ASSERT_NE(held, nullptr) << hold;
    WriteBytes(Argument(READY_FLAG), "ready");
    AwaitFile(Argument(RELEASE_FLAG));
    platform::Os().closeStream(held);
}

using FileInUseTest = FilesTest;

TEST_F(FileInUseTest, MissingAndUnheldFilesAreNotInUse) {
    EXPECT_FALSE(FileInUse(Path("missing.txt").c_str()));
    WriteBytes(Path("free.txt"), "free");
    EXPECT_FALSE(FileInUse(Path("free.txt").c_str()));
    temp_.AddDirectory("folder");
    EXPECT_FALSE(FileInUse(Path("folder").c_str()));
}

TEST_F(FileInUseTest, AnOpenStreamOfThisProcessCounts) {
    WriteBytes(Path("mine.txt"), "mine");
    std::FILE* stream = platform::Os().openStream(Path("mine.txt").c_str(), "ab");
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(FileInUse(Path("mine.txt").c_str()));
    platform::Os().closeStream(stream);
    EXPECT_FALSE(FileInUse(Path("mine.txt").c_str()));
}

TEST_F(FileInUseTest, AFileHeldByAnotherProcessIsInUse) {
    const std::string target = Path("held.txt");
    const std::string ready = Path("ready.flag");
    const std::string release = Path("release.flag");
    WriteBytes(target, "held");
    // Paths of the test runs have no blanks, so no quoting is needed for
    // either shell.
    const std::string self = ProgramCommand(::testing::internal::GetArgvs()[0]);
    const std::string command = self + " --gtest_also_run_disabled_tests" +
                                " --gtest_filter=FileInUseHelper.DISABLED_HoldsAFileOpen " + HOLD_FLAG +
                                ForShell(target) + " " + READY_FLAG + ForShell(ready) + " " + RELEASE_FLAG +
                                ForShell(release) + (IsWindowsBuild() ? " >NUL 2>&1" : " >/dev/null 2>&1");
    int status = -1;
    std::atomic<bool> ended{false};
    std::thread child([&] {
        status = std::system(command.c_str());
        ended = true;
    });
    const bool started = AwaitFile(ready, &ended);
    EXPECT_TRUE(started) << command;
    if (started) {
        EXPECT_TRUE(FileInUse(target.c_str()));
    }
    WriteBytes(release, "go");
    child.join();
    EXPECT_EQ(status, 0) << command;
    EXPECT_FALSE(FileInUse(target.c_str()));
}

}  // namespace
}  // namespace quorva::testing
