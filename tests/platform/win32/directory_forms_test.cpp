// Directory reads on file systems that lack a form of entries: each way the
// system says so (a refused class) leads to the next form, the whole
// listing comes out the same, and a volume that refused a form is not asked
// for it again. The refusals are stood in for through the backend's table
// of native calls; the forms that are asked go to the system under test.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "quorva/platform/system_calls.h"
#include "quorva/platform/win32/directory_fetch.h"
#include "quorva/platform/win32/native_calls.h"
#include "support/wide_tree.h"

namespace quorva {
namespace {

using namespace platform;
using testing::WideTree;

constexpr int EXTENDED_ID = 19;
constexpr int BOTH_ID = 10;
constexpr int FULL_ID = 38;  // through ntdll
constexpr int FULL = 14;

// What the stand-in refuses, with which code, and what it was asked.
struct Refusals {
    std::set<int> refused;
    DWORD code = ERROR_INVALID_PARAMETER;
    std::vector<int> asked;
};
Refusals* refusals = nullptr;

bool Refuses(int kind) {
    refusals->asked.push_back(kind);
    return refusals->refused.count(kind) != 0;
}

BOOL WINAPI GetInformation(HANDLE handle, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID buffer, DWORD size) {
    if (Refuses(static_cast<int>(kind))) {
        SetLastError(refusals->code);
        return FALSE;
    }
    return win32::RealNativeCalls().getFileInformation(handle, kind, buffer, size);
}

// The status a file system answers for each of the codes.
NTSTATUS StatusFor(DWORD code) {
    switch (code) {
    case ERROR_NOT_SUPPORTED: return static_cast<NTSTATUS>(0xC00000BB);
    case ERROR_INVALID_LEVEL: return static_cast<NTSTATUS>(0xC0000148);
    case ERROR_INVALID_FUNCTION: return static_cast<NTSTATUS>(0xC0000010);  // invalid device request
    default: return static_cast<NTSTATUS>(0xC0000003);  // invalid information class
    }
}

NTSTATUS NTAPI QueryDirectory(HANDLE handle, HANDLE event, PVOID routine, PVOID context, PIO_STATUS_BLOCK io,
                              PVOID buffer, ULONG size, FILE_INFORMATION_CLASS kind, BOOLEAN single,
                              PUNICODE_STRING name, BOOLEAN restart) {
    if (Refuses(static_cast<int>(kind))) return StatusFor(refusals->code);
    return win32::RealNativeCalls().queryDirectoryFile(handle, event, routine, context, io, buffer, size, kind, single,
                                                       name, restart);
}

class DirectoryForms : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ForgetFetchForms();
        refusals = &refusals_;
        win32::Native().getFileInformation = GetInformation;
        win32::Native().queryDirectoryFile = QueryDirectory;
        // Names long and short, a directory and sizes, so that each form's
        // layout is read right: a name at a wrong offset or a size from the
        // wrong field shows.
        ASSERT_TRUE(tree_.AddFile(L"a.txt", 3));
        ASSERT_TRUE(tree_.AddFile(L"b\u0101r " + std::wstring(150, L'n'), 70000));
        ASSERT_TRUE(tree_.AddFile(L"leer", 0));
        ASSERT_TRUE(tree_.AddDirectory(L"unter"));
        ASSERT_TRUE(tree_.AddFile(L"unter\\x.dat", 5));
    }
    void TearDown() override {
        win32::RestoreNativeCalls();
        win32::ForgetFetchForms();
        refusals = nullptr;
    }

