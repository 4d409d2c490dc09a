// What only Windows shows of the single-file operations: names in letters
// beyond A to Z, working directories the code page cannot spell, files held
// open by another handle, hidden and system files. Fixtures are made with
// wide calls through the \\?\ form, as a Windows program would name them.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "quorva/files/file_copy_verified.h"
#include "quorva/files/file_delete.h"
#include "quorva/files/file_move.h"
#include "quorva/files/file_tests.h"
#include "quorva/files/find_data.h"
#include "quorva/paths/path_names.h"
#include "quorva/platform/calendar.h"
#include "quorva/platform/system_calls.h"
#include "support/files_fixture.h"

namespace fs = std::filesystem;

namespace quorva::testing {
namespace {

// Text of the process code page to UTF-16 and back, as the library's texts
// reach Windows.
std::wstring Wide(const std::string& text) {
    const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], length);
    wide.resize(static_cast<size_t>(length - 1));
    return wide;
}

std::string Ansi(const std::wstring& wide) {
    char text[600] = {};
    const int length = platform::Os().wideToAnsi(reinterpret_cast<const uint16_t*>(wide.c_str()),
                                                 static_cast<int>(wide.size()), text, sizeof(text) - 1);
    return std::string(text, static_cast<size_t>(length));
}

// A handle another program might hold: the file open with the given access
// and sharing, closed when the scope ends.
class HeldOpen {
public:
    HeldOpen(const std::string& path, DWORD access, DWORD sharing)
        : handle_(CreateFileW(Wide(path).c_str(), access, sharing, nullptr, OPEN_EXISTING, 0, nullptr)) {
        EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << path;
    }
    ~HeldOpen() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;

private:
    HANDLE handle_;
};

class WindowsFilesTest : public FilesTest {
protected:
    // temp() joined with a wide name, in the \\?\ form.
    fs::path WidePath(const std::wstring& name) const {
        return fs::path(L"\\\\?\\" + Wide(temp_.Path()) + L"\\" + name);
    }
};

TEST_F(WindowsFilesTest, NamesCompareWithoutRegardToCaseInEveryLetter) {
    std::ofstream(WidePath(L"\u00E4pfel.txt")) << "apfel";
    fs::create_directory(WidePath(L"\u00FCber"));
    fs::create_directory(WidePath(L"stra\u00DFe"));
    struct Case {
        std::wstring name;
        bool file;
        bool directory;
    };
    const std::vector<Case> cases = {
        {L"\u00C4PFEL.TXT", true, false}, {L"\u00E4pfel.txt", true, false}, {L"\u00C4pfel.*", true, false},
        {L"?PFEL.TXT", true, false},      {L"APFEL.TXT", false, false},     {L"\u00DCBER", false, true},
        {L"\u00FCBER", false, true},      {L"\u00DC*", false, true},        {L"UBER", false, false},
        {L"STRA\u00DFE", false, true},
    };
    for (const Case& c : cases) {
        const std::string path = temp_.Path() + "\\" + Ansi(c.name);
        EXPECT_EQ(FileExists(path.c_str()), c.file) << path;
        EXPECT_EQ(FileExistsLong(path.c_str()), c.file) << path;
        EXPECT_EQ(DirectoryExists(path.c_str()), c.directory) << path;
    }
}

// A long-path operation steps into the path's directory and back: back into
// the very directory the caller stood in, also when the code page has no
// bytes for its name and a sibling answers to the best-fitting text.
TEST_F(WindowsFilesTest, TheWayBackIsTheDirectoryItself) {
    const fs::path unspellable = WidePath(L"b\u0101r");
    fs::create_directory(unspellable);
    fs::create_directory(WidePath(L"bar"));
    const std::string longPath = PathOfLength(300, "long");
    WriteBytes(longPath, "x");
    const fs::path before = fs::current_path();
    fs::current_path(unspellable);
    const fs::path inside = fs::current_path();
    EXPECT_TRUE(FileExistsLong(longPath.c_str()));
    EXPECT_EQ(fs::current_path(), inside) << "FileExistsLong";
    EXPECT_TRUE(DeleteFileForced((longPath + ".missing").c_str()));
    EXPECT_EQ(fs::current_path(), inside) << "DeleteFileForced";
    EXPECT_NE(GetFileAttributesLong(longPath.c_str()), platform::INVALID_ATTRIBUTES);
    EXPECT_EQ(fs::current_path(), inside) << "GetFileAttributesLong";
    EXPECT_EQ(MoveFileLong(longPath.c_str(), (longPath + ".moved").c_str()), 0);
    EXPECT_EQ(fs::current_path(), inside) << "MoveFileLong";
    fs::current_path(before);
}

