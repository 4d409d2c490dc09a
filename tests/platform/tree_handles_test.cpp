// The handle operations on files and directories, as every backend must
// give them: names go from a read (or the one parse of a caller's path) to
// the call unchanged, each call acts on the kind it was asked for only, and
// a file is opened only while it is the very one examined.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "quorva/platform/calendar.h"
#include "platform/handle_fixture.h"
#include "quorva/platform/system_calls.h"
#include "support/temp_dir.h"

namespace quorva::testing {
namespace {

using platform::EntryStatus;
using platform::Os;

// A file time with a fraction of a second that every file system here keeps
// (whole 100 ns steps fit both the POSIX nanoseconds and the FILETIME).
platform::FileTime SomeTime(int64_t seconds) {
    // 1234500 steps of 100 ns are 0.12345 s, so a backend that cuts times to whole seconds gives a
    // different tick count.
    return platform::FileTimeFromTicks(platform::FileTimeTicks(platform::FileTimeFromUnixSeconds(seconds)) + 1234500);
}

// One number per time, which the checks can compare and print directly.
uint64_t Ticks(const platform::FileTime& time) { return platform::FileTimeTicks(time); }

// The root of the file system the temporary folder lies on, in its own
// notation: "/" or "C:\".
std::string RootOf(const std::string& path) { return path[0] == '/' ? "/" : path.substr(0, 3); }

// Makes dir the working directory for one scope.
class WorkingIn {
public:
    // The old directory is saved before the change, and the change is tried only if the saving
    // worked. Ok() is therefore true only when the destructor has a place to go back to.
    explicit WorkingIn(const std::string& dir) {
        ok_ = Os().getWorkingDirectory(saved_, sizeof(saved_)) == platform::OS_OK &&
              Os().changeDirectory(dir.c_str()) == 0;
    }
    // Goes back only if the constructor got through; otherwise the directory was not changed and
    // saved_ may hold nothing useful.
    ~WorkingIn() {
        if (ok_) (void)Os().changeDirectory(saved_);
    }
    bool Ok() const { return ok_; }

private:
    char saved_[4096] = "";
    bool ok_ = false;
};

// Each path is split and its parent opened by ParentOf. The directory reached is then compared by
// identity with the one expected, so the spelling of the path plays no part.
TEST(OpenParentOf, GivesTheDirectoryOfTheLastElementAndItsName) {
    TempDir tree;
    tree.AddFile("a/b/c.txt", 3);
    tree.AddFile("a/datei", 1);
    const std::string root = RootOf(tree.Path());
    // Both kinds of slash separate, and doubled or trailing ones count for nothing. The last
    // element need not exist (a/neu), but it must be a real name: an empty path, the root, "." and
    // ".." give OS_WRONG_KIND, even behind an x that was never made. An element on the way that is
    // missing or is a file gives OS_GONE.
    const struct {
        std::string path;
        int result;
        std::string parent;  // relative to the tree
        std::string last;
    } cases[] = {
        {tree / "a/b", platform::OS_OK, "a", "b"},        {tree / "a/b/", platform::OS_OK, "a", "b"},
        {tree / "a\\b", platform::OS_OK, "a", "b"},       {tree / "a\\b\\\\", platform::OS_OK, "a", "b"},
        {tree / "a//b", platform::OS_OK, "a", "b"},       {tree / "a/b/c.txt", platform::OS_OK, "a/b", "c.txt"},
        {tree / "a/neu", platform::OS_OK, "a", "neu"},    {"", platform::OS_WRONG_KIND, "", ""},
        {root, platform::OS_WRONG_KIND, "", ""},          {tree / "x/..", platform::OS_WRONG_KIND, "", ""},
        {tree / "a/..", platform::OS_WRONG_KIND, "", ""}, {tree / "a/.", platform::OS_WRONG_KIND, "", ""},
        {tree / "fehlt/b", platform::OS_GONE, "", ""},    {tree / "a/datei/b", platform::OS_GONE, "", ""},
    };
    for (const auto& c : cases) {
        ParentOf opened(c.path);
        EXPECT_RESULT(c.result, opened.result) << c.path;
        // A failed call must leave the handle at NO_DIRECTORY; with no directory open, the
        // remaining checks have nothing to ask.
        if (c.result != platform::OS_OK) {
            EXPECT_EQ(opened.directory.handle, platform::NO_DIRECTORY) << c.path;
            continue;
        }
        EntryStatus parent;
        ASSERT_EQ(Os().directoryStatus(opened.directory.handle, &parent), platform::OS_OK) << c.path;
        EXPECT_EQ(parent.identity, DirectoryIdentity(tree / c.parent)) << c.path;
        EXPECT_EQ(parent.kind, platform::LISTED_DIRECTORY) << c.path;
        // The token is the one a read of the directory gives, where there is
        // an entry to read.
        const TokenBytes listed = ListedToken(tree / c.parent, c.last);
        // For a/neu the listing has no such entry and the bytes stay empty, so only the parent is
        // checked there.
        if (!listed.bytes.empty()) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(opened.last.data), opened.last.bytes), listed.bytes)
                << c.path;
        }
    }
}

