// The single-file copies and the move as a hostile user meets them: set-ID
// programs moved to another file system, a link swapped in at the open, a
// link planted at the destination, device nodes and pipes, a copy killed
// while it writes, and the permission bits a copy gets. Whatever needs root
// (a tmpfs, other owners, a device node) skips with a message otherwise;
// every node, pipe and mount is made in the test's own temporary folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <grp.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "quorva/files/file_attributes_long.h"
#include "quorva/files/file_copy_keep_times.h"
#include "quorva/files/file_copy_verified.h"
#include "quorva/files/file_delete.h"
#include "quorva/files/file_move.h"
#include "quorva/paths/path_names.h"
#include "quorva/platform/system_calls.h"
#include "support/files_fixture.h"
#include "support/posix/umask_for.h"
#include "support/scoped_system_calls.h"
#include "support/tmpfs_mount.h"

namespace quorva::testing {
namespace {

namespace fs = std::filesystem;

constexpr uid_t OTHER_USER = 4242;
constexpr uid_t MOVER = 4343;

struct stat StatOf(const std::string& path) {
    struct stat info;
    std::memset(&info, 0, sizeof(info));
    if (lstat(StandardPath(path).c_str(), &info) != 0) info.st_mode = 0;
    return info;
}

mode_t ModeOf(const std::string& path) { return StatOf(path).st_mode & 07777; }

// Runs body in a child process as uid and gid MOVER; its exit code.
int AsMover(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setresgid(MOVER, MOVER, MOVER) != 0 || setresuid(MOVER, MOVER, MOVER) != 0) {
            _exit(99);
        }
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// File capabilities of revision 2: CAP_NET_BIND_SERVICE permitted and
// effective, as setcap writes them.
const unsigned char CAPABILITY[20] = {0x01, 0x00, 0x00, 0x02, 0x00, 0x04};

// Gives path the capability above and a user attribute; false where the
// file system takes neither.
bool Mark(const std::string& path) {
    const std::string native = StandardPath(path).string();
    return setxattr(native.c_str(), "user.quorva", "wert", 4, 0) == 0 &&
           setxattr(native.c_str(), "security.capability", CAPABILITY, sizeof(CAPABILITY), 0) == 0;
}

bool HasAttribute(const std::string& path, const char* name) {
    return getxattr(StandardPath(path).c_str(), name, nullptr, 0) >= 0;
}

using HostileCopyTest = FilesTest;

// Moved by root, a set-ID program keeps the owner and group its bits belong
// to; moved by someone who cannot give them, it keeps neither bit.
TEST_F(HostileCopyTest, ASetIdProgramMovedToAnotherFileSystem) {
    if (geteuid() != 0) GTEST_SKIP() << "other owners and a tmpfs need root";
    TmpfsMount mount(Path("volume"), 8 << 20);
    if (!mount.Mounted()) GTEST_SKIP() << mount.Reason();
    const UmaskFor mask(022);
    for (const mode_t mode : {04755, 02755, 06755}) {
        const std::string label = std::to_string(mode);
        WriteBytes(Path("prog"), "#!/bin/sh\n");
        ASSERT_EQ(chown(StandardPath(Path("prog")).c_str(), OTHER_USER, OTHER_USER), 0);
        ASSERT_EQ(chmod(StandardPath(Path("prog")).c_str(), mode), 0);
        const bool marked = Mark(Path("prog"));
        ASSERT_EQ(MoveFileLong(Path("prog").c_str(), Path("volume\\prog").c_str()), 0) << label;
        const struct stat moved = StatOf(Path("volume\\prog"));
        EXPECT_EQ(moved.st_uid, OTHER_USER) << label;
        EXPECT_EQ(moved.st_gid, OTHER_USER) << label;
        EXPECT_EQ(moved.st_mode & 07777, mode) << label;
        if (marked) {
            // With the owner kept, its extended attributes go along, the
            // capabilities among them.
            EXPECT_TRUE(HasAttribute(Path("volume\\prog"), "user.quorva")) << label;
            EXPECT_TRUE(HasAttribute(Path("volume\\prog"), "security.capability")) << label;
        }
        EXPECT_FALSE(PathExists(Path("prog"))) << label;
        ASSERT_TRUE(DeleteFileForced(Path("volume\\prog").c_str()));
    }

    // Moved by a third user who may write both directories: the copy is his,
    // and no set-ID bit of another owner's goes along.
    ASSERT_EQ(chmod(temp_.Path().c_str(), 0755), 0);
    ASSERT_EQ(platform::Os().makeDirectory(Path("drop").c_str()), platform::OS_OK);
    ASSERT_EQ(chmod(StandardPath(Path("drop")).c_str(), 0777), 0);
    ASSERT_EQ(chmod(StandardPath(Path("volume")).c_str(), 0777), 0);
    for (const mode_t mode : {04755, 02755, 06755}) {
        const std::string label = "by another user " + std::to_string(mode);
        WriteBytes(Path("drop\\prog"), "#!/bin/sh\n");
        ASSERT_EQ(chown(StandardPath(Path("drop\\prog")).c_str(), OTHER_USER, OTHER_USER), 0);
        ASSERT_EQ(chmod(StandardPath(Path("drop\\prog")).c_str(), mode), 0);
        const bool marked = Mark(Path("drop\\prog"));
        const std::string from = Path("drop\\prog");
        const std::string to = Path("volume\\prog");
        EXPECT_EQ(AsMover([&] { return MoveFileLong(from.c_str(), to.c_str()); }), 0) << label;
        const struct stat moved = StatOf(to);
        EXPECT_EQ(moved.st_uid, MOVER) << label;
        EXPECT_EQ(moved.st_mode & 06000, 0u) << label << ": a set-ID bit of another owner went along";
        EXPECT_EQ(moved.st_mode & 0777, mode & 0777) << label;
        if (marked) {
            EXPECT_TRUE(HasAttribute(to, "user.quorva")) << label;
            EXPECT_FALSE(HasAttribute(to, "security.capability"))
                << label << ": capabilities of another owner went along";
        }
        ASSERT_TRUE(DeleteFileForced(to.c_str()));
    }
}

// The source is exchanged for a link to a root-only file right at the open:
// the copy sees another object than it looked at and copies nothing.
std::string swapSource;
std::string swapSecret;
void SwapForLink() {
    fs::rename(StandardPath(swapSource), StandardPath(swapSource + ".weg"));
    fs::create_symlink(StandardPath(swapSecret), StandardPath(swapSource));
}

TEST_F(HostileCopyTest, ALinkSwappedInAtTheOpenIsNotCopied) {
    swapSource = Path("quelle.txt");
    swapSecret = Path("geheim.txt");
    const std::vector<std::pair<const char*, std::function<int()>>> copies = {
        {"CopyFileKeepTimes", [] { return CopyFileKeepTimes(swapSource.c_str(), (swapSource + ".kopie").c_str()); }},
        {"CopyFileVerified", [] { return CopyFileVerified(swapSource.c_str(), (swapSource + ".kopie").c_str()); }},
    };
    for (const auto& [name, copy] : copies) {
        WriteBytes(swapSecret, "geheim");
        ASSERT_EQ(chmod(StandardPath(swapSecret).c_str(), 0600), 0);
        WriteBytes(swapSource, "offen");
        {
            ScopedSystemCalls os;
            os->openFileOfPath = [](const char* path, const platform::EntryStatus* expected,
                                    platform::FileHandle* opened) -> platform::OsResult {
                SwapForLink();
                return platform::RealSystemCalls().openFileOfPath(path, expected, opened);
            };
            EXPECT_EQ(copy(), COPY_FAILED) << name;
        }
        EXPECT_FALSE(PathExists(swapSource + ".kopie")) << name;
        EXPECT_EQ(ReadBytes(swapSecret), "geheim") << name;
        fs::remove(StandardPath(swapSource));
        fs::remove(StandardPath(swapSource + ".weg"));
    }

    // The move to another file system opens the entry itself: the link
    // swapped in is refused, and the file stays where it was.
    WriteBytes(swapSource, "offen");
    {
        ScopedSystemCalls os;
        os->renameFile = [](const char*, const char*) -> platform::OsResult { return platform::OsCode::CROSS_DEVICE; };
        os->openFileAt = [](platform::DirectoryHandle parent, platform::NameToken name,
                            const platform::EntryStatus* expected, platform::FileHandle* opened) -> platform::OsResult {
            SwapForLink();
            return platform::RealSystemCalls().openFileAt(parent, name, expected, opened);
        };
        EXPECT_EQ(MoveFileLong(swapSource.c_str(), Path("bewegt.txt").c_str()), 1);
    }
    EXPECT_FALSE(PathExists(Path("bewegt.txt")));
    EXPECT_EQ(ReadBytes(swapSource + ".weg"), "offen");
    EXPECT_EQ(ReadBytes(swapSecret), "geheim");
    EXPECT_EQ(ModeOf(swapSecret), 0600u);
}

// A link planted under the destination's name is replaced as a name; the
// read-only file it leads to is never written, and no attribute change goes
// through a link to it.
TEST_F(HostileCopyTest, APlantedLinkAtTheDestination) {
    ASSERT_EQ(platform::Os().makeDirectory(Path("draussen").c_str()), platform::OS_OK);
    ASSERT_EQ(platform::Os().makeDirectory(Path("innen").c_str()), platform::OS_OK);
    const std::string target = Path("draussen\\ziel.txt");
    const std::string link = Path("innen\\kopie.txt");
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"CopyFileKeepTimes", [&] { EXPECT_EQ(CopyFileKeepTimes(Path("quelle.txt").c_str(), link.c_str()), 0); }},
        {"CopyFileVerified", [&] { EXPECT_EQ(CopyFileVerified(Path("quelle.txt").c_str(), link.c_str(), 1, 1), 0); }},
        {"CopyFileVerified without attributes",
         [&] { EXPECT_EQ(CopyFileVerified(Path("quelle.txt").c_str(), link.c_str()), 0); }},
        {"MoveFileLong", [&] { EXPECT_EQ(MoveFileLong(Path("quelle.txt").c_str(), link.c_str()), 0); }},
        {"SetFileAttributesLong", [&] { SetFileAttributesLong(link.c_str(), 0); }},
        {"DeleteFileForced", [&] { EXPECT_TRUE(DeleteFileForced(link.c_str())); }},
        {"DeleteAllFiles",
         [&] {
             char directory[PATH_TEXT_SIZE];
             (void)std::snprintf(directory, sizeof(directory), "%s", Path("innen").c_str());
             EXPECT_EQ(DeleteAllFiles(directory), 0);
         }},
    };
    for (const auto& [name, run] : cases) {
        WriteBytes(Path("quelle.txt"), "neu");
        WriteBytes(target, "ziel");
        ASSERT_EQ(chmod(StandardPath(target).c_str(), 0444), 0);
        fs::create_symlink(StandardPath(target), StandardPath(link));
        run();
        EXPECT_EQ(ReadBytes(target), "ziel") << name;
        EXPECT_EQ(ModeOf(target), 0444u) << name << ": the link's target changed its mode";
        const bool copies = std::strncmp(name, "Copy", 4) == 0 || std::strcmp(name, "MoveFileLong") == 0;
        if (copies) {
            EXPECT_TRUE(S_ISREG(StatOf(link).st_mode)) << name;
            EXPECT_EQ(ReadBytes(link), "neu") << name;
        }
        fs::remove(StandardPath(link));
        ASSERT_EQ(chmod(StandardPath(target).c_str(), 0644), 0);
    }
}