TEST_F(WindowsFilesTest, ADeleteThatFailsLeavesTheAttributes) {
    const std::string path = Path("held.txt");
    WriteBytes(path, "held");
    const uint32_t attributes =
        platform::ATTRIBUTE_READONLY | platform::ATTRIBUTE_HIDDEN | platform::ATTRIBUTE_SYSTEM | 0x20;
    ASSERT_EQ(platform::Os().setAttributes(path.c_str(), attributes), platform::OS_OK);
    {
        // Open elsewhere without leave to delete.
        HeldOpen held(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
        EXPECT_FALSE(DeleteFileForced(path.c_str()));
        EXPECT_EQ(AttributesOf(path), attributes);
    }
    EXPECT_TRUE(DeleteFileForced(path.c_str()));
    EXPECT_FALSE(PathExists(path));
}

TEST_F(WindowsFilesTest, ADirectoryKeepsItselfAndItsAttributes) {
    temp_.AddDirectory("folder");
    const std::string path = Path("folder");
    const uint32_t asked = platform::ATTRIBUTE_DIRECTORY | platform::ATTRIBUTE_READONLY | platform::ATTRIBUTE_HIDDEN |
                           platform::ATTRIBUTE_SYSTEM;
    ASSERT_EQ(platform::Os().setAttributes(path.c_str(), asked), platform::OS_OK);
    // What the file system kept of them (wine keeps no read-only folder).
    const uint32_t attributes = AttributesOf(path);
    EXPECT_TRUE(DeleteFileForced(path.c_str())) << "no file of that name is found";
    EXPECT_EQ(AttributesOf(path), attributes);
    (void)platform::Os().setAttributes(path.c_str(), platform::ATTRIBUTE_DIRECTORY);
}

// Times are set with the right to write attributes alone: a read-only file
// and one another program writes take them.
TEST_F(WindowsFilesTest, TimesReachReadOnlyAndHeldFiles) {
    WriteBytes(Path("readonly.txt"), "r");
    SetReadOnlyBit(Path("readonly.txt"), true);
    WriteBytes(Path("written.txt"), "w");
    platform::FindRecord record = {};
    record.creationTime = platform::FileTimeFromUnixSeconds(1000000000);
    record.accessTime = platform::FileTimeFromUnixSeconds(1100000000);
    record.writeTime = platform::FileTimeFromUnixSeconds(1200000000);
    {
        HeldOpen writer(Path("written.txt"), GENERIC_WRITE, FILE_SHARE_READ);
        for (const char* name : {"readonly.txt", "written.txt"}) {
            EXPECT_EQ(ApplyFileTimes(Path(name).c_str(), &record), 0);
            platform::DirectoryEntry entry;
            ASSERT_TRUE(EntryOf(Path(name), &entry));
            EXPECT_EQ(entry.writeTime, 1200000000) << name;
            EXPECT_EQ(entry.accessTime, 1100000000) << name;
        }
    }
    SetReadOnlyBit(Path("readonly.txt"), false);
}

// Without attributes carried, an existing hidden or system destination is
// replaced and keeps what it is; a read-only one still refuses.
TEST_F(WindowsFilesTest, ACopyOntoHiddenAndSystemFiles) {
    WriteBytes(Path("source.txt"), "new content");
    const uint32_t hidden = platform::ATTRIBUTE_HIDDEN;
    const uint32_t system = platform::ATTRIBUTE_SYSTEM;
    for (uint32_t attributes : {hidden, system, hidden | system}) {
        WriteBytes(Path("copy.txt"), "old");
        ASSERT_EQ(platform::Os().setAttributes(Path("copy.txt").c_str(), attributes), platform::OS_OK);
        EXPECT_EQ(CopyFileVerified(Path("source.txt").c_str(), Path("copy.txt").c_str()), 0) << attributes;
        EXPECT_EQ(ReadBytes(Path("copy.txt")), "new content") << attributes;
        EXPECT_EQ(AttributesOf(Path("copy.txt")) & (hidden | system), attributes);
        (void)platform::Os().setAttributes(Path("copy.txt").c_str(), 0);
    }
    WriteBytes(Path("copy.txt"), "old");
    ASSERT_EQ(platform::Os().setAttributes(Path("copy.txt").c_str(), hidden | platform::ATTRIBUTE_READONLY),
              platform::OS_OK);
    if (std::FILE* probe = platform::Os().openStream(Path("copy.txt").c_str(), "ab")) {
        platform::Os().closeStream(probe);
        (void)platform::Os().setAttributes(Path("copy.txt").c_str(), 0);
        GTEST_SKIP() << "the read-only bit does not stop this user from writing";
    }
    EXPECT_EQ(CopyFileVerified(Path("source.txt").c_str(), Path("copy.txt").c_str()), 1);
    EXPECT_EQ(ReadBytes(Path("copy.txt")), "old");
    (void)platform::Os().setAttributes(Path("copy.txt").c_str(), 0);
}

}  // namespace
}  // namespace quorva::testing
