// Names in every script, and names the Win32 path rules would change, from
// the directory read to the open, status and remove by handle.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "quorva/platform/system_calls.h"
#include "support/wide_tree.h"

namespace quorva {
namespace {

using testing::CodePageCarries;

using namespace platform;
using testing::WideTree;

// The size is both the length the file is created with and its label in failure messages, where
// the wide name itself is not printed.
struct NameCase {
    const wchar_t* name;
    uint64_t size;
};

// Sizes differ, so a name that opened another entry shows.
const NameCase NAMES[] = {
    {L"\u0141\u00f3d\u017a.txt", 11},  // Łódź
    {L"\u0395\u03bb\u03bb\u03ac\u03b4\u03b1", 12},  // Ελλάδα
    {L"\u65e5\u672c\u8a9e.txt", 13},  // 日本語
    {L"\U0001F600.txt", 14},  // an emoji: a surrogate pair
    {L"b\u0101r.txt", 15},  // bār.txt beside
    {L"bar.txt", 16},
    {L"foo.", 17},
    {L"sp ", 18},
    {L"foo", 19},
    {L"aux.txt", 20},
    {L"con", 21},
    {L"nul.txt", 22},
    {L"com1.log", 23},
};

// A token counts bytes, not characters, so the length is divided by the size of wchar_t: "foo" is
// 6 bytes and gives 3 units.
std::wstring TokenText(NameToken token) {
    return std::wstring(static_cast<const wchar_t*>(token.data), token.bytes / sizeof(wchar_t));
}

// The token points into the string's own storage, so the string must outlive it. A temporary made
// from a literal lasts until the end of the full expression, which covers the call it is passed
// to. The 16-bit byte count limits a name to 32767 units.
NameToken TokenOf(const std::wstring& name) {
    return NameToken{name.data(), static_cast<uint16_t>(name.size() * sizeof(wchar_t))};
}

// A copy of what one entry said, because the batch buffer behind the entry is filled again by the
// next read.
struct Listed {
    uint8_t kind;
    uint8_t flags;
    uint64_t size;
    std::string text;
};

// Gathers a directory into a map keyed by the exact wide name, so "foo" and "foo." stay apart. A
// failed open gives an empty map, and a failed read ends the loop with what was gathered until
// then.
std::map<std::wstring, Listed> ReadAll(const std::string& directory) {
    std::map<std::wstring, Listed> listed;
    DirectoryHandle handle;
    if (Os().openDirectory(directory.c_str(), &handle) != OS_OK) return listed;
    // Entries are read in place as ListedEntry, hence the alignment. Being static, the one buffer
    // is shared by all calls, so a call must finish before another starts.
    alignas(8) static unsigned char buffer[DIRECTORY_BATCH_MINIMUM];
    DirectoryBatch batch{buffer, sizeof(buffer), 0, 0, false};
    // A successful read with a count of 0 marks the end of the directory; the same batch is passed
    // to each read.
    while (Os().readDirectoryBatch(handle, &batch).Ok() && batch.count > 0) {
        const auto* entry = static_cast<const ListedEntry*>(batch.buffer);
        for (size_t i = 0; i < batch.count; ++i, entry = NextListed(entry)) {
            // The token's bytes are read as wchar_t, which needs an even offset.
            EXPECT_EQ(entry->tokenOffset % 2, 0);
            listed[TokenText(ListedToken(entry))] = Listed{entry->kind, entry->flags, entry->size, ListedName(entry)};
        }
    }
    Os().closeDirectory(handle);
    return listed;
}

class EntryNames : public ::testing::Test {
protected:
    // The root is opened only after the files exist. The tests pass root_ with a bare name token,
    // so no full path is parsed for these names.
    void SetUp() override {
        for (const NameCase& item : NAMES) ASSERT_TRUE(tree_.AddFile(item.name, item.size)) << item.size;
        ASSERT_EQ(Os().openDirectory(tree_.RootText().c_str(), &root_), OS_OK);
    }
    // This runs even when an assertion in SetUp failed, and root_ may then still be NO_DIRECTORY.
    void TearDown() override {
        if (root_ != NO_DIRECTORY) Os().closeDirectory(root_);
    }