// A device node or a pipe, as destination or as source, is refused before
// anything is opened for writing, and stays as it was.
TEST_F(HostileCopyTest, DeviceNodesAndPipesAreNeverOpenedChangedOrRemoved) {
    std::vector<std::string> specials;
    ASSERT_EQ(mkfifo(StandardPath(Path("rohr")).c_str(), 0644), 0);
    specials.push_back(Path("rohr"));
    if (geteuid() == 0) {
        ASSERT_EQ(mknod(StandardPath(Path("geraet")).c_str(), S_IFCHR | 0644, makedev(1, 3)), 0);
        specials.push_back(Path("geraet"));
    } else {
        std::printf("device nodes need root: only the pipe is tried\n");
    }
    WriteBytes(Path("quelle.txt"), "inhalt");
    SetReadOnlyBit(Path("quelle.txt"), true);
    for (const std::string& special : specials) {
        const struct stat before = StatOf(special);
        EXPECT_EQ(CopyFileKeepTimes(Path("quelle.txt").c_str(), special.c_str()), COPY_FAILED) << special;
        EXPECT_EQ(CopyFileVerified(Path("quelle.txt").c_str(), special.c_str(), 1, 1), COPY_FAILED) << special;
        EXPECT_EQ(CopyFileVerified(Path("quelle.txt").c_str(), special.c_str()), COPY_FAILED) << special;
        // As a source: refused at once, a pipe never waited for.
        EXPECT_EQ(CopyFileKeepTimes(special.c_str(), Path("kopie.txt").c_str()), COPY_FAILED) << special;
        EXPECT_EQ(CopyFileVerified(special.c_str(), Path("kopie.txt").c_str()), COPY_FAILED) << special;
        EXPECT_FALSE(PathExists(Path("kopie.txt"))) << special;
        const struct stat after = StatOf(special);
        EXPECT_EQ(after.st_mode, before.st_mode) << special;
        EXPECT_EQ(after.st_ino, before.st_ino) << special;
        EXPECT_EQ(after.st_rdev, before.st_rdev) << special;
    }
}

