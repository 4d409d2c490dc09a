// The POSIX half of the handle operations: links, pipes, sockets and devices,
// names that no other platform allows, forced removes decided by the
// directory's permission, drive letters, and paths beyond PATH_MAX.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/tmpfs_mount.h"
#include "platform/handle_fixture.h"
#include "platform/system_calls.h"
#include "support/temp_dir.h"

namespace quorva::testing {
namespace {

namespace fs = std::filesystem;
using platform::EntryStatus;
using platform::Os;

// The user that AsUnprivileged turns root into, and the one to whom the forced remove test hands
// its entries.
constexpr uid_t NOBODY = 65534;

// The token of a name: on POSIX, its bytes. name must outlive the token.
platform::NameToken TokenOf(const std::string& name) {
    // The length travels with the pointer, so a zero byte inside a name counts as part of it. The
    // length has 16 bits: a name over 65535 bytes would wrap.
    return platform::NameToken{name.data(), static_cast<uint16_t>(name.size())};
}

// Writes a file under its exact name: no separator in it is converted.
void WriteExactly(const std::string& path, const std::string& content) {
    // An existing file of that name is emptied first, so the content is just what this call
    // writes.
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // The assertion leaves only this helper; the calling test goes on with the failure recorded.
    ASSERT_GE(file, 0) << path;
    EXPECT_EQ(write(file, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    close(file);
}

mode_t ModeOf(const std::string& path) {
    struct stat info;
    // lstat does not follow a link, so a link gives its own bits and not those of its target. The
    // mask removes the file type, so the result compares directly with a value such as 0555.
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

bool Present(const std::string& path) {
    struct stat info;
    // Any failure counts as absent, also a path that the current user may not search.
    return lstat(path.c_str(), &info) == 0;
}

// Reads from the current position to the end and leaves the file open for its owner to close.
std::string ReadAll(platform::FileHandle file) {
    std::string text;
    char buffer[256];
    ssize_t got;
    while ((got = read(static_cast<int>(file), buffer, sizeof(buffer))) > 0) text.append(buffer, static_cast<size_t>(got));
    return text;
}

// A directory opened by its path for the handle operations.
struct Opened : DirectoryOwner {
    explicit Opened(const std::string& path) { result = Os().openDirectory(path.c_str(), &handle); }
    int result;
};

// One record copied out of the batch buffer, because the next batch read fills the same buffer
// again.
struct Listed {
    uint8_t kind;
    uint8_t flags;
    uint64_t size;
};

// Every entry a batch read gives, by name; the token of each is its name.
std::map<std::string, Listed> ReadListing(const std::string& directory) {
    std::map<std::string, Listed> listing;
    Opened opened(directory);
    // An EXPECT, since an ASSERT returns without a value and cannot stand in a function that
    // returns a map.
    EXPECT_EQ(opened.result, platform::DIRECTORY_OPENED) << directory;
    // The elements are eight bytes wide for the sake of the records' alignment: 8192 * 8 gives a
    // buffer of 65536 bytes.
    std::vector<uint64_t> buffer(8192);
    platform::DirectoryBatch batch{buffer.data(), buffer.size() * sizeof(uint64_t), 0, 0};
    // Zero ends the listing, and so does a negative answer; the loop itself does not tell them
    // apart.
    while (Os().readDirectoryBatch(opened.handle, &batch) > 0) {
        const auto* entry = static_cast<const platform::ListedEntry*>(batch.buffer);
        for (size_t i = 0; i < batch.count; ++i, entry = platform::NextListed(entry)) {
            const std::string name = platform::ListedName(entry);
            // The name's bytes begin right behind the fixed part of the record, so the length of a
            // record depends on its name and the loop must step with NextListed.
            EXPECT_EQ(entry->tokenOffset, sizeof(platform::ListedEntry)) << name;
            EXPECT_EQ(entry->tokenBytes, name.size()) << name;
            const platform::NameToken token = platform::ListedToken(entry);
            EXPECT_EQ(std::string(static_cast<const char*>(token.data), token.bytes), name);
            // Keyed by name: a name given twice would overwrite its first record and leave the
            // size of the map unchanged.
            listing[name] = Listed{entry->kind, entry->flags, entry->size};
        }
    }
    return listing;
}

// A Unix socket bound at path for the lifetime of the object.
class BoundSocket {
public:
    explicit BoundSocket(const std::string& path) : socket_(socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address;
        // The zeros also end the path: the copy below takes path.size() bytes without a
        // terminator.
        std::memset(&address, 0, sizeof(address));
        address.sun_family = AF_UNIX;
        // Strictly smaller, so that one zero byte is left behind the path. A longer path leaves
        // bound() false instead of being cut short.
        bound_ = socket_ >= 0 && path.size() < sizeof(address.sun_path);
        if (!bound_) return;
        std::memcpy(address.sun_path, path.c_str(), path.size());
        // bind is what creates the entry in the directory; without it the socket has no name
        // there.
        bound_ = bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~BoundSocket() {
        // Closing does not take the entry away. The test removes it itself through removeAt.
        if (socket_ >= 0) close(socket_);
    }
    bool bound() const { return bound_; }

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
    const std::string missingTarget = tree / "fehlt";
    fs::create_symlink(fileTarget, box + "/dateilink");
    fs::create_directory_symlink(box + "/verzeichnis", box + "/verzlink");
    fs::create_symlink(missingTarget, box + "/haengt");
    ASSERT_EQ(mkfifo((box + "/fifo").c_str(), 0644), 0);
    BoundSocket socket(box + "/sock");
    ASSERT_TRUE(socket.bound());

    const struct {
        std::string name;
        uint8_t kind;
        uint8_t flags;
        // A link to a file and a dangling link have the length of their target text as size, so
        // "haengt" counts the characters of missingTarget. Directories, links to directories,
        // pipes and sockets have 0.
        uint64_t size;
        int openFile;       // openFileAt with the entry's own status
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
    // The exact count also rules out extra entries: "." and ".." in the listing would make nine
    // instead of seven.
    EXPECT_EQ(listing.size(), std::size(cases));
    Opened directory(box);
    ASSERT_EQ(directory.result, platform::DIRECTORY_OPENED);
    for (const auto& c : cases) {
        const auto listed = listing.find(c.name);
        ASSERT_NE(listed, listing.end()) << c.name;
        EXPECT_EQ(listed->second.kind, c.kind) << c.name;
        EXPECT_EQ(listed->second.flags, c.flags) << c.name;
        EXPECT_EQ(listed->second.size, c.size) << c.name;

        EntryStatus status;
        ASSERT_EQ(Os().statusAt(directory.handle, TokenOf(c.name), &status), platform::OS_OK) << c.name;
        EXPECT_EQ(status.kind, c.kind) << c.name;
        EXPECT_EQ(status.flags, c.flags) << c.name;
        EXPECT_EQ(status.size, c.size) << c.name;
        // The system's own answer by path, taken without following links, is the reference for
        // identity and device.
        struct stat own;
        ASSERT_EQ(lstat((box + "/" + c.name).c_str(), &own), 0);
        EXPECT_EQ(status.identity, own.st_ino) << c.name;
        EXPECT_EQ(status.device, own.st_dev) << c.name;
        // The reparse attribute must go with the link flag, whatever the link points to.
        const bool link = (c.flags & platform::LISTED_LINK) != 0;
        EXPECT_EQ((status.attributes & platform::ATTRIBUTE_REPARSE_POINT) != 0, link) << c.name;
        // Anything but LISTED_FILE carries the directory attribute. So "verzlink" has both
        // attributes, "dateilink" has only the reparse point, and "verzeichnis" has only the
        // directory one.
        EXPECT_EQ((status.attributes & platform::ATTRIBUTE_DIRECTORY) != 0,
                  c.kind != platform::LISTED_FILE) << c.name;

        FileOwner file;
        // openFileAt is given the status that statusAt has just filled for the same name, so the
        // two calls must stay in this order.
        EXPECT_RESULT(c.openFile, Os().openFileAt(directory.handle, TokenOf(c.name), &status, &file.handle)) << c.name;
        DirectoryOwner child;
        EXPECT_RESULT(c.openDirectory, Os().openChildDirectory(directory.handle, TokenOf(c.name), &child.handle))
            << c.name;
    }

    // A device is examined as what it is and never opened.
    ParentOf device("/dev/null");
    // ParentOf splits the path: directory is the opened "/dev", and token() names "null" in it.
    ASSERT_EQ(device.result, platform::OS_OK);
    EntryStatus null;
    ASSERT_EQ(Os().statusAt(device.directory.handle, device.token(), &null), platform::OS_OK);
    EXPECT_EQ(null.kind, platform::LISTED_FILE);
    EXPECT_EQ(null.flags, platform::LISTED_SPECIAL);
    FileOwner file;
    EXPECT_RESULT(platform::OS_WRONG_KIND, Os().openFileAt(device.directory.handle, device.token(), &null, &file.handle));

    // Nothing is created through a dangling link, and a link to a
    // directory goes as the link alone.
    EXPECT_RESULT(platform::OS_EXISTS, Os().createFileAt(directory.handle, TokenOf("haengt"), &file.handle));
    EXPECT_RESULT(platform::OS_EXISTS, Os().makeDirectoryAt(directory.handle, TokenOf("haengt")));
    // A create that followed the link would have made its target, and this path would exist.
    EXPECT_FALSE(Present(missingTarget));
    // The kind of remove must fit the entry itself: a link to a directory is refused as a
    // directory and goes as a plain entry in the next call.
    EXPECT_RESULT(platform::OS_WRONG_KIND,
                  Os().removeAt(directory.handle, TokenOf("verzlink"), platform::REMOVE_DIRECTORY));
    EXPECT_RESULT(platform::OS_OK, Os().removeAt(directory.handle, TokenOf("verzlink"), platform::REMOVE_ENTRY));
    EXPECT_FALSE(Present(box + "/verzlink"));
    EXPECT_TRUE(Present(box + "/verzeichnis"));
    // "haengt" is removed although its target does not exist, and "dateilink" must leave its
    // target alone, which the last check of the test confirms.
    for (const char* name : {"fifo", "sock", "haengt", "dateilink"}) {
        EXPECT_RESULT(platform::OS_OK, Os().removeAt(directory.handle, TokenOf(name), platform::REMOVE_ENTRY)) << name;
    }
    EXPECT_EQ(Content(fileTarget), "xxxxx");
}

// Names that a path text would take apart (separators, parents, patterns,
// drive letters) or that are no valid text at all: each is only itself.
TEST(TreeHandlesPosix, NamesThatLookLikePathsActOnTheExactEntry) {
    TempDir tree;
    tree.AddDirectory("box");
    const std::string box = tree / "box";
    // Decoys where a name taken apart would lead.
    WriteContent(tree / "victim.txt", "bleibt");
    // With its backslash taken as a separator, "a\\b" would reach this file. In the same way
    // "..\\victim.txt" would reach the decoy beside box.
    tree.AddFile("box/a/b", 1);
    tree.AddFile("box/x/y", 1);
    const std::vector<std::string> names = {"a\\b", "*", "?", "*.*", "x\ny", "\xff\xfe", "..\\victim.txt",
                                            "x\\..\\..", "C:", "C:\\victim.txt", " ", "a.", "..."};
    // Each file holds its own name, so the size and the content read back below show which entry a
    // call really reached.
    for (const std::string& name : names) WriteExactly(box + "/" + name, "inhalt " + name);
    // Taken before the loop below, which removes the files one after the other.
    const std::map<std::string, Listed> listing = ReadListing(box);
    Opened directory(box);
    ASSERT_EQ(directory.result, platform::DIRECTORY_OPENED);
    for (const std::string& name : names) {
        ASSERT_EQ(listing.count(name), 1u) << name;
        EntryStatus status;
        ASSERT_RESULT(platform::OS_OK, Os().statusAt(directory.handle, TokenOf(name), &status)) << name;
        EXPECT_EQ(status.size, ("inhalt " + name).size()) << name;
        FileOwner file;
        ASSERT_RESULT(platform::OS_OK, Os().openFileAt(directory.handle, TokenOf(name), &status, &file.handle)) << name;
        EXPECT_EQ(ReadAll(file.handle), "inhalt " + name);
        EXPECT_RESULT(platform::OS_OK, file.Close());
        // Were "*" taken as a pattern, this would remove the later names too, and their statusAt
        // would fail in the rounds that follow. The removal also frees each name for the
        // directories made below.
        EXPECT_RESULT(platform::OS_OK, Os().removeAt(directory.handle, TokenOf(name), platform::REMOVE_ENTRY)) << name;
        EXPECT_FALSE(Present(box + "/" + name)) << name;
    }
    // Directories of such names are made, entered and removed as themselves.
    for (const std::string& name : names) {
        ASSERT_RESULT(platform::OS_OK, Os().makeDirectoryAt(directory.handle, TokenOf(name))) << name;
        DirectoryOwner child;
        ASSERT_RESULT(platform::OS_OK, Os().openChildDirectory(directory.handle, TokenOf(name), &child.handle)) << name;
        EntryStatus opened;
        ASSERT_EQ(Os().directoryStatus(child.handle, &opened), platform::OS_OK);
        struct stat own;
        // The path text works here because the system splits only at "/", and none of these names
        // contains one.
        ASSERT_EQ(lstat((box + "/" + name).c_str(), &own), 0) << name;
        EXPECT_EQ(opened.identity, own.st_ino) << name;
        FileOwner inner;
        // A file of the same odd name inside the directory shows that the name is taken literally
        // one level down as well, and it makes the directory non-empty for the remove below.
        EXPECT_RESULT(platform::OS_OK, Os().createFileAt(child.handle, TokenOf(name), &inner.handle)) << name;
        EXPECT_RESULT(platform::OS_OK, inner.Close());
        EXPECT_TRUE(Present(box + "/" + name + "/" + name)) << name;
        // A directory with an entry in it must stay. The inner file goes next through the child's
        // handle, and only then can the directory follow.
        EXPECT_RESULT(platform::OS_NOT_EMPTY, Os().removeAt(directory.handle, TokenOf(name), platform::REMOVE_DIRECTORY));
        EXPECT_RESULT(platform::OS_OK, Os().removeAt(child.handle, TokenOf(name), platform::REMOVE_ENTRY)) << name;
        // The child's handle is still open at this point; POSIX lets an open directory be removed.
        EXPECT_RESULT(platform::OS_OK, Os().removeAt(directory.handle, TokenOf(name), platform::REMOVE_DIRECTORY))
            << name;
    }
    EXPECT_EQ(Content(tree / "victim.txt"), "bleibt");
    EXPECT_TRUE(Present(box + "/a/b"));
    EXPECT_TRUE(Present(box + "/x/y"));
    // Only "a" and "x" are left, the two directories that hold the decoys.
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
    ASSERT_EQ(directory.result, platform::DIRECTORY_OPENED);
    // "a/b" exists under box, so its refusal cannot come from a missing file. The string with the
    // zero byte needs its explicit length, or it would end after "a". The last name is one byte
    // longer than a token may be.
    const std::vector<std::string> names = {"", ".", "..", "a/b", "/", std::string("a\0b", 3),
                                            std::string(platform::NAME_TOKEN_CAPACITY + 1, 'n')};
    // The first token has a length but no bytes at all, which no string can produce.
    std::vector<platform::NameToken> tokens = {platform::NameToken{nullptr, 3}};
    // The tokens point into the strings of names, so names must neither change nor go away before
    // the loop below is done.
    for (const std::string& name : names) tokens.push_back(TokenOf(name));
    // A named variable, because fine is used long after this statement and keeps only a pointer to
    // the bytes.
    const std::string fineName = "innen.txt";
    const platform::NameToken fine = TokenOf(fineName);
    EntryStatus status;
    // openFileAt gets the genuine status of an existing file below, so that only the token can be
    // the cause of its refusal.
    ASSERT_EQ(Os().statusAt(directory.handle, fine, &status), platform::OS_OK);
    for (size_t i = 0; i < tokens.size(); ++i) {
        const platform::NameToken& token = tokens[i];
        DirectoryOwner child;
        FileOwner file;
        EntryStatus ignored;
        EXPECT_RESULT(platform::OS_WRONG_KIND, Os().openChildDirectory(directory.handle, token, &child.handle)) << i;
        EXPECT_RESULT(platform::OS_WRONG_KIND, Os().statusAt(directory.handle, token, &ignored)) << i;
        EXPECT_RESULT(platform::OS_WRONG_KIND, Os().removeAt(directory.handle, token, platform::REMOVE_ENTRY)) << i;
        EXPECT_RESULT(platform::OS_WRONG_KIND,
                      Os().removeAt(directory.handle, token, platform::REMOVE_DIRECTORY | platform::REMOVE_FORCED))
            << i;
        EXPECT_RESULT(platform::OS_WRONG_KIND, Os().makeDirectoryAt(directory.handle, token)) << i;
        EXPECT_RESULT(platform::OS_WRONG_KIND, Os().createFileAt(directory.handle, token, &file.handle)) << i;
        EXPECT_RESULT(platform::OS_WRONG_KIND, Os().openFileAt(directory.handle, token, &status, &file.handle)) << i;
        // The bad token is tried as the new name here and as the old one in the next call; the
        // other side is a name that would be accepted.
        EXPECT_RESULT(platform::OS_WRONG_KIND, Os().renameAt(directory.handle, fine, directory.handle, token)) << i;
        EXPECT_RESULT(platform::OS_WRONG_KIND, Os().renameAt(directory.handle, token, directory.handle, fine)) << i;
    }
    // The entries the tokens could have reached still stand: the file behind "a/b", the one named
    // by fine, and the parent behind "..".
    EXPECT_TRUE(Present(box + "/a/b"));
    EXPECT_TRUE(Present(box + "/innen.txt"));
    EXPECT_TRUE(Present(tree.path()));
}

// Runs as the unprivileged user for its lifetime, and as root again after;
// a user who is not root stays who they are.
class AsUnprivileged {
public:
    // Only the effective user changes. The real user stays root, and that is what permits the way
    // back in the destructor. The switch holds for the whole process.
    AsUnprivileged() : switched_(geteuid() == 0 && seteuid(NOBODY) == 0) {}
    ~AsUnprivileged() {
        if (switched_) (void)seteuid(0);
    }
    // Asks the system and not switched_, since an ordinary user is unprivileged without any
    // switch. It is false only for root whose switch failed.
    bool unprivileged() const { return geteuid() != 0; }

private:
    bool switched_;
};

TEST(TreeHandlesPosix, ForcedRemoveLiftsOnlyTheDirectorysPermissionAndPutsItBack) {
    TempDir tree;
    const bool root = geteuid() == 0;
    // The owner of the entries must be the user who removes them, because only the owner or root
    // can change a directory's mode.
    const uid_t user = root ? NOBODY : geteuid();
    tree.AddDirectory("ro/voll/innen");
    tree.AddDirectory("ro/leer");
    WriteContent(tree / "ro/datei", "d");
    WriteContent(tree / "ro/schreibgeschuetzt", "s");
    WriteContent(tree / "aussen.txt", "a");
    // The link leads to a read-only file outside, so a forced remove that changed modes through
    // the link would show in that file's mode.
    fs::create_symlink(tree / "aussen.txt", StandardPath(tree / "ro/link"));
    // A second name for the same file outside ro. It keeps the file alive after its removal from
    // ro, so that its mode can still be read at the end.
    fs::create_hard_link(StandardPath(tree / "ro/schreibgeschuetzt"), StandardPath(tree / "zweitname"));
    const std::string ro = tree / "ro";
    if (root) {
        for (const std::string& path : {ro, ro + "/voll", ro + "/voll/innen", ro + "/leer", ro + "/datei",
                                        ro + "/schreibgeschuetzt"}) {
            // lchown would change a link itself and not its target; the group value -1 leaves the
            // group as it is.
            ASSERT_EQ(lchown(path.c_str(), user, static_cast<gid_t>(-1)), 0) << path;
        }
    }
    ASSERT_EQ(chmod((tree / "ro/schreibgeschuetzt").c_str(), 0444), 0);
    ASSERT_EQ(chmod((tree / "aussen.txt").c_str(), 0444), 0);
    ASSERT_EQ(chmod((ro + "/voll").c_str(), 0555), 0);
    // Comes after all entries are made, for a directory without write permission takes no new ones
    // from an ordinary user.
    ASSERT_EQ(chmod(ro.c_str(), 0555), 0);
    // A read-only directory of someone else's: not ours to lift.
    tree.AddFile("fremd/datei", 1);
    ASSERT_EQ(chmod((tree / "fremd").c_str(), 0555), 0);

    const int forced = platform::REMOVE_FORCED;
    const struct {
        std::string name;
        // The rows run in order on one directory and build on each other: "datei" is first refused
        // without force and must still be there for the forced row, and so must "leer".
        int how;
        int result;
    } cases[] = {
        {"datei", platform::REMOVE_ENTRY, platform::OS_REFUSED},
        {"datei", platform::REMOVE_ENTRY | forced, platform::OS_OK},
        {"schreibgeschuetzt", platform::REMOVE_ENTRY | forced, platform::OS_OK},
        {"link", platform::REMOVE_ENTRY | forced, platform::OS_OK},
        {"voll", platform::REMOVE_DIRECTORY | forced, platform::OS_NOT_EMPTY},
        {"leer", platform::REMOVE_DIRECTORY, platform::OS_REFUSED},
        {"leer", platform::REMOVE_DIRECTORY | forced, platform::OS_OK},
    };
    std::vector<int> results;
    // Stays -1 unless the test began as root; only then does "fremd" belong to someone else, and
    // only then is the value checked.
    int foreign = -1;
    {
        // A failed assertion or a skip leaves the block by return, so the destructor brings root
        // back on those ways too.
        AsUnprivileged unprivileged;
        if (!unprivileged.unprivileged()) GTEST_SKIP() << "permissions cannot be observed: root, and no way to drop";
        Opened directory(ro);
        ASSERT_EQ(directory.result, platform::DIRECTORY_OPENED);
        // Only the answers are collected here. They are compared after the block, when the test
        // has its first user again.
        for (const auto& c : cases) results.push_back(Os().removeAt(directory.handle, TokenOf(c.name), c.how));
        if (root) {
            ParentOf other(tree / "fremd/datei");
            ASSERT_EQ(other.result, platform::OS_OK);
            // "fremd" belongs to root and has mode 0555. The unprivileged user can neither write
            // to it nor change its mode, so even the forced remove must be refused.
            foreign = Os().removeAt(other.directory.handle, other.token(), platform::REMOVE_ENTRY | forced);
        }
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_RESULT(cases[i].result, results[i]) << cases[i].name << " " << cases[i].how;
    }
    for (const char* gone : {"datei", "schreibgeschuetzt", "link", "leer"}) EXPECT_FALSE(Present(ro + "/" + gone)) << gone;
    // Force does not mean recursion: "voll" was answered with OS_NOT_EMPTY and keeps its content.
    EXPECT_TRUE(Present(ro + "/voll/innen"));
    // The directory's mode is back; the entries' own modes were never touched.
    EXPECT_EQ(ModeOf(ro), 0555u);
    EXPECT_EQ(ModeOf(ro + "/voll"), 0555u);
    // The read-only file was removed from ro by force, and its second name shows that its mode was
    // not changed for that.
    EXPECT_EQ(ModeOf(tree / "zweitname"), 0444u);
    EXPECT_EQ(ModeOf(tree / "aussen.txt"), 0444u);
    EXPECT_EQ(Content(tree / "aussen.txt"), "a");
    if (root) {
        // The refusal must also leave the file and the mode of its directory as they were.
        EXPECT_RESULT(platform::OS_REFUSED, foreign);
        EXPECT_TRUE(Present(tree / "fremd/datei"));
        EXPECT_EQ(ModeOf(tree / "fremd"), 0555u);
    }
}

// Sets QUORVA_DRIVE_<letter> for one scope and puts the old value back.
class DriveMapping {
public:
    DriveMapping(char letter, const char* directory) : name_(std::string("QUORVA_DRIVE_") + letter) {
        const char* old = std::getenv(name_.c_str());
        // Kept apart from the value, so that a variable set to an empty text is not mistaken for
        // one that was unset.
        had_ = old != nullptr;
        // The text is copied because setenv and unsetenv may invalidate the pointer that getenv
        // returned.
        if (had_) old_ = old;
        // A null directory means that the drive has no mapping during the scope, even if the
        // environment brought one along.
        if (directory != nullptr) {
            setenv(name_.c_str(), directory, 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    ~DriveMapping() {
        if (had_) {
            setenv(name_.c_str(), old_.c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }

private:
    std::string name_;
    std::string old_;
    bool had_ = false;
};

TEST(TreeHandlesPosix, OpenParentOfMapsDrivesOnceAtTheDoor) {
    TempDir tree;
    tree.AddFile("a/b/c", 1);
    DriveMapping q('Q', tree.path().c_str());
    // J and C are cleared on purpose. Without a mapping "C:\\tmp" leads to "tmp" under "/", while
    // "J:\\a" is answered with OS_GONE, and a mapping from outside would change both.
    DriveMapping j('J', nullptr);
    DriveMapping c('C', nullptr);
    // For example "q:\\a\\b\\": the small letter finds the mapping of Q, backslashes separate, the
    // one at the end is dropped, and so the parent is a in the tree and the last element is "b". A
    // path with no element after the root or the drive is OS_WRONG_KIND.
    const struct {
        std::string path;
        int result;
        std::string parent;
        std::string last;
    } cases[] = {
        {"Q:", platform::OS_WRONG_KIND, "", ""},
        {"Q:\\", platform::OS_WRONG_KIND, "", ""},
        {"q:/", platform::OS_WRONG_KIND, "", ""},
        {"C:\\", platform::OS_WRONG_KIND, "", ""},
        {"J:", platform::OS_WRONG_KIND, "", ""},
        {"/", platform::OS_WRONG_KIND, "", ""},
        {"//", platform::OS_WRONG_KIND, "", ""},
        {"\\", platform::OS_WRONG_KIND, "", ""},
        {"Q:\\a", platform::OS_OK, tree.path(), "a"},
        {"Q:a", platform::OS_OK, tree.path(), "a"},
        {"q:\\a\\b\\", platform::OS_OK, tree / "a", "b"},
        {"Q:/a/b/c", platform::OS_OK, tree / "a/b", "c"},
        {"C:\\tmp", platform::OS_OK, "/", "tmp"},
        {"/tmp", platform::OS_OK, "/", "tmp"},
        {"J:\\a", platform::OS_GONE, "", ""},
        {"Q:\\fehlt\\a", platform::OS_GONE, "", ""},
        {"Q:\\a\\..", platform::OS_WRONG_KIND, "", ""},
    };
    for (const auto& k : cases) {
        ParentOf opened(k.path);
        EXPECT_RESULT(k.result, opened.result) << k.path;
        // The failing rows end here, since they have no parent to compare. The second condition
        // keeps a wrong failure from going on with a directory that was not opened.
        if (k.result != platform::OS_OK || opened.result != platform::OS_OK) continue;
        EntryStatus parent;
        ASSERT_EQ(Os().directoryStatus(opened.directory.handle, &parent), platform::OS_OK);
        struct stat expected;
        // Parents are compared by inode and not by text, so that different spellings of one
        // directory count as equal.
        ASSERT_EQ(stat(k.parent.c_str(), &expected), 0) << k.parent;
        EXPECT_EQ(parent.identity, expected.st_ino) << k.path;
        // The token carries no terminating zero, so its length has to be given.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(opened.last.data), opened.last.bytes), k.last) << k.path;
    }
}

// A link on the way is followed as the caller named it; the last element is
// the link itself.
TEST(TreeHandlesPosix, OpenParentOfFollowsLinksOnTheWayButNotTheLastElement) {
    TempDir tree;
    tree.AddFile("a/b", 1);
    fs::create_directory_symlink(StandardPath(tree / "a"), StandardPath(tree / "zu_a"));
    ParentOf through(tree / "zu_a/b");
    ASSERT_EQ(through.result, platform::OS_OK);
    EntryStatus parent;
    ASSERT_EQ(Os().directoryStatus(through.directory.handle, &parent), platform::OS_OK);
    // "zu_a" stood in the middle of the path, so the opened parent is the directory a itself.
    EXPECT_EQ(parent.identity, DirectoryIdentity(tree / "a"));
    // Plain path calls follow a link that is written with a slash at the end. Here the slash is
    // dropped, and the token names the link.
    ParentOf link(tree / "zu_a/");
    ASSERT_EQ(link.result, platform::OS_OK);
    EntryStatus status;
    ASSERT_EQ(Os().statusAt(link.directory.handle, link.token(), &status), platform::OS_OK);
    EXPECT_EQ(status.kind, platform::LISTED_DIRECTORY_LINK);
    EXPECT_RESULT(platform::OS_OK, Os().removeAt(link.directory.handle, link.token(), platform::REMOVE_ENTRY));
    // Only the link was removed; the directory behind it and its file remain.
    EXPECT_TRUE(Present(tree / "a/b"));
}

// A chain of directories of long names, deeper than any path text the
// system takes whole, made and removed through the handle operations.
class LongChain {
public:
    LongChain(const std::string& base, int levels) : name_(200, 'n') {
        // Index 0 is the base directory, which the chain neither made nor removes.
        handles_.emplace_back(new Opened(base));
        for (int i = 0; i < levels; ++i) {
            const platform::DirectoryHandle parent = handles_.back()->handle;
            // A failure ends the chain early instead of reporting it; the test sees it by
            // comparing levels().
            if (Os().makeDirectoryAt(parent, TokenOf(name_)) != platform::OS_OK) return;
            auto child = std::make_unique<DirectoryOwner>();
            if (Os().openChildDirectory(parent, TokenOf(name_), &child->handle) != platform::OS_OK) return;
            handles_.push_back(std::move(child));
            // Extended only after the child's handle is kept, so that below() and deepest() mean
            // the same directory.
            path_ += "/" + name_;
        }
    }
    ~LongChain() {
        // From the deepest up, as only an empty directory can be removed. With 31 handles i runs
        // from 30 down to 1; with the base alone the loop does not run.
        for (size_t i = handles_.size(); i-- > 1;) {
            handles_[i]->Close();
            // Removed by its short name through the parent's handle, because the whole path is too
            // long for one call.
            Os().removeAt(handles_[i - 1]->handle, TokenOf(name_), platform::REMOVE_DIRECTORY);
        }
    }
    int levels() const { return static_cast<int>(handles_.size()) - 1; }
    const std::string& below() const { return path_; }  // relative to base, with a leading "/"
    platform::DirectoryHandle deepest() const { return handles_.back()->handle; }

private:
    std::string name_;
    std::string path_;
    std::vector<std::unique_ptr<DirectoryOwner>> handles_;
};

TEST(TreeHandlesPosix, OpenParentOfTakesPathsLongerThanPathMax) {
    TempDir tree;
    // Each level adds a slash and 200 letters, so 30 levels make 6030 characters. Declared after
    // tree, the chain is destroyed first and is gone before the tree is.
    LongChain chain(tree.path(), 30);
    ASSERT_EQ(chain.levels(), 30);
    FileOwner file;
    // The temporary string of TokenOf lives until the end of this statement, which is long enough
    // for the call.
    ASSERT_EQ(Os().createFileAt(chain.deepest(), TokenOf("tief.txt"), &file.handle), platform::OS_OK);
    ASSERT_EQ(file.Close(), platform::OS_OK);
    // The same file twice: once with slashes only, and once with a backslash before the last
    // element and another one at the end.
    for (const std::string& path : {tree.path() + chain.below() + "/tief.txt", tree.path() + chain.below() + "\\tief.txt\\"}) {
        ASSERT_GT(path.size(), 4096u);
        ParentOf opened(path);
        ASSERT_RESULT(platform::OS_OK, opened.result);
        EntryStatus deepest;
        EntryStatus reached;
        ASSERT_EQ(Os().directoryStatus(chain.deepest(), &deepest), platform::OS_OK);
        ASSERT_EQ(Os().directoryStatus(opened.directory.handle, &reached), platform::OS_OK);
        // The long path must end in the very directory that the chain reached step by step.
        EXPECT_EQ(reached.identity, deepest.identity);
        EXPECT_RESULT(platform::OS_OK, Os().statusAt(opened.directory.handle, opened.token(), &reached));
    }
    // Must come before the chain's destructor: with this file left, the deepest directory would
    // not be empty, and no level above it could be removed.
    EXPECT_EQ(Os().removeAt(chain.deepest(), TokenOf("tief.txt"), platform::REMOVE_ENTRY), platform::OS_OK);
}

// The read and write way of a copy, for descriptors the kernel copy does not
// serve (a pipe here), ends where the source ends.
TEST(TreeHandlesPosix, CopyFromAPipeGoesThroughTheBlock) {
    TempDir tree;
    ParentOf target(tree / "aus_der_leitung.bin");
    ASSERT_EQ(target.result, platform::OS_OK);
    std::string content;
    // The letters repeat every 26 bytes, which does not fit the block of 7, so a lost or repeated
    // block shows in the comparison.
    for (int i = 0; i < 3000; ++i) content.push_back(static_cast<char>('a' + i % 26));
    // The first round asks for just what the pipe holds, the second for one byte more, which must
    // give OS_GONE at the end of the source.
    for (const uint64_t asked : {uint64_t{3000}, uint64_t{3001}}) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        // Nobody reads yet, so the whole content has to fit into the pipe's buffer; a much larger
        // one would block here.
        ASSERT_EQ(write(ends[1], content.data(), content.size()), static_cast<ssize_t>(content.size()));
        // Without this the pipe never reports its end, and the round that asks for 3001 bytes
        // would wait for ever.
        close(ends[1]);
        FileOwner out;
        ASSERT_EQ(Os().createFileAt(target.directory.handle, target.token(), &out.handle), platform::OS_OK);
        // So small that the copy takes many rounds: 3000 bytes are 428 full blocks and a rest of
        // 4.
        char block[7];
        const int result = Os().copyFileData(ends[0], out.handle, asked, block, sizeof(block));
        close(ends[0]);
        EXPECT_RESULT(asked == content.size() ? platform::OS_OK : platform::OS_GONE, result) << asked;
        EXPECT_EQ(out.Close(), platform::OS_OK);
        // Holds in both rounds: what came before the early end has been written as well.
        EXPECT_EQ(Content(tree / "aus_der_leitung.bin"), content);
        // The second round creates the same name again and would otherwise get OS_EXISTS.
        ASSERT_EQ(Os().removeAt(target.directory.handle, target.token(), platform::REMOVE_ENTRY), platform::OS_OK);
    }
}

TEST(TreeHandlesPosix, CopyOntoAFullFileSystemSaysSo) {
    TempDir tree;
    // The file system gets 65536 bytes and the source has 1048576, sixteen times as much, so the
    // copy must run out of space.
    TmpfsMount mount(tree / "klein", 64 * 1024);
    if (!mount.mounted()) GTEST_SKIP() << mount.reason();
    tree.AddFile("gross.bin", 1 << 20);
    ParentOf source(tree / "gross.bin");
    EntryStatus status;
    ASSERT_EQ(Os().statusAt(source.directory.handle, source.token(), &status), platform::OS_OK);
    FileOwner in;
    ASSERT_EQ(Os().openFileAt(source.directory.handle, source.token(), &status, &in.handle), platform::OS_OK);
    ParentOf target(tree / "klein/kopie.bin");
    FileOwner out;
    ASSERT_EQ(Os().createFileAt(target.directory.handle, target.token(), &out.handle), platform::OS_OK);
    std::vector<char> block(4096);
    EXPECT_RESULT(platform::OS_NO_SPACE, Os().copyFileData(in.handle, out.handle, status.size, block.data(), block.size()));
    // The result is not checked, as the copy has already failed. The file is closed here because
    // an open file keeps a mount busy.
    out.Close();
    // The failed copy leaves its partial target behind, and removing it is up to the caller.
    EXPECT_EQ(Os().removeAt(target.directory.handle, target.token(), platform::REMOVE_ENTRY), platform::OS_OK);
}

}  // namespace
}  // namespace quorva::testing
