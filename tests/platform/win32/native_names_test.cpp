// Texts to wide paths and names back: no best fit, no cut that names another
// file, the long form chosen by the full path, the caller's own text parsed
// once with its Win32 meaning.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "quorva/platform/system_calls.h"
#include "quorva/platform/win32/handle_results.h"
#include "quorva/platform/win32/native_path.h"
#include "support/wide_tree.h"

namespace quorva {
namespace {

using testing::CodePageCarries;

using namespace platform;
using testing::WideTree;

TEST(NarrowNames, CarriedExactlyOrRenderedSoThatNoFileIsNamed) {
    struct Case {
        std::wstring name;
        bool carriedAnywhere;  // whatever the code page
        const char* renderedIfNot;  // the rendering when the code page lacks a character
    };
    const Case cases[] = {
        {L"plain.txt", true, nullptr},
        {L"b\u0101r.txt", false, "b?r.txt"},  // never the best fit "bar.txt"
        {L"\u65e5\u672c.txt", false, "??.txt"},
        {L"\U0001F600.txt", false, "?.txt"},  // one character, one '?'
        {std::wstring(L"a") + wchar_t(0xD800) + L"b", false, "a?b"},  // a lone surrogate
    };
    for (const Case& item : cases) {
        char out[ENTRY_NAME_LENGTH + 1];
        const bool carried = win32::NarrowCounted(item.name.data(), item.name.size(), out, sizeof(out));
        const bool lone = item.name.find(wchar_t(0xD800)) != std::wstring::npos;
        const bool expected = item.carriedAnywhere || (!lone && CodePageCarries(item.name));
        EXPECT_EQ(carried, expected) << out;
        if (!carried) {
            EXPECT_STREQ(out, item.renderedIfNot);
        }
    }
}

TEST(NarrowNames, ATextTooLongForItsFieldIsCutWithAMark) {
    const std::wstring name(300, L'x');
    char out[ENTRY_NAME_LENGTH + 1];
    EXPECT_FALSE(win32::NarrowCounted(name.data(), name.size(), out, sizeof(out)));
    const std::string text = out;
    EXPECT_LE(text.size(), size_t{ENTRY_NAME_LENGTH});
    EXPECT_EQ(text.back(), '?');
    // What just fits is carried whole.
    EXPECT_TRUE(win32::NarrowCounted(name.data(), ENTRY_NAME_LENGTH, out, sizeof(out)));
    EXPECT_EQ(std::string(out), std::string(ENTRY_NAME_LENGTH, 'x'));
}

TEST(NarrowNames, SearchEntriesFlagANameTheCodePageLacks) {
    WideTree tree;
    ASSERT_TRUE(tree.AddFile(L"b\u0101r.txt", 1));
    DirectoryEntry entry;
    const SearchHandle search = Os().findFirst((tree.RootText() + "\\*.txt").c_str(), &entry);
    ASSERT_NE(search, NO_SEARCH);
    (void)Os().findClose(search);
    EXPECT_EQ((entry.attributes & ATTRIBUTE_NAME_UNCARRIED) == 0, CodePageCarries(L"b\u0101r.txt")) << entry.name;
    EXPECT_STRNE(entry.name, "bar.txt");
}

// Restores the working directory when a test ends.
class WorkingDirectoryKept {
public:
    WorkingDirectoryKept() {
        wchar_t buffer[MAX_PATH + 1];
        saved_.assign(buffer, GetCurrentDirectoryW(MAX_PATH + 1, buffer));
    }
    ~WorkingDirectoryKept() { SetCurrentDirectoryW(saved_.c_str()); }

private:
    std::wstring saved_;
};

TEST(WidePaths, PrefixedTextsPassAndTheFullPathChoosesTheLongForm) {
    EXPECT_EQ(win32::WidePath("\\\\.\\T:\\x"), L"\\\\.\\T:\\x");
    EXPECT_EQ(win32::WidePath("\\\\?\\C:\\a\\..\\b"), L"\\\\?\\C:\\a\\..\\b");
    EXPECT_EQ(win32::WidePath("a/b"), L"a\\b");

    WideTree tree;
    const std::wstring deep(120, L'd');
    ASSERT_TRUE(tree.AddDirectory(deep));
    WorkingDirectoryKept kept;
    ASSERT_TRUE(SetCurrentDirectoryW((tree / deep).c_str()));
    const std::string relative = "rel\\" + std::string(130, 'r');  // short text, long full path
    const std::wstring wide = win32::WidePath(relative.c_str());
    EXPECT_EQ(wide.rfind(L"\\\\?\\", 0), 0u);
    EXPECT_EQ(wide.substr(wide.size() - 134), std::wstring(L"rel\\") + std::wstring(130, L'r'));
}

std::wstring Last(const NameTokenBuffer& token) {
    return std::wstring(reinterpret_cast<const wchar_t*>(token.data), token.bytes / sizeof(wchar_t));
}

TEST(OpenParentOf, TheCallersTextKeepsItsWin32Meaning) {
    WideTree tree;
    ASSERT_TRUE(tree.AddFile(L"foo", 3));
    ASSERT_TRUE(tree.AddFile(L"foo.", 4));
    ASSERT_TRUE(tree.AddDirectory(L"sub"));
    struct Case {
        std::string path;
        int result;
        std::wstring last;
    };
    const std::string root = tree.RootText();
    const Case cases[] = {
        {root + "\\foo.", OS_OK, L"foo"},  // Win32 drops the trailing dot
        {root + "/sub/", OS_OK, L"sub"},  // a trailing separator names the directory
        {"\\\\?\\" + root + "\\foo.", OS_OK, L"foo."},  // the \\?\ form is taken literally
        {root + "\\missing\\x", OS_GONE, L""},
        {"", OS_WRONG_KIND, L""},
        {"C:", OS_WRONG_KIND, L""},
        {"C:\\", OS_WRONG_KIND, L""},
        {"\\\\server\\share\\", OS_WRONG_KIND, L""},
        {"NUL", OS_WRONG_KIND, L""},
        {root + "\\NUL", OS_WRONG_KIND, L""},  // the device, no entry
    };
    for (const Case& item : cases) {
        DirectoryHandle parent;
        NameTokenBuffer last;
        EXPECT_EQ(Os().openParentOf(item.path.c_str(), &parent, &last), item.result) << item.path;
        if (item.result != OS_OK) {
            EXPECT_EQ(parent, NO_DIRECTORY);
            continue;
        }
        EXPECT_EQ(Last(last), item.last) << item.path;
        EntryStatus status;
        EXPECT_EQ(Os().statusAt(parent, last.Token(), &status), OS_OK) << item.path;
        Os().closeDirectory(parent);
    }
}

// Junctions and symbolic links cannot be made under wine: what a reparse
// point is counts as the table says, and the handle operations decide on it
// alone (a link is never entered, opened as a file or removed as a
// directory).
TEST(ReparseKinds, NameSurrogatesAreLinksAndOtherReparsePointsAreNot) {
    struct Case {
        DWORD attributes;
        DWORD tag;
        uint8_t kind;
        uint8_t flags;
    };
    const DWORD directory = FILE_ATTRIBUTE_DIRECTORY;
    const DWORD reparse = FILE_ATTRIBUTE_REPARSE_POINT;
    const Case cases[] = {
        {directory, 0, LISTED_DIRECTORY, 0},
        {0, 0, LISTED_FILE, 0},
        {directory | reparse, 0xA0000003, LISTED_DIRECTORY_LINK, LISTED_LINK},  // junction
        {directory | reparse, 0xA000000C, LISTED_DIRECTORY_LINK, LISTED_LINK},  // symbolic link
        {directory | reparse, 0, LISTED_DIRECTORY_LINK, LISTED_LINK},  // no tag: taken as a link
        {directory | reparse, 0x9000001A, LISTED_DIRECTORY, 0},  // cloud placeholder
        {reparse, 0xA000000C, LISTED_FILE, LISTED_LINK},  // file symbolic link
        {reparse, 0x80000013, LISTED_FILE, 0},  // deduplicated file
        {reparse, 0x80000023, LISTED_FILE, LISTED_SPECIAL},  // socket
    };
    for (const Case& item : cases) {
        uint8_t kind = 99;
        uint8_t flags = 99;
        win32::Classify(item.attributes, item.tag, &kind, &flags);
        EXPECT_EQ(kind, item.kind) << std::hex << item.attributes << " " << item.tag;
        EXPECT_EQ(flags, item.flags) << std::hex << item.attributes << " " << item.tag;
    }
}

}  // namespace
}  // namespace quorva