// A copy killed while it writes leaves nothing under the final name: the
// older file stands whole, or there is none.
TEST_F(HostileCopyTest, ACopyKilledWhileItWritesLeavesNoPartialFile) {
    const std::string content = PatternBytes(4 << 20, 3);
    WriteBytes(Path("quelle.bin"), content);
    for (const bool unnamed : {true, false}) {
        for (const bool older : {false, true}) {
            const std::string label = std::string(unnamed ? "unnamed" : "temporary name") + (older ? ", older" : "");
            if (older) WriteBytes(Path("ziel.bin"), "alt");
            else fs::remove(StandardPath(Path("ziel.bin")));
            const pid_t child = fork();
            if (child == 0) {
                if (!unnamed) {
                    platform::Os().createUnnamedFileAt = [](platform::DirectoryHandle, uint32_t,
                                                            platform::FileHandle* created) -> platform::OsResult {
                        *created = platform::NO_FILE;
                        return platform::OsCode::UNSUPPORTED;
                    };
                }
                // Killed with half the bytes written.
                platform::Os().copyFileData = [](platform::FileHandle from, platform::FileHandle to, uint64_t bytes,
                                                 void* block, size_t blockBytes) -> platform::OsResult {
                    (void)platform::RealSystemCalls().copyFileData(from, to, bytes / 2, block, blockBytes);
                    kill(getpid(), SIGKILL);
                    return platform::OsCode::FAILED;
                };
                _exit(CopyFileKeepTimes(Path("quelle.bin").c_str(), Path("ziel.bin").c_str()));
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status)) << label;
            EXPECT_EQ(PathExists(Path("ziel.bin")), older) << label;
            if (older) {
                EXPECT_EQ(ReadBytes(Path("ziel.bin")), "alt") << label;
            }
        }
    }
}

