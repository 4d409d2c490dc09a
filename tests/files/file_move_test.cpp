#include <cctype>
#include <string>
#include <vector>

#include "quorva/files/file_delete.h"
#include "quorva/files/file_move.h"
#include "quorva/paths/path_names.h"
#include "quorva/platform/system_calls.h"
#include "support/files_fixture.h"
#include "support/tmpfs_mount.h"

namespace quorva::testing {
namespace {

using FileMoveTest = FilesTest;

TEST_F(FileMoveTest, MovesWithTheAttributeWordBetweenShortAndLongPaths) {
    struct Case {
        size_t sourceLength;  // 0: a short path
        size_t destinationLength;
    };
    // The neighbours 255 and 256 appear on either side of the move, so a change of treatment
    // between these two lengths is met by the source and by the destination separately. The last
    // two cases make both ends long at once.
    const std::vector<Case> cases = {
        {0, 0}, {255, 0}, {256, 0}, {300, 0}, {0, 255}, {0, 256}, {0, 300}, {256, 256}, {300, 280},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets names of its own: the third one, {256, 0}, moves a path tagged s2 to
        // d2.txt. A file left by an earlier case can therefore neither satisfy nor block a later
        // one.
        const std::string tag = std::to_string(n++);
        const std::string source =
            c.sourceLength == 0 ? Path("s" + tag + ".txt") : PathOfLength(c.sourceLength, "s" + tag);
        // The third argument asks for a directory part of 140 characters, so a destination of 300
        // has 159 left for its name after the separator.
        const std::string destination =
            c.destinationLength == 0 ? Path("d" + tag + ".txt") : PathOfLength(c.destinationLength, "d" + tag, 140);
        const std::string content = "content " + tag;
        WriteBytes(source, content);
        // The bit is set after the bytes are written, because it could stand in the way of the
        // write.
        SetReadOnlyBit(source, true);
        const std::string label = std::to_string(c.sourceLength) + " -> " + std::to_string(c.destinationLength);
        EXPECT_EQ(MoveFileLong(source.c_str(), destination.c_str()), 0) << label;
        EXPECT_FALSE(PathExists(source)) << label;
        EXPECT_EQ(ReadBytes(destination), content) << label;
        EXPECT_NE(AttributesOf(destination) & platform::ATTRIBUTE_READONLY, 0u) << label;
        // Nothing rests in the root of the drive on the way.
        const std::string root = IsWindowsBuild() ? temp_.Path().substr(0, 3) : std::string("/");
        EXPECT_FALSE(PathExists(root + PathFileName(source.c_str()))) << label;
    }
}

TEST_F(FileMoveTest, ReplacesAnExistingDestination) {
    WriteBytes(Path("new.txt"), "new");
    // The old content is the longer one on purpose: writing over it in place without truncating
    // would leave "new and longer" and fail the check below.
    WriteBytes(Path("old.txt"), "old and longer");
    SetReadOnlyBit(Path("old.txt"), true);
    EXPECT_EQ(MoveFileLong(Path("new.txt").c_str(), Path("old.txt").c_str()), 0);
    EXPECT_EQ(ReadBytes(Path("old.txt")), "new");
    // The attributes come with the moved file. The replaced file was read-only, the new one was
    // not, so the bit has to be gone.
    EXPECT_EQ(AttributesOf(Path("old.txt")) & platform::ATTRIBUTE_READONLY, 0u);
    // Only the destination remains: nothing set aside is left over.
    platform::DirectoryEntry entry;
    EXPECT_FALSE(EntryOf(Path("*.qmv"), &entry));
    EXPECT_FALSE(EntryOf(Path("new.txt"), &entry));
}

// One read-only source serves all the cases and is checked after each, also after those that name
// another source. A refusal must come without any lasting change to either end.
TEST_F(FileMoveTest, RefusalsTouchNothing) {
    WriteBytes(Path("source.txt"), "source");
    SetReadOnlyBit(Path("source.txt"), true);
    temp_.AddDirectory("folder");
    struct Case {
        std::string source;
        std::string destination;
    };
    const std::vector<Case> cases = {
        {Path("source.txt"), ""},
        {Path("missing.txt"), Path("target.txt")},
        {Path("folder"), Path("target.txt")},  // a directory is no file
        {Path("source.txt"), Path("missing\\target.txt")},  // the rename fails
        {Path("source.txt"), Path("folder")},  // a directory is never replaced
        {Path("source.txt"), Path(std::string(610, 'x'))},
    };
    // The result 1 does not tell the reasons apart: an empty destination, a missing source, a
    // directory at either end, a failed rename and an overlong path all give the same value.
    for (const Case& c : cases) {
        EXPECT_EQ(MoveFileLong(c.source.c_str(), c.destination.c_str()), 1) << c.destination;
        EXPECT_EQ(ReadBytes(Path("source.txt")), "source") << c.destination;
        EXPECT_NE(AttributesOf(Path("source.txt")) & platform::ATTRIBUTE_READONLY, 0u)
            << "the source gets its attributes back, " << c.destination;
        EXPECT_FALSE(PathExists(Path("target.txt")));
    }
    EXPECT_TRUE(PathExists(Path("folder")));
}

// A rename that fails once the destination is set aside: the destination is
// put back and the source keeps its attributes.
TEST_F(FileMoveTest, AFailedRenameLosesNothing) {
    for (size_t length : {0u, 300u}) {
        const std::string source = length == 0 ? Path("source.txt") : PathOfLength(length, "src");
        const std::string destination = Path("destination.txt");
        WriteBytes(source, "source");
        SetReadOnlyBit(source, true);
        WriteBytes(destination, "precious");
        static int renames;
        renames = 0;
        platform::Os().renameFile = [](const char* from, const char* to) -> platform::OsResult {
            // The first rename sets the destination aside; the move itself fails.
            if (++renames == 2) return platform::OsCode::FAILED;
            return platform::RealSystemCalls().renameFile(from, to);
        };
        EXPECT_EQ(MoveFileLong(source.c_str(), destination.c_str()), 1) << length;
        platform::RestoreSystemCalls();
        EXPECT_EQ(ReadBytes(destination), "precious") << length;
        EXPECT_EQ(ReadBytes(source), "source") << length;
        EXPECT_NE(AttributesOf(source) & platform::ATTRIBUTE_READONLY, 0u) << length;
        platform::DirectoryEntry entry;
        EXPECT_FALSE(EntryOf(Path("*.qmv"), &entry)) << length;
    }
}

// Identical texts are refused with 1. A destination that differs in case only is another matter
// and succeeds, as the next test shows.
TEST_F(FileMoveTest, MovingAFileOntoItselfKeepsIt) {
    WriteBytes(Path("same.txt"), "same");
    EXPECT_EQ(MoveFileLong(Path("same.txt").c_str(), Path("same.txt").c_str()), 1);
    EXPECT_EQ(ReadBytes(Path("same.txt")), "same");
}

// Another case of the same name: where the file system ignores case it is
// the file itself, which takes the new spelling; elsewhere another name.
// Either way exactly one file remains, spelled as asked.
TEST_F(FileMoveTest, ACaseOnlyRenameGivesTheNewSpelling) {
    for (size_t length : {0u, 300u}) {
        const std::string source = length == 0 ? Path("brief.txt") : PathOfLength(length, "case");
        const std::string directory = PathDirectory(source.c_str());
        std::string upper = PathFileName(source.c_str());
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::string destination = directory + "\\" + upper;
        WriteBytes(source, "brief");
        SetReadOnlyBit(source, true);
        EXPECT_EQ(MoveFileLong(source.c_str(), destination.c_str()), 0) << length;
        std::vector<std::string> names;
        platform::DirectoryEntry entry;
        auto& os = platform::Os();
        const platform::SearchHandle search = os.findFirst((directory + "\\*.*").c_str(), &entry);
        ASSERT_NE(search, platform::NO_SEARCH) << length;
        do {
            if ((entry.attributes & platform::ATTRIBUTE_DIRECTORY) == 0) names.push_back(entry.name);
        } while (os.findNext(search, &entry) == 0);
        (void)os.findClose(search);
        EXPECT_EQ(names, std::vector<std::string>{upper}) << length;
        EXPECT_EQ(ReadBytes(destination), "brief") << length;
        EXPECT_NE(AttributesOf(destination) & platform::ATTRIBUTE_READONLY, 0u) << length;
        SetReadOnlyBit(destination, false);
        ASSERT_TRUE(DeleteFileForced(destination.c_str()));
    }
}

TEST_F(FileMoveTest, ALongDirectoryThatCannotBeEnteredGivesOne) {
    const std::string source = PathOfLength(300, "locked");
    WriteBytes(source, "source");
    static std::string locked;
    locked = PathDirectory(source.c_str());
    // Found first, then the directory refuses to be entered for the move.
    static int entries;
    entries = 0;
    platform::Os().changeDirectory = [](const char* directory) -> platform::OsResult {
        if (locked == directory && ++entries > 1) return platform::OsCode::FAILED;
        return platform::RealSystemCalls().changeDirectory(directory);
    };
    EXPECT_EQ(MoveFileLong(source.c_str(), Path("target.txt").c_str()), 1);
    platform::RestoreSystemCalls();
    EXPECT_EQ(ReadBytes(source), "source");
    EXPECT_FALSE(PathExists(Path("target.txt")));
}

TEST_F(FileMoveTest, MovesToAnotherFileSystem) {
    if (IsWindowsBuild()) GTEST_SKIP() << "a second volume needs a mount";
    TmpfsMount mount(Path("volume"), 1 << 20);
    if (!mount.Mounted()) GTEST_SKIP() << mount.Reason();
    WriteBytes(Path("source.txt"), PatternBytes(70000));
    SetTimes(Path("source.txt"), 1000000000, 1100000000);
    SetReadOnlyBit(Path("source.txt"), true);
    // A rename cannot cross file systems, so the file has to arrive as a copy with its times and
    // attributes, and the source has to be removed although it is read-only.
    EXPECT_EQ(MoveFileLong(Path("source.txt").c_str(), Path("volume\\moved.txt").c_str()), 0);
    EXPECT_FALSE(PathExists(Path("source.txt")));
    EXPECT_EQ(ReadBytes(Path("volume\\moved.txt")), PatternBytes(70000));
    EXPECT_NE(AttributesOf(Path("volume\\moved.txt")) & platform::ATTRIBUTE_READONLY, 0u);
    platform::DirectoryEntry entry;
    ASSERT_TRUE(EntryOf(Path("volume\\moved.txt"), &entry));
    // The write time is the second value given to SetTimes above; the first is the access time.
    EXPECT_EQ(entry.writeTime, 1100000000);

    // Too big for the volume: the source stays whole, nothing is left there.
    WriteBytes(Path("big.bin"), PatternBytes(2 << 20));
    // The file has 2 MiB and the volume 1 MiB, so the transfer must run out of space. The source
    // may be removed only after a complete copy.
    EXPECT_EQ(MoveFileLong(Path("big.bin").c_str(), Path("volume\\big.bin").c_str()), 1);
    EXPECT_EQ(SizeOf(Path("big.bin")), 2u << 20);
    EXPECT_FALSE(PathExists(Path("volume\\big.bin")));
}

}  // namespace
}  // namespace quorva::testing