TEST(OpenParentOf, ARelativeNameLiesInTheWorkingDirectory) {
    TempDir tree;
    tree.AddFile("a/b", 1);
    // Declared after tree, so it is destroyed first: the process has left the folder again before
    // the destructor of tree runs.
    WorkingIn in(tree / "a");
    ASSERT_TRUE(in.Ok());
    ParentOf opened("b");
    ASSERT_RESULT(platform::OS_OK, opened.result);
    EntryStatus parent;
    ASSERT_EQ(Os().directoryStatus(opened.directory.handle, &parent), platform::OS_OK);
    EXPECT_EQ(parent.identity, DirectoryIdentity(tree / "a"));
    EntryStatus status;
    ASSERT_RESULT(platform::OS_OK, Os().statusAt(opened.directory.handle, opened.Token(), &status));
    // The one byte written to a/b shows that the token, used with the opened handle, leads to that
    // file.
    EXPECT_EQ(status.size, 1u);
}

TEST(StatusAt, KindSizeTimesAttributesAndIdentity) {
    TempDir tree;
    tree.AddFile("datei.bin", 1234);
    tree.AddFile("schreibgeschuetzt.txt", 5);
    tree.AddFile("verzeichnis/innen.txt", 1);
    ASSERT_EQ(Os().setAttributes((tree / "schreibgeschuetzt.txt").c_str(), platform::ATTRIBUTE_READONLY),
              platform::OS_OK);
    // Two different times, so a backend that swaps access and write time fails. Nothing here reads
    // the content of datei.bin before they are checked, which could move the access time.
    const platform::FileTime access = SomeTime(1200000000);
    const platform::FileTime write = SomeTime(1300000000);
    ASSERT_EQ(Os().setFileTimes((tree / "datei.bin").c_str(), nullptr, &access, &write), platform::OS_OK);
    const struct {
        std::string name;
        int result;
        uint8_t kind;
        uint64_t size;
        // Every bit in attributesSet must be on and every bit in attributesClear off; bits in
        // neither are not judged, as backends may differ in them. For datei.bin the directory and
        // read-only bits must both be off.
        uint32_t attributesSet;
        uint32_t attributesClear;
    } cases[] = {
        {"datei.bin", platform::OS_OK, platform::LISTED_FILE, 1234, 0,
         platform::ATTRIBUTE_DIRECTORY | platform::ATTRIBUTE_READONLY},
        {"schreibgeschuetzt.txt", platform::OS_OK, platform::LISTED_FILE, 5, platform::ATTRIBUTE_READONLY,
         platform::ATTRIBUTE_DIRECTORY},
        {"verzeichnis", platform::OS_OK, platform::LISTED_DIRECTORY, 0, platform::ATTRIBUTE_DIRECTORY, 0},
        {"fehlt", platform::OS_GONE, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        ParentOf opened(tree / c.name);
        ASSERT_RESULT(platform::OS_OK, opened.result) << c.name;
        EntryStatus status;
        EXPECT_RESULT(c.result, Os().statusAt(opened.directory.handle, opened.Token(), &status)) << c.name;
        // Nothing was found for "fehlt", so the status holds no answer to compare.
        if (c.result != platform::OS_OK) continue;
        EXPECT_EQ(status.kind, c.kind) << c.name;
        // Zero for the read-only file too: this call tells read-only in the attribute word, not in
        // the flags.
        EXPECT_EQ(status.flags, 0) << c.name;
        // A directory counts as size 0, whatever space its file system uses for it.
        EXPECT_EQ(status.size, c.size) << c.name;
        EXPECT_EQ(status.attributes & c.attributesSet, c.attributesSet) << c.name;
        EXPECT_EQ(status.attributes & c.attributesClear, 0u) << c.name;
    }
    ParentOf file(tree / "datei.bin");
    EntryStatus status;
    ASSERT_EQ(Os().statusAt(file.directory.handle, file.Token(), &status), platform::OS_OK);
    EXPECT_EQ(Ticks(status.writeTime), Ticks(write));
    EXPECT_EQ(Ticks(status.accessTime), Ticks(access));

    // The status of a directory by name and of the directory opened are the
    // same object; a file beside it is another.
    ParentOf directory(tree / "verzeichnis");
    // Examined once through its parent and once through its own handle, the directory must give
    // the same device and identity, as callers compare the two to see whether they hold the object
    // they looked at.
    EntryStatus byName;
    ASSERT_EQ(Os().statusAt(directory.directory.handle, directory.Token(), &byName), platform::OS_OK);
    DirectoryOwner child;
    ASSERT_RESULT(platform::OS_OK,
                  Os().openChildDirectory(directory.directory.handle, directory.Token(), &child.handle));
    EntryStatus opened;
    ASSERT_EQ(Os().directoryStatus(child.handle, &opened), platform::OS_OK);
    EXPECT_EQ(opened.device, byName.device);
    EXPECT_EQ(opened.identity, byName.identity);
    EXPECT_EQ(opened.kind, platform::LISTED_DIRECTORY);
    // Device and identity count only as a pair: files on different devices may share an identity
    // number, so neither half alone tells two objects apart.
    EXPECT_FALSE(status.device == byName.device && status.identity == byName.identity);
}

// A file under the name is told apart from a missing name: OS_WRONG_KIND for the first, OS_GONE
// for the second.
TEST(OpenChildDirectory, OpensADirectoryAndNothingElse) {
    TempDir tree;
    tree.AddFile("verzeichnis/innen.txt", 7);
    tree.AddFile("datei.txt", 1);
    const struct {
        std::string name;
        int result;
    } cases[] = {
        {"verzeichnis", platform::OS_OK},
        {"datei.txt", platform::OS_WRONG_KIND},
        {"fehlt", platform::OS_GONE},
    };
    for (const auto& c : cases) {
        ParentOf parent(tree / c.name);
        ASSERT_RESULT(platform::OS_OK, parent.result) << c.name;
        DirectoryOwner child;
        EXPECT_RESULT(c.result, Os().openChildDirectory(parent.directory.handle, parent.Token(), &child.handle))
            << c.name;
        // The handle is set exactly when the call succeeds, so a caller can tell from the handle
        // alone whether there is something to close.
        EXPECT_EQ(child.handle == platform::NO_DIRECTORY, c.result != platform::OS_OK) << c.name;
    }
    // What was opened is read like any directory, and names inside it are
    // reached through it.
    ParentOf parent(tree / "verzeichnis");
    DirectoryOwner child;
    ASSERT_EQ(Os().openChildDirectory(parent.directory.handle, parent.Token(), &child.handle), platform::OS_OK);
    // The token comes from a separate read of the same directory by path and is then used with the
    // child handle: it belongs to the name, not to the handle that read it.
    const TokenBytes inner = ListedToken(tree / "verzeichnis", "innen.txt");
    ASSERT_FALSE(inner.bytes.empty());
    EntryStatus status;
    ASSERT_EQ(Os().statusAt(child.handle, inner.Token(), &status), platform::OS_OK);
    // Seven bytes, the size innen.txt was made with, so the lookup did go through the child
    // handle.
    EXPECT_EQ(status.size, 7u);
}

// The way back up from an open directory: the directory above it, which
// the caller checks by its identity. Windows opens it by that identity; a
// volume that opens nothing so says OS_UNSUPPORTED, and an identity on
// another volume is not looked for.
TEST(OpenParentDirectory, OpensTheDirectoryAboveAnOpenOne) {
    TempDir tree;
    tree.AddFile("oben/unten/datei.txt", 1);
    // Opens oben and keeps "unten" as the token, which serves twice: to open the child, and later
    // to find it again from the directory reached on the way back.
    ParentOf parent(tree / "oben/unten");
    ASSERT_RESULT(platform::OS_OK, parent.result);
    // Device and identity of oben are taken first, since the call needs them to know which
    // directory to reach.
    EntryStatus above;
    ASSERT_EQ(Os().directoryStatus(parent.directory.handle, &above), platform::OS_OK);
    DirectoryOwner child;
    ASSERT_EQ(Os().openChildDirectory(parent.directory.handle, parent.Token(), &child.handle), platform::OS_OK);
    DirectoryOwner back;
    const platform::OsResult result =
        Os().openParentDirectory(child.handle, above.device, above.identity, &back.handle);
#ifdef _WIN32
    // Only Windows may skip here. Elsewhere OS_UNSUPPORTED falls through to the assertion below
    // and fails the test.
    if (result == platform::OS_UNSUPPORTED) GTEST_SKIP() << "this volume opens nothing by its identity";
#endif
    ASSERT_RESULT(platform::OS_OK, result);
    EntryStatus reached;
    ASSERT_EQ(Os().directoryStatus(back.handle, &reached), platform::OS_OK);
    EXPECT_EQ(reached.device, above.device);
    EXPECT_EQ(reached.identity, above.identity);
    // Read like any directory: the child is in it.
    EntryStatus inner;
    // The token of "unten" must resolve in the directory reached, which shows that the handle is
    // usable and not just equal in identity.
    EXPECT_EQ(Os().statusAt(back.handle, parent.Token(), &inner), platform::OS_OK);
    EXPECT_EQ(inner.kind, platform::LISTED_DIRECTORY);
#ifdef _WIN32
    DirectoryOwner elsewhere;
    // A device number one higher stands for another volume. The call must refuse it and leave the
    // handle unset, though the identity itself is right.
    EXPECT_RESULT(platform::OS_UNSUPPORTED,
                  Os().openParentDirectory(child.handle, above.device + 1, above.identity, &elsewhere.handle));
    EXPECT_EQ(elsewhere.handle, platform::NO_DIRECTORY);
#endif
}

// The caller states the kind it expects, and a name that holds the other kind stays. That keeps a
// removal from hitting something that took the name after the caller looked.
TEST(RemoveAt, RemovesOnlyTheKindAskedFor) {
    TempDir tree;
    tree.AddFile("datei.txt", 1);
    tree.AddFile("noch_eine.txt", 1);
    tree.AddFile("schreibgeschuetzt.txt", 1);
    tree.AddFile("voll/innen.txt", 1);
    tree.AddDirectory("leer");
    tree.AddDirectory("verzeichnis");
    ASSERT_EQ(Os().setAttributes((tree / "schreibgeschuetzt.txt").c_str(), platform::ATTRIBUTE_READONLY),
              platform::OS_OK);
    // A flag added to the kind, not a kind of its own. It gets a read-only file removed, but it
    // does not empty a directory: "voll" gives OS_NOT_EMPTY with and without it.
    const int forced = platform::REMOVE_FORCED;
    const struct {
        std::string name;
        int how;
        int result;
    } cases[] = {
        {"datei.txt", platform::REMOVE_ENTRY, platform::OS_OK},
        {"verzeichnis", platform::REMOVE_ENTRY, platform::OS_WRONG_KIND},
        {"noch_eine.txt", platform::REMOVE_DIRECTORY, platform::OS_WRONG_KIND},
        {"voll", platform::REMOVE_DIRECTORY, platform::OS_NOT_EMPTY},
        {"voll", platform::REMOVE_DIRECTORY | forced, platform::OS_NOT_EMPTY},
        {"leer", platform::REMOVE_DIRECTORY, platform::OS_OK},
        {"schreibgeschuetzt.txt", platform::REMOVE_ENTRY | forced, platform::OS_OK},
        {"fehlt", platform::REMOVE_ENTRY, platform::OS_GONE},
        {"fehlt", platform::REMOVE_DIRECTORY, platform::OS_GONE},
    };
    for (const auto& c : cases) {
        const std::string path = tree / c.name;
        // Taken before the call, because afterwards the name may be there only if it was there
        // before and the removal failed. For "voll" that gives true, for "datei.txt" false, and
        // for "fehlt" false although the call failed.
        const bool existed = Exists(path);
        ParentOf parent(path);
        ASSERT_RESULT(platform::OS_OK, parent.result) << c.name;
        EXPECT_RESULT(c.result, Os().removeAt(parent.directory.handle, parent.Token(), c.how))
            << c.name << " " << c.how;
        EXPECT_EQ(Exists(path), existed && c.result != platform::OS_OK) << c.name << " " << c.how;
    }
    // Two refused removals of "voll" must not have taken its content either.
    EXPECT_TRUE(Exists(tree / "voll/innen.txt"));
}

// Both calls must fail with OS_EXISTS on any name in use, whether a file or a directory holds it,
// and leave what is there as it was.
TEST(MakeDirectoryAndCreateFile, MakeNewEntriesAndNeverTakeAName) {
    TempDir tree;
    tree.AddFile("datei.txt", 3);
    tree.AddDirectory("verzeichnis");
    const struct {
        std::string name;
        int result;
    } cases[] = {
        {"neu", platform::OS_OK},
        {"datei.txt", platform::OS_EXISTS},
        {"verzeichnis", platform::OS_EXISTS},
    };
    for (const auto& c : cases) {
        ParentOf parent(tree / c.name);
        ASSERT_RESULT(platform::OS_OK, parent.result) << c.name;
        EXPECT_RESULT(c.result, Os().makeDirectoryAt(parent.directory.handle, parent.Token())) << c.name;
    }
    EXPECT_TRUE(Exists(tree / "neu"));
    // Existence alone would also hold for a file, so the kind is checked too.
    EXPECT_NE(Os().getAttributes((tree / "neu").c_str()) & platform::ATTRIBUTE_DIRECTORY, 0u);
    // The three bytes from AddFile are still there after the refused call.
    EXPECT_EQ(Content(tree / "datei.txt"), "xxx");

    const struct {
        std::string name;
        int result;
    } files[] = {
        {"neu.txt", platform::OS_OK},
        {"datei.txt", platform::OS_EXISTS},
        {"verzeichnis", platform::OS_EXISTS},
    };
    for (const auto& c : files) {
        ParentOf parent(tree / c.name);
        ASSERT_RESULT(platform::OS_OK, parent.result) << c.name;
        FileOwner file;
        EXPECT_RESULT(c.result, Os().createFileAt(parent.directory.handle, parent.Token(), &file.handle)) << c.name;
        EXPECT_EQ(file.handle == platform::NO_FILE, c.result != platform::OS_OK) << c.name;
        // Also runs for the refused names, where the owner holds NO_FILE: closing an owner without
        // a file counts as success.
        EXPECT_RESULT(platform::OS_OK, file.Close()) << c.name;
    }
    EXPECT_TRUE(Exists(tree / "neu.txt"));
    EXPECT_EQ(Content(tree / "neu.txt"), "");
    // A create that opened and emptied the existing file would leave "" here.
    EXPECT_EQ(Content(tree / "datei.txt"), "xxx");
}

TEST(CopyFileData, CopiesContentTimesAndReadOnlyThroughHandles) {
    TempDir tree;
    std::string content;
    // The pattern repeats every 251 bytes, which does not divide the block of 4096 (16 * 251 +
    // 80). Neighbouring blocks therefore differ, and one lost, doubled or swapped changes the
    // content. 300000 bytes make 73 full blocks and a rest of 992, so the short last one is
    // covered as well.
    for (int i = 0; i < 300000; ++i) content.push_back(static_cast<char>(i * 7 % 251));
    WriteContent(tree / "quelle.bin", content);
    tree.AddDirectory("ziel");
    ParentOf source(tree / "quelle.bin");
    ASSERT_EQ(source.result, platform::OS_OK);
    // Used twice: openFileAt checks the file it opens against this status, and its size is the
    // number of bytes to copy.
    EntryStatus status;
    ASSERT_EQ(Os().statusAt(source.directory.handle, source.Token(), &status), platform::OS_OK);
    std::vector<char> block(4096);

    FileOwner in;
    ASSERT_RESULT(platform::OS_OK, Os().openFileAt(source.directory.handle, source.Token(), &status, &in.handle));
    ParentOf target(tree / "ziel/kopie.bin");
    ASSERT_EQ(target.result, platform::OS_OK);
    FileOwner out;
    ASSERT_RESULT(platform::OS_OK, Os().createFileAt(target.directory.handle, target.Token(), &out.handle));
    EXPECT_RESULT(platform::OS_OK, Os().copyFileData(in.handle, out.handle, status.size, block.data(), block.size()));
    // Both lie far before the source was written, so they can neither come over from it nor be
    // left by the copying itself.
    const platform::FileTime access = SomeTime(1100000000);
    const platform::FileTime write = SomeTime(1000000000);
    // The times follow the data, as a later write would move the write time again. All of it goes
    // through the open handle, so the file can be made read-only before it is closed.
    EXPECT_RESULT(platform::OS_OK, Os().setFileTimesAt(out.handle, nullptr, &access, &write));
    // A null time keeps what is there.
    EXPECT_RESULT(platform::OS_OK, Os().setFileTimesAt(out.handle, nullptr, nullptr, nullptr));
    EXPECT_RESULT(platform::OS_OK, Os().setFileAttributesAt(out.handle, platform::ATTRIBUTE_READONLY));
    EXPECT_RESULT(platform::OS_OK, out.Close());
    // Asked by name after the close, so it shows what stayed on the file and not just what the
    // handle reported.
    EntryStatus copied;
    ASSERT_EQ(Os().statusAt(target.directory.handle, target.Token(), &copied), platform::OS_OK);
    EXPECT_EQ(Ticks(copied.writeTime), Ticks(write));
    EXPECT_EQ(Ticks(copied.accessTime), Ticks(access));
    EXPECT_NE(copied.attributes & platform::ATTRIBUTE_READONLY, 0u);
    // Read only now: reading may move the access time.
    EXPECT_EQ(Content(tree / "ziel/kopie.bin"), content);

    // A source that ends before the bytes asked for.
    FileOwner again;
    ASSERT_EQ(Os().openFileAt(source.directory.handle, source.Token(), &status, &again.handle), platform::OS_OK);
    ParentOf shorter(tree / "ziel/kuerzer.bin");
    FileOwner partial;
    ASSERT_EQ(Os().createFileAt(shorter.directory.handle, shorter.Token(), &partial.handle), platform::OS_OK);
    // 300001 bytes are asked of a file of 300000. The call must report the early end, or a source
    // that shrank during a copy would pass for a complete one.
    EXPECT_RESULT(platform::OS_GONE,
                  Os().copyFileData(again.handle, partial.handle, status.size + 1, block.data(), block.size()));
}

// A copy without a name is seen by no one until it is named, takes no name
// that is there already, and is gone when closed unnamed. Windows has no
// such files: the calls say so, and copies go by a temporary name there.
TEST(CreateUnnamedFileAt, IsSeenOnlyOnceNamedAndNeverTakesAName) {
    TempDir tree;
    WriteContent(tree / "quelle.txt", "inhalt");
    WriteContent(tree / "alt.txt", "alt");
    // A free name and, below, one in use, both in the same directory; the copy is created in that
    // directory and tied to neither name.
    ParentOf source(tree / "quelle.txt");
    ParentOf target(tree / "neu.txt");
    ParentOf taken(tree / "alt.txt");
    ASSERT_EQ(source.result, platform::OS_OK);
    FileOwner copy;
    // The permission bits of a read-only file (those of a POSIX mode).
    const platform::OsResult created = Os().createUnnamedFileAt(target.directory.handle, 0444, &copy.handle);
#ifdef _WIN32
    EXPECT_RESULT(platform::OS_UNSUPPORTED, created);
    EXPECT_EQ(copy.handle, platform::NO_FILE);
    // The answer is the same although copy.handle holds no file.
    EXPECT_RESULT(platform::OS_UNSUPPORTED, Os().linkFileAt(copy.handle, target.directory.handle, target.Token()));
#else
    ASSERT_RESULT(platform::OS_OK, created);
    EntryStatus status;
    ASSERT_EQ(Os().statusAt(source.directory.handle, source.Token(), &status), platform::OS_OK);
    FileOwner in;
    ASSERT_EQ(Os().openFileAt(source.directory.handle, source.Token(), &status, &in.handle), platform::OS_OK);
    char block[64];
    // Read-only from its creation, and written all the same.
    ASSERT_RESULT(platform::OS_OK, Os().copyFileData(in.handle, copy.handle, status.size, block, sizeof block));
    EXPECT_FALSE(Exists(tree / "neu.txt"));
    // The refused link comes first on purpose: it must leave alt.txt alone and the copy intact, so
    // that the same handle can still be linked under the free name afterwards.
    EXPECT_RESULT(platform::OS_EXISTS, Os().linkFileAt(copy.handle, taken.directory.handle, taken.Token()));
    EXPECT_EQ(Content(tree / "alt.txt"), "alt");
    EXPECT_RESULT(platform::OS_OK, Os().linkFileAt(copy.handle, target.directory.handle, target.Token()));
    EXPECT_RESULT(platform::OS_OK, copy.Close());
    EXPECT_EQ(Content(tree / "neu.txt"), "inhalt");
    EXPECT_NE(Os().getAttributes((tree / "neu.txt").c_str()) & platform::ATTRIBUTE_READONLY, 0u);

    FileOwner lost;
    // Never linked, so closing it must make it vanish.
    ASSERT_RESULT(platform::OS_OK, Os().createUnnamedFileAt(target.directory.handle, 0600, &lost.handle));
    EXPECT_RESULT(platform::OS_OK, lost.Close());
    EXPECT_EQ(ListedToken(tree.Path(), "neu.txt").bytes, "neu.txt");
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(tree.Path())) entries += entry.is_regular_file();
    // The three are quelle.txt, alt.txt and neu.txt. The count covers names no check asks for,
    // such as a leftover temporary one.
    EXPECT_EQ(entries, 3u) << "a file closed without a name stays behind";
#endif
}