    WideTree tree_;
    DirectoryHandle root_ = NO_DIRECTORY;
};

TEST_F(EntryNames, EachIsListedWithItsTokenAndFlaggedWhenTheCodePageLacksIt) {
    const auto listed = ReadAll(tree_.RootText());
    // Two names that came out as the same wide text would share one key and make the map smaller
    // than the table.
    ASSERT_EQ(listed.size(), std::size(NAMES));
    for (const NameCase& item : NAMES) {
        const auto found = listed.find(item.name);
        ASSERT_NE(found, listed.end()) << "size " << item.size;
        EXPECT_EQ(found->second.size, item.size);
        const bool carried = CodePageCarries(item.name);
        // The expectation follows the code page of the machine: the flag must be clear exactly
        // when CodePageCarries says the name fits.
        EXPECT_EQ((found->second.flags & LISTED_NAME_UNCARRIED) == 0, carried) << found->second.text;
        // A rendering names no file: '?' is no character of a name.
        if (!carried) {
            EXPECT_NE(found->second.text.find('?'), std::string::npos) << found->second.text;
        }
    }
    // bār.txt and bar.txt are two names and two texts.
    EXPECT_NE(listed.at(L"b\u0101r.txt").text, listed.at(L"bar.txt").text);
}

// Names are removed as the loop goes, and "foo." comes before "foo". Were the trailing dot dropped
// on removal, "foo" would go instead, and both the Exists check here and the later status of "foo"
// would show it.
TEST_F(EntryNames, EachIsOpenedStatusedAndRemovedByItsToken) {
    for (const NameCase& item : NAMES) {
        const std::wstring name = item.name;
        SCOPED_TRACE("size " + std::to_string(item.size));
        EntryStatus status;
        ASSERT_EQ(Os().statusAt(root_, TokenOf(name), &status), OS_OK);
        EXPECT_EQ(status.kind, LISTED_FILE);
        EXPECT_EQ(status.size, item.size);

        FileHandle file;
        // The status just read is handed in as the object expected under the name.
        ASSERT_EQ(Os().openFileAt(root_, TokenOf(name), &status, &file), OS_OK);
        char data[64];
        DWORD read = 0;
        // The largest file has 23 bytes, so one read into 64 takes in the whole file and the count
        // equals its size.
        EXPECT_TRUE(ReadFile(reinterpret_cast<HANDLE>(file), data, sizeof(data), &read, nullptr));
        EXPECT_EQ(read, item.size);
        EXPECT_EQ(Os().closeFile(file), OS_OK);

        EXPECT_EQ(Os().removeAt(root_, TokenOf(name), REMOVE_ENTRY), OS_OK);
        EXPECT_FALSE(tree_.Exists(name));
        EXPECT_EQ(Os().statusAt(root_, TokenOf(name), &status), OS_GONE);
    }
    EXPECT_TRUE(ReadAll(tree_.RootText()).empty());
}

TEST_F(EntryNames, DirectoriesOfSuchNamesAreMadeEnteredAndRemoved) {
    // A trailing dot, a device name and a trailing space: forms that Win32 path parsing would
    // alter or redirect.
    for (const wchar_t* raw : {L"d\u65e5.", L"aux", L"d sp "}) {
        const std::wstring name = raw;
        ASSERT_EQ(Os().makeDirectoryAt(root_, TokenOf(name)), OS_OK);
        EXPECT_EQ(Os().makeDirectoryAt(root_, TokenOf(name)), OS_EXISTS);
        DirectoryHandle child;
        ASSERT_EQ(Os().openChildDirectory(root_, TokenOf(name), &child), OS_OK);
        const std::wstring inner = L"inner\u0142.txt";
        FileHandle created;
        ASSERT_EQ(Os().createFileAt(child, TokenOf(inner), &created), OS_OK);
        EXPECT_EQ(Os().closeFile(created), OS_OK);
        EXPECT_EQ(Os().createFileAt(child, TokenOf(inner), &created), OS_EXISTS);
        // The order matters here: the directory still holds the inner file, so its removal is
        // refused. Each removal mode also refuses the other kind of entry and leaves it in place
        // for the call that fits.
        EXPECT_EQ(Os().removeAt(root_, TokenOf(name), REMOVE_DIRECTORY), OS_NOT_EMPTY);
        EXPECT_EQ(Os().removeAt(child, TokenOf(inner), REMOVE_DIRECTORY), OS_WRONG_KIND);
        EXPECT_EQ(Os().removeAt(child, TokenOf(inner), REMOVE_ENTRY), OS_OK);
        // The child handle is closed before its directory is removed, since an open handle can
        // keep a removed directory's name in place on Windows.
        Os().closeDirectory(child);
        EXPECT_EQ(Os().removeAt(root_, TokenOf(name), REMOVE_ENTRY), OS_WRONG_KIND);
        EXPECT_EQ(Os().removeAt(root_, TokenOf(name), REMOVE_DIRECTORY), OS_OK);
        EXPECT_FALSE(tree_.Exists(name));
    }
}

TEST_F(EntryNames, AFileIsNoDirectoryAndAMissingNameIsGone) {
    DirectoryHandle child;
    EXPECT_EQ(Os().openChildDirectory(root_, TokenOf(L"foo"), &child), OS_WRONG_KIND);
    // child has no initial value, so the failed open itself must have set it to NO_DIRECTORY.
    EXPECT_EQ(child, NO_DIRECTORY);
    EXPECT_EQ(Os().openChildDirectory(root_, TokenOf(L"missing"), &child), OS_GONE);
    // Tokens are names, never paths: no separator, stream or parent in them.
    for (const wchar_t* notAName : {L"..", L".", L"x\\foo", L"foo:stream", L""}) {
        EntryStatus status;
        // "." and ".." would exist for a call that takes paths, so OS_GONE shows that the token is
        // not resolved as one.
        EXPECT_EQ(Os().statusAt(root_, TokenOf(notAName), &status), OS_GONE) << std::wcslen(notAName) << " units";
    }
}

TEST_F(EntryNames, AnotherObjectUnderTheNameIsNotOpened) {
    EntryStatus foo;
    EntryStatus bar;
    ASSERT_EQ(Os().statusAt(root_, TokenOf(L"foo"), &foo), OS_OK);
    ASSERT_EQ(Os().statusAt(root_, TokenOf(L"bar.txt"), &bar), OS_OK);
    EXPECT_NE(foo.identity, bar.identity);
    FileHandle file;
    // The name is foo's but the expected status is bar.txt's. The identities differ, so the open
    // is refused although the file exists, and file is set to NO_FILE.
    EXPECT_EQ(Os().openFileAt(root_, TokenOf(L"foo"), &bar, &file), OS_WRONG_KIND);
    EXPECT_EQ(file, NO_FILE);
}

TEST_F(EntryNames, CopyTimesAttributesAndRenameByHandle) {
    EntryStatus source;
    ASSERT_EQ(Os().statusAt(root_, TokenOf(L"\u65e5\u672c\u8a9e.txt"), &source), OS_OK);
    FileHandle from;
    FileHandle to;
    ASSERT_EQ(Os().openFileAt(root_, TokenOf(L"\u65e5\u672c\u8a9e.txt"), &source, &from), OS_OK);
    ASSERT_EQ(Os().createFileAt(root_, TokenOf(L"copy\u00e9"), &to), OS_OK);
    // The source has 13 bytes, so a block of 4 takes rounds of 4, 4, 4 and 1.
    char block[4];  // smaller than the file: the copy goes round
    EXPECT_EQ(Os().copyFileData(from, to, source.size, block, sizeof(block)), OS_OK);
    EXPECT_EQ(Os().copyFileData(from, to, 1, block, sizeof(block)), OS_GONE);  // the source has ended
    const FileTime written{0x12345600u, 0x01D00000u};
    // The time is set after the last write, because a later write could move it again. The null
    // arguments are the times not given.
    EXPECT_EQ(Os().setFileTimesAt(to, nullptr, nullptr, &written), OS_OK);
    // ATTRIBUTE_NAME_UNCARRIED is passed along with the hidden attribute, and the call must still
    // succeed.
    EXPECT_EQ(Os().setFileAttributesAt(to, ATTRIBUTE_HIDDEN | ATTRIBUTE_NAME_UNCARRIED), OS_OK);
    EXPECT_EQ(Os().closeFile(from), OS_OK);
    EXPECT_EQ(Os().closeFile(to), OS_OK);

    EntryStatus copy;
    ASSERT_EQ(Os().statusAt(root_, TokenOf(L"copy\u00e9"), &copy), OS_OK);
    EXPECT_EQ(copy.size, source.size);
    EXPECT_EQ(copy.writeTime.lowDateTime, written.lowDateTime);
    EXPECT_EQ(copy.writeTime.highDateTime, written.highDateTime);
    // The mask covers two attributes, so this checks that hidden is set and also that read-only is
    // not.
    EXPECT_EQ(copy.attributes & (ATTRIBUTE_HIDDEN | ATTRIBUTE_READONLY), ATTRIBUTE_HIDDEN);

    // Onto a file: replaced; onto a directory: never.
    EXPECT_EQ(Os().renameAt(root_, TokenOf(L"copy\u00e9"), root_, TokenOf(L"foo.")), OS_OK);
    EXPECT_FALSE(tree_.Exists(L"copy\u00e9"));
    EntryStatus moved;
    ASSERT_EQ(Os().statusAt(root_, TokenOf(L"foo."), &moved), OS_OK);
    // The identity moves with the file, so this tells the renamed copy from the "foo." that was
    // there before.
    EXPECT_EQ(moved.identity, copy.identity);
    ASSERT_TRUE(tree_.AddDirectory(L"taken"));
    EXPECT_EQ(Os().renameAt(root_, TokenOf(L"foo."), root_, TokenOf(L"taken")), OS_WRONG_KIND);
    EXPECT_TRUE(tree_.Exists(L"foo."));
}

}  // namespace
}  // namespace quorva
