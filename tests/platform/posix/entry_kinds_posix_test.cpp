// Entries as themselves on POSIX: links, pipes, sockets and devices are
// listed and examined, never followed or opened, and names that no other
// platform allows act on the exact entry they name.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/handle_fixture.h"
#include "platform/posix/posix_handles.h"
#include "quorva/platform/system_calls.h"
#include "support/temp_dir.h"

namespace quorva::testing {
namespace {

namespace fs = std::filesystem;
using platform::EntryStatus;
using platform::Os;

// A Unix socket bound at path for the lifetime of the object.
class BoundSocket {
public:
    // A failed socket call leaves -1 here; the body then skips bind, and the destructor has
    // nothing to close.
    explicit BoundSocket(const std::string& path) : socket_(socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address;
        // The zeros also end the path: the copy below takes its characters without a terminator.
        std::memset(&address, 0, sizeof(address));
        address.sun_family = AF_UNIX;
        // The path must be strictly shorter than sun_path so that a zero remains after it. With
        // the 108 bytes of Linux, 107 characters still fit; a longer path leaves Bound() false and
        // is never copied.
        bound_ = socket_ >= 0 && path.size() < sizeof(address.sun_path);
        if (!bound_) return;
        std::memcpy(address.sun_path, path.c_str(), path.size());
        // It is bind that creates the entry in the file system; a socket alone has no name to
        // list.
        bound_ = bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    // Closing does not remove the entry that bind made. It stays until someone unlinks it, which
    // the test does itself for "sock".
    ~BoundSocket() {
        if (socket_ >= 0) close(socket_);
    }
    bool Bound() const { return bound_; }

private:
    int socket_;
    bool bound_ = false;
};

TEST(TreeHandlesPosix, LinksPipesSocketsAndDevicesAreListedAndExaminedAsThemselves) {
    TempDir tree;
    tree.AddFile("box/datei", 5);
    tree.AddDirectory("box/verzeichnis");
    const std::string box = tree / "box";
    const std::string fileTarget = box + "/datei";
    // Never created, so the link to it dangles. The length of this text is the size expected of
    // that link.
    const std::string missingTarget = tree / "fehlt";
    fs::create_symlink(fileTarget, box + "/dateilink");
    fs::create_directory_symlink(box + "/verzeichnis", box + "/verzlink");
    fs::create_symlink(missingTarget, box + "/haengt");
    ASSERT_EQ(mkfifo((box + "/fifo").c_str(), 0644), 0);
    BoundSocket socket(box + "/sock");
    ASSERT_TRUE(socket.Bound());

    // A link takes its kind from its target: one to a directory is LISTED_DIRECTORY_LINK with size
    // 0, one to a file or to nothing is LISTED_FILE with the length of its target text as size. So
    // "dateilink" has fileTarget.size() and not the 5 bytes of the file behind it.
    const struct {
        std::string name;
        uint8_t kind;
        uint8_t flags;
        uint64_t size;
        int openFile;  // openFileAt with the entry's own status
        int openDirectory;  // openChildDirectory
    } cases[] = {
        {"datei", platform::LISTED_FILE, 0, 5, platform::OS_OK, platform::OS_WRONG_KIND},
        {"verzeichnis", platform::LISTED_DIRECTORY, 0, 0, platform::OS_WRONG_KIND, platform::OS_OK},
        {"dateilink", platform::LISTED_FILE, platform::LISTED_LINK, fileTarget.size(), platform::OS_IS_LINK,
         platform::OS_IS_LINK},
        {"verzlink", platform::LISTED_DIRECTORY_LINK, platform::LISTED_LINK, 0, platform::OS_IS_LINK,
         platform::OS_IS_LINK},
        {"haengt", platform::LISTED_FILE, platform::LISTED_LINK, missingTarget.size(), platform::OS_IS_LINK,
         platform::OS_IS_LINK},
        // A pipe is refused at once, never opened to wait for a writer.
        {"fifo", platform::LISTED_FILE, platform::LISTED_SPECIAL, 0, platform::OS_WRONG_KIND, platform::OS_WRONG_KIND},
        {"sock", platform::LISTED_FILE, platform::LISTED_SPECIAL, 0, platform::OS_WRONG_KIND, platform::OS_WRONG_KIND},
    };
    const std::map<std::string, Listed> listing = ReadListing(box);
    // Seven entries and no more: "." and ".." in the listing would make it nine.
    EXPECT_EQ(listing.size(), std::size(cases));
    Opened directory(box);
    ASSERT_EQ(directory.result, platform::OS_OK);
    for (const auto& c : cases) {
        const auto listed = listing.find(c.name);
        ASSERT_NE(listed, listing.end()) << c.name;
        EXPECT_EQ(listed->second.kind, c.kind) << c.name;
        EXPECT_EQ(listed->second.flags, c.flags) << c.name;
        EXPECT_EQ(listed->second.size, c.size) << c.name;

        EntryStatus status;
        // The same kind, flags and size are expected from statusAt as from the listing, so a
        // caller may rely on either one.
        ASSERT_EQ(Os().statusAt(directory.handle, TokenOf(c.name), &status), platform::OS_OK) << c.name;
        EXPECT_EQ(status.kind, c.kind) << c.name;
        EXPECT_EQ(status.flags, c.flags) << c.name;
        EXPECT_EQ(status.size, c.size) << c.name;
        struct stat own;
        // lstat does not follow links, so a status taken from a link's target would show here as a
        // foreign inode number.
        ASSERT_EQ(lstat((box + "/" + c.name).c_str(), &own), 0);
        EXPECT_EQ(status.identity, own.st_ino) << c.name;
        EXPECT_EQ(status.device, own.st_dev) << c.name;
        const bool link = (c.flags & platform::LISTED_LINK) != 0;
        EXPECT_EQ((status.attributes & platform::ATTRIBUTE_REPARSE_POINT) != 0, link) << c.name;
        // The directory attribute is expected on "verzeichnis" and on "verzlink" alike, so it does
        // not tell a directory from a link to one; the reparse attribute checked above does.
        EXPECT_EQ((status.attributes & platform::ATTRIBUTE_DIRECTORY) != 0, c.kind != platform::LISTED_FILE) << c.name;

        FileOwner file;
        // The status passed in is the entry's own and fresh, so a refusal comes from the kind of
        // entry and not from a mismatch between the two.
        EXPECT_RESULT(c.openFile, Os().openFileAt(directory.handle, TokenOf(c.name), &status, &file.handle)) << c.name;
        DirectoryOwner child;
        EXPECT_RESULT(c.openDirectory, Os().openChildDirectory(directory.handle, TokenOf(c.name), &child.handle))
            << c.name;
    }

    // A read for kinds only tells every kind and flag the same (sizes aside).
    const std::map<std::string, Listed> kinds = ReadListing(box, true);
    EXPECT_EQ(kinds.size(), listing.size());
    for (const auto& c : cases) {
        const auto listed = kinds.find(c.name);
        ASSERT_NE(listed, kinds.end()) << c.name;
        EXPECT_EQ(listed->second.kind, c.kind) << c.name;
        EXPECT_EQ(listed->second.flags, c.flags) << c.name;
    }

    // A device is examined as what it is and never opened.
    ParentOf device("/dev/null");
    ASSERT_EQ(device.result, platform::OS_OK);
    EntryStatus null;
    // The parent directory is opened and the device is named by token inside it, so examining it
    // needs no open of the device itself.
    ASSERT_EQ(Os().statusAt(device.directory.handle, device.Token(), &null), platform::OS_OK);
    EXPECT_EQ(null.kind, platform::LISTED_FILE);
    EXPECT_EQ(null.flags, platform::LISTED_SPECIAL);
    FileOwner file;
    EXPECT_RESULT(platform::OS_WRONG_KIND,
                  Os().openFileAt(device.directory.handle, device.Token(), &null, &file.handle));

    // Nothing is created through a dangling link, and a link to a
    // directory goes as the link alone.
    EXPECT_RESULT(platform::OS_EXISTS, Os().createFileAt(directory.handle, TokenOf("haengt"), &file.handle));
    // The link's own name counts as taken although its target is absent, so making a directory
    // gives OS_EXISTS just as creating a file does.
    EXPECT_RESULT(platform::OS_EXISTS, Os().makeDirectoryAt(directory.handle, TokenOf("haengt")));
    EXPECT_FALSE(Present(missingTarget));
    // A directory remove wants a real directory. The link is refused as the wrong kind, and only
    // the entry remove that follows takes it.
    EXPECT_RESULT(platform::OS_WRONG_KIND,
                  Os().removeAt(directory.handle, TokenOf("verzlink"), platform::REMOVE_DIRECTORY));
    EXPECT_RESULT(platform::OS_OK, Os().removeAt(directory.handle, TokenOf("verzlink"), platform::REMOVE_ENTRY));
    EXPECT_FALSE(Present(box + "/verzlink"));
    // The link is gone and its target is not: the remove acted on the name in box, not on what it
    // led to.
    EXPECT_TRUE(Present(box + "/verzeichnis"));
    for (const char* name : {"fifo", "sock", "haengt", "dateilink"}) {
        EXPECT_RESULT(platform::OS_OK, Os().removeAt(directory.handle, TokenOf(name), platform::REMOVE_ENTRY)) << name;
    }
    // "dateilink" was removed in the loop above, and the file it pointed to still has its five
    // bytes.
    EXPECT_EQ(Content(fileTarget), "xxxxx");
}

// Read-only is the owner's missing write permission, whoever reads.
TEST(TreeHandlesPosix, AFileItsOwnerMayNotWriteIsListedReadOnly) {
    TempDir tree;
    tree.AddFile("box/frei", 1);
    tree.AddFile("box/nurlesen", 1);
    tree.AddFile("box/gruppe", 1);
    ASSERT_EQ(chmod((tree / "box/nurlesen").c_str(), 0444), 0);
    // 0466 lets group and others write but not the owner. The file still counts as read-only,
    // which a check of any write bit would miss.
    ASSERT_EQ(chmod((tree / "box/gruppe").c_str(), 0466), 0);
    std::map<std::string, Listed> listing = ReadListing(tree / "box");
    EXPECT_EQ(listing["frei"].flags, 0);
    EXPECT_EQ(listing["nurlesen"].flags, platform::LISTED_READ_ONLY);
    EXPECT_EQ(listing["gruppe"].flags, platform::LISTED_READ_ONLY);
}

// Names that a path text would take apart (separators, parents, patterns,
// drive letters) or that are no valid text at all: each is only itself.
TEST(TreeHandlesPosix, NamesThatLookLikePathsActOnTheExactEntry) {
    TempDir tree;
    tree.AddDirectory("box");
    const std::string box = tree / "box";
    // Decoys where a name taken apart would lead.
    WriteContent(tree / "victim.txt", "bleibt");
    // With the backslash read as a separator, "a\b" would lead to this file; x likewise gives
    // "x\..\.." a real directory to start from.
    tree.AddFile("box/a/b", 1);
    tree.AddFile("box/x/y", 1);
    const std::vector<std::string> names = {
        "a\\b",           "*", "?",  "*.*", "x\ny", "\xff\xfe", "..\\victim.txt", "x\\..\\..", "C:",
        "C:\\victim.txt", " ", "a.", "..."};
    // Each file holds its own name, so reading it back proves which entry was opened.
    for (const std::string& name : names) WriteExactly(box + "/" + name, "inhalt " + name);
    const std::map<std::string, Listed> listing = ReadListing(box);
    Opened directory(box);
    ASSERT_EQ(directory.result, platform::OS_OK);
    for (const std::string& name : names) {
        ASSERT_EQ(listing.count(name), 1u) << name;
        EntryStatus status;
        ASSERT_RESULT(platform::OS_OK, Os().statusAt(directory.handle, TokenOf(name), &status)) << name;
        EXPECT_EQ(status.size, ("inhalt " + name).size()) << name;
        FileOwner file;
        ASSERT_RESULT(platform::OS_OK, Os().openFileAt(directory.handle, TokenOf(name), &status, &file.handle)) << name;
        EXPECT_EQ(ReadAll(file.handle), "inhalt " + name);
        EXPECT_RESULT(platform::OS_OK, file.Close());
        // "*" comes second in the list. A remove that took it for a pattern would also take the
        // names after it, and their statusAt would then fail.
        EXPECT_RESULT(platform::OS_OK, Os().removeAt(directory.handle, TokenOf(name), platform::REMOVE_ENTRY)) << name;
        EXPECT_FALSE(Present(box + "/" + name)) << name;
    }
    // Directories of such names are made, entered and removed as themselves.
    for (const std::string& name : names) {
        // The loop before removed the files of these names, so each is free to be made again as a
        // directory.
        ASSERT_RESULT(platform::OS_OK, Os().makeDirectoryAt(directory.handle, TokenOf(name))) << name;
        DirectoryOwner child;
        ASSERT_RESULT(platform::OS_OK, Os().openChildDirectory(directory.handle, TokenOf(name), &child.handle)) << name;
        EntryStatus opened;
        // The status comes from the open handle and the inode number from lstat on the name; equal
        // numbers show that the handle leads into this very directory.
        ASSERT_EQ(Os().directoryStatus(child.handle, &opened), platform::OS_OK);
        struct stat own;
        ASSERT_EQ(lstat((box + "/" + name).c_str(), &own), 0) << name;
        EXPECT_EQ(opened.identity, own.st_ino) << name;
        FileOwner inner;
        // The same name is used once more inside, now relative to the child's handle, so a name
        // like "..\victim.txt" has to stay put there as well.
        EXPECT_RESULT(platform::OS_OK, Os().createFileAt(child.handle, TokenOf(name), &inner.handle)) << name;
        EXPECT_RESULT(platform::OS_OK, inner.Close());
        EXPECT_TRUE(Present(box + "/" + name + "/" + name)) << name;
        EXPECT_RESULT(platform::OS_NOT_EMPTY,
                      Os().removeAt(directory.handle, TokenOf(name), platform::REMOVE_DIRECTORY));
        // The inner file has to go first, through the child's handle, because a directory with an
        // entry in it was just refused as OS_NOT_EMPTY.
        EXPECT_RESULT(platform::OS_OK, Os().removeAt(child.handle, TokenOf(name), platform::REMOVE_ENTRY)) << name;
        EXPECT_RESULT(platform::OS_OK, Os().removeAt(directory.handle, TokenOf(name), platform::REMOVE_DIRECTORY))
            << name;
    }
    EXPECT_EQ(Content(tree / "victim.txt"), "bleibt");
    EXPECT_TRUE(Present(box + "/a/b"));
    EXPECT_TRUE(Present(box + "/x/y"));
    // What remains is a and x, the two decoy directories; each odd name was removed and nothing
    // else was.
    EXPECT_EQ(ReadListing(box).size(), 2u);
}

// Tokens that no directory read gives never reach a call: none of them may
// name the directory itself, its parent, or a path below it.
TEST(TreeHandlesPosix, TokensNoEntryCanBearAreRefused) {
    TempDir tree;
    tree.AddFile("box/a/b", 1);
    tree.AddFile("box/innen.txt", 1);
    const std::string box = tree / "box";
    Opened directory(box);
    ASSERT_EQ(directory.result, platform::OS_OK);
    // The name with a zero byte is given its length of 3, or the string would stop at "a". The
    // last name is one byte longer than a token may be.
    const std::vector<std::string> names = {
        "", ".", "..", "a/b", "/", std::string("a\0b", 3), std::string(platform::NAME_TOKEN_CAPACITY + 1, 'n')};
    // A null text with a length of 3 is refused by its pointer, before anything is read through
    // it.
    std::vector<platform::NameToken> tokens = {platform::NameToken{nullptr, 3}};
    for (const std::string& name : names) tokens.push_back(TokenOf(name));
    const std::string fineName = "innen.txt";
    const platform::NameToken fine = TokenOf(fineName);
    EntryStatus status;
    // A valid status from a real file, so that openFileAt below has only the token to object to.
    ASSERT_EQ(Os().statusAt(directory.handle, fine, &status), platform::OS_OK);
    // Failures print the index, as some names cannot be printed: 0 is the null token and i stands
    // for names[i - 1], so 4 is "a/b".
    for (size_t i = 0; i < tokens.size(); ++i) {
        const platform::NameToken& token = tokens[i];
        DirectoryOwner child;
        FileOwner file;
        EntryStatus ignored;
        EXPECT_RESULT(platform::OS_WRONG_KIND, Os().openChildDirectory(directory.handle, token, &child.handle)) << i;
        EXPECT_RESULT(platform::OS_WRONG_KIND, Os().statusAt(directory.handle, token, &ignored)) << i;
        EXPECT_RESULT(platform::OS_WRONG_KIND, Os().removeAt(directory.handle, token, platform::REMOVE_ENTRY)) << i;
        // Asking for a directory, and by force, does not get past the token check: ".." or "."
        // would otherwise name a real directory here.
        EXPECT_RESULT(platform::OS_WRONG_KIND,
                      Os().removeAt(directory.handle, token, platform::REMOVE_DIRECTORY | platform::REMOVE_FORCED))
            << i;
        EXPECT_RESULT(platform::OS_WRONG_KIND, Os().makeDirectoryAt(directory.handle, token)) << i;
        EXPECT_RESULT(platform::OS_WRONG_KIND, Os().createFileAt(directory.handle, token, &file.handle)) << i;
        EXPECT_RESULT(platform::OS_WRONG_KIND, Os().openFileAt(directory.handle, token, &status, &file.handle)) << i;
        // Renaming checks both ends, so the bad token is tried once as the new name and once as
        // the old one.
        EXPECT_RESULT(platform::OS_WRONG_KIND, Os().renameAt(directory.handle, fine, directory.handle, token)) << i;
        EXPECT_RESULT(platform::OS_WRONG_KIND, Os().renameAt(directory.handle, token, directory.handle, fine)) << i;
    }
    // These are what a token taken as a path would have hit: "a/b" the file below, fine the source
    // of the renames, ".." the tree itself.
    EXPECT_TRUE(Present(box + "/a/b"));
    EXPECT_TRUE(Present(box + "/innen.txt"));
    EXPECT_TRUE(Present(tree.Path()));
}

}  // namespace
}  // namespace quorva::testing