TEST(OpenFileAt, OpensOnlyTheVeryFileExamined) {
    TempDir tree;
    WriteContent(tree / "a.txt", "erste");
    WriteContent(tree / "b.txt", "zweite");
    tree.AddDirectory("verzeichnis");
    ParentOf a(tree / "a.txt");
    ASSERT_EQ(a.result, platform::OS_OK);
    EntryStatus examined;
    ASSERT_EQ(Os().statusAt(a.directory.handle, a.Token(), &examined), platform::OS_OK);
    // Another file takes the name (both stay, so no identity is reused).
    ASSERT_EQ(Os().renameFile((tree / "a.txt").c_str(), (tree / "a.alt").c_str()), 0);
    // From here a.txt names the file that was b.txt, while the one in examined lives on as a.alt.
    ASSERT_EQ(Os().renameFile((tree / "b.txt").c_str(), (tree / "a.txt").c_str()), 0);
    FileOwner file;
    // The name exists and is a regular file, yet it is not the file examined, so the answer is
    // OS_WRONG_KIND and not OS_GONE.
    EXPECT_RESULT(platform::OS_WRONG_KIND, Os().openFileAt(a.directory.handle, a.Token(), &examined, &file.handle));
    EXPECT_EQ(file.handle, platform::NO_FILE);
    // The one now there opens once it has been examined itself.
    EntryStatus now;
    ASSERT_EQ(Os().statusAt(a.directory.handle, a.Token(), &now), platform::OS_OK);
    EXPECT_RESULT(platform::OS_OK, Os().openFileAt(a.directory.handle, a.Token(), &now, &file.handle));
    // Closed here because the same owner takes the results of the next two opens.
    EXPECT_RESULT(platform::OS_OK, file.Close());

    ParentOf directory(tree / "verzeichnis");
    EntryStatus directoryStatus;
    ASSERT_EQ(Os().statusAt(directory.directory.handle, directory.Token(), &directoryStatus), platform::OS_OK);
    // The status is the directory's own and matches, so here the kind alone is the reason to
    // refuse.
    EXPECT_RESULT(platform::OS_WRONG_KIND,
                  Os().openFileAt(directory.directory.handle, directory.Token(), &directoryStatus, &file.handle));
    ASSERT_EQ(Os().removeAt(a.directory.handle, a.Token(), platform::REMOVE_ENTRY), platform::OS_OK);
    // With the name removed the answer changes to OS_GONE, even for a status that was right a
    // moment ago.
    EXPECT_RESULT(platform::OS_GONE, Os().openFileAt(a.directory.handle, a.Token(), &now, &file.handle));
}