    // Name → size (-1 for a directory) of everything in a directory, read
    // through the batch reads; false when the read failed.
    bool Read(const std::string& path, std::map<std::wstring, long long>* entries) {
        entries->clear();
        DirectoryHandle directory;
        if (Os().openDirectory(path.c_str(), &directory) != OS_OK) return false;
        alignas(8) unsigned char buffer[DIRECTORY_BATCH_MINIMUM];
        DirectoryBatch batch{buffer, sizeof(buffer), 0, 0, false};
        OsResult result;
        while ((result = Os().readDirectoryBatch(directory, &batch)).Ok() && batch.count > 0) {
            const auto* entry = static_cast<const ListedEntry*>(batch.buffer);
            for (size_t i = 0; i < batch.count; ++i, entry = NextListed(entry)) {
                const NameToken token = ListedToken(entry);
                const std::wstring name(static_cast<const wchar_t*>(token.data), token.bytes / sizeof(wchar_t));
                (*entries)[name] = entry->kind == LISTED_DIRECTORY ? -1 : static_cast<long long>(entry->size);
            }
        }
        Os().closeDirectory(directory);
        return result.Ok();
    }

    const std::map<std::wstring, long long> expected_ = {
        {L"a.txt", 3}, {L"b\u0101r " + std::wstring(150, L'n'), 70000}, {L"leer", 0}, {L"unter", -1}};

    WideTree tree_;
    Refusals refusals_;
};

TEST_F(DirectoryForms, EachRefusalLeadsToTheNextFormAndTheSameListing) {
    const DWORD codes[] = {ERROR_INVALID_PARAMETER, ERROR_NOT_SUPPORTED, ERROR_INVALID_LEVEL, ERROR_INVALID_FUNCTION};
    const std::set<int> refusedSets[] = {
        {},
        {EXTENDED_ID},
        {EXTENDED_ID, BOTH_ID},
        {EXTENDED_ID, BOTH_ID, FULL_ID},
    };
    for (DWORD code : codes) {
        for (const std::set<int>& refused : refusedSets) {
            win32::ForgetFetchForms();
            refusals_.refused = refused;
            refusals_.code = code;
            refusals_.asked.clear();
            std::map<std::wstring, long long> entries;
            ASSERT_TRUE(Read(tree_.RootText(), &entries)) << code << " " << refused.size();
            EXPECT_EQ(entries, expected_) << code << " " << refused.size();
            // The forms were asked best first, and each one refused only once.
            ASSERT_FALSE(refusals_.asked.empty());
            const int order[] = {EXTENDED_ID, BOTH_ID, FULL_ID, FULL};
            for (size_t i = 0; i <= refused.size() && i < refusals_.asked.size(); ++i) {
                EXPECT_EQ(refusals_.asked[i], order[i]) << code << " " << refused.size();
            }
        }
    }
}

TEST_F(DirectoryForms, AVolumeThatRefusedAFormIsNotAskedForItAgain) {
    refusals_.refused = {EXTENDED_ID, BOTH_ID};
    refusals_.code = ERROR_NOT_SUPPORTED;
    std::map<std::wstring, long long> entries;
    ASSERT_TRUE(Read(tree_.RootText(), &entries));
    refusals_.asked.clear();
    ASSERT_TRUE(Read(tree_.RootText() + "\\unter", &entries));
    EXPECT_EQ(entries, (std::map<std::wstring, long long>{{L"x.dat", 5}}));
    for (int asked : refusals_.asked) {
        EXPECT_NE(asked, EXTENDED_ID);
        EXPECT_NE(asked, BOTH_ID);
    }
}

TEST_F(DirectoryForms, AFileSystemWithoutAnyFormIsUnreadableNotEmpty) {
    refusals_.refused = {EXTENDED_ID, BOTH_ID, FULL_ID, FULL};
    std::map<std::wstring, long long> entries;
    EXPECT_FALSE(Read(tree_.RootText(), &entries)) << "a listing nobody could read is no empty directory";
}

TEST_F(DirectoryForms, AFailedReadIsNoRefusal) {
    // A read that fails for another reason does not count as a form the
    // volume lacks: nothing further is asked.
    refusals_.refused = {EXTENDED_ID};
    refusals_.code = ERROR_ACCESS_DENIED;
    std::map<std::wstring, long long> entries;
    EXPECT_FALSE(Read(tree_.RootText(), &entries));
    EXPECT_EQ(refusals_.asked, std::vector<int>{EXTENDED_ID});
}

}  // namespace
}  // namespace quorva