// A new copy gets the source's bits less the umask, never wider; a replaced
// file keeps its owner, group and mode where the copy carries no attributes.
TEST_F(HostileCopyTest, ThePermissionBitsOfACopy) {
    const UmaskFor mask(022);
    struct Case {
        mode_t source;
        mode_t copy;  // CopyFileKeepTimes, CopyFileVerified with attributes
        mode_t bare;  // CopyFileVerified without attributes
    };
    for (const Case& c : std::vector<Case>{
             {0600, 0600, 0600}, {0640, 0640, 0640}, {04755, 0755, 0755}, {0777, 0755, 0755}, {0444, 0444, 0644}}) {
        const std::string label = std::to_string(c.source);
        WriteBytes(Path("quelle.txt"), "bits");
        ASSERT_EQ(chmod(StandardPath(Path("quelle.txt")).c_str(), c.source), 0);
        ASSERT_EQ(CopyFileKeepTimes(Path("quelle.txt").c_str(), Path("a.txt").c_str()), 0) << label;
        ASSERT_EQ(CopyFileVerified(Path("quelle.txt").c_str(), Path("b.txt").c_str(), 1, 1), 0) << label;
        ASSERT_EQ(CopyFileVerified(Path("quelle.txt").c_str(), Path("c.txt").c_str()), 0) << label;
        EXPECT_EQ(ModeOf(Path("a.txt")), c.copy) << label;
        EXPECT_EQ(ModeOf(Path("b.txt")), c.copy) << label;
        EXPECT_EQ(ModeOf(Path("c.txt")), c.bare) << label;
        for (const char* name : {"a.txt", "b.txt", "c.txt", "quelle.txt"}) {
            (void)chmod(StandardPath(Path(name)).c_str(), 0644);
            fs::remove(StandardPath(Path(name)));
        }
    }
    if (geteuid() != 0) GTEST_SKIP() << "a file of another owner needs root";
    for (const mode_t older : {0640, 04755}) {
        const std::string label = "older " + std::to_string(older);
        WriteBytes(Path("quelle.txt"), "neu");
        WriteBytes(Path("ziel.txt"), "alt");
        ASSERT_EQ(chown(StandardPath(Path("ziel.txt")).c_str(), OTHER_USER, OTHER_USER), 0);
        ASSERT_EQ(chmod(StandardPath(Path("ziel.txt")).c_str(), older), 0);
        ASSERT_EQ(CopyFileVerified(Path("quelle.txt").c_str(), Path("ziel.txt").c_str()), 0) << label;
        const struct stat replaced = StatOf(Path("ziel.txt"));
        EXPECT_EQ(ReadBytes(Path("ziel.txt")), "neu") << label;
        EXPECT_EQ(replaced.st_uid, OTHER_USER) << label;
        EXPECT_EQ(replaced.st_gid, OTHER_USER) << label;
        // Never a set-ID program made of other bytes.
        EXPECT_EQ(replaced.st_mode & 07777, older & 0777) << label;
        fs::remove(StandardPath(Path("ziel.txt")));
    }
}

}  // namespace
}  // namespace quorva::testing