TEST(RenameAt, MovesByNameReplacingFilesButNeverDirectories) {
    TempDir tree;
    // The dot in a name steers the setup and the checks: with one it is a file, without one a
    // directory. A new case must keep to that. A directory does not replace even the empty
    // "ziel/leer", which a plain POSIX rename would allow.
    const struct {
        std::string from;
        std::string to;
        int result;
        bool moved;
    } cases[] = {
        {"quelle/datei.txt", "ziel/neu.txt", platform::OS_OK, true},
        {"quelle/ersetzt.txt", "ziel/vorhanden.txt", platform::OS_OK, true},
        {"quelle/auf_verzeichnis.txt", "ziel/verzeichnis", platform::OS_WRONG_KIND, false},
        {"quelle/verzeichnis", "ziel/leer", platform::OS_WRONG_KIND, false},
        {"quelle/wandert", "ziel/gewandert", platform::OS_OK, true},
        {"quelle/fehlt", "ziel/nie", platform::OS_GONE, false},
    };
    tree.AddDirectory("quelle");
    tree.AddDirectory("ziel");
    for (const auto& c : cases) {
        // Each file holds its own old path, so after a move the content tells where it came from.
        // "quelle/fehlt" is left out so that one source is missing.
        if (c.from.find('.') != std::string::npos) WriteContent(tree / c.from, c.from);
        else if (c.from != "quelle/fehlt") tree.AddFile(c.from + "/innen.txt", 1);
    }
    WriteContent(tree / "ziel/vorhanden.txt", "alt");
    tree.AddFile("ziel/verzeichnis/innen.txt", 1);
    tree.AddDirectory("ziel/leer");
    for (const auto& c : cases) {
        ParentOf from(tree / c.from);
        ParentOf to(tree / c.to);
        ASSERT_EQ(from.result, platform::OS_OK) << c.from;
        ASSERT_EQ(to.result, platform::OS_OK) << c.to;
        // Noted before the call, because a refused rename must leave the target as it was:
        // "ziel/leer" stays, "ziel/nie" does not appear.
        const bool targetExisted = Exists(tree / c.to);
        EXPECT_RESULT(c.result, Os().renameAt(from.directory.handle, from.Token(), to.directory.handle, to.Token()))
            << c.from << " -> " << c.to;
        EXPECT_EQ(Exists(tree / c.from), !c.moved && c.from != "quelle/fehlt") << c.from;
        EXPECT_EQ(Exists(tree / c.to), c.moved || targetExisted) << c.to;
        if (c.moved && c.from.find('.') != std::string::npos) {
            // For ziel/vorhanden.txt this shows the replacement: "alt" has given way to
            // "quelle/ersetzt.txt".
            EXPECT_EQ(Content(tree / c.to), c.from) << c.to;
        }
    }
    // The directory that refused to be replaced by a file keeps its content, and the one that
    // moved took its content along.
    EXPECT_TRUE(Exists(tree / "ziel/verzeichnis/innen.txt"));
    EXPECT_TRUE(Exists(tree / "ziel/gewandert/innen.txt"));
}

}  // namespace
}  // namespace quorva::testing
