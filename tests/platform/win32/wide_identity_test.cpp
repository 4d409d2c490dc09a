// Identities of 128 bits, as ReFS gives them: two objects whose ids share
// the low half are still two, and an entry swapped for one of them is
// noticed. A file system with such ids is stood in for through the
// backend's table of native calls (the id query answers a low half common
// to all, the real index as the high half); one without the query falls
// back to the 64-bit index.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "quorva/platform/system_calls.h"
#include "quorva/platform/win32/native_calls.h"
#include "quorva/platform/win32/object_identity.h"
#include "support/wide_tree.h"

namespace quorva {
namespace {

using namespace platform;
using testing::WideTree;

constexpr int ID_INFO_CLASS = 18;
bool refuseIds = false;

BOOL WINAPI IdsLikeReFS(HANDLE handle, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID buffer, DWORD size) {
    if (static_cast<int>(kind) != ID_INFO_CLASS) {
        return win32::RealNativeCalls().getFileInformation(handle, kind, buffer, size);
    }
    if (refuseIds) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info)) return FALSE;
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::memset(bytes, 0, size);
    std::memcpy(bytes, &info.dwVolumeSerialNumber, sizeof(DWORD));
    bytes[8] = 42;  // the same low half for every object
    std::memcpy(bytes + 16, &info.nFileIndexLow, sizeof(DWORD));
    std::memcpy(bytes + 20, &info.nFileIndexHigh, sizeof(DWORD));
    return TRUE;
}

NameToken TokenOf(const std::wstring& name) {
    return NameToken{name.data(), static_cast<uint16_t>(name.size() * sizeof(wchar_t))};
}

class WideIdentity : public ::testing::Test {
protected:
    void SetUp() override {
        refuseIds = false;
        win32::ForgetIdentityAnswers();
        win32::Native().getFileInformation = IdsLikeReFS;
        ASSERT_TRUE(tree_.AddFile(L"a", 1));
        ASSERT_TRUE(tree_.AddFile(L"b", 2));
        ASSERT_EQ(Os().openDirectory(tree_.RootText().c_str(), &parent_), OS_OK);
    }
    void TearDown() override {
        Os().closeDirectory(parent_);
        win32::RestoreNativeCalls();
        win32::ForgetIdentityAnswers();
    }

    WideTree tree_;
    DirectoryHandle parent_ = NO_DIRECTORY;
};

TEST_F(WideIdentity, ObjectsThatShareTheLowHalfAreTwo) {
    EntryStatus a;
    EntryStatus b;
    ASSERT_EQ(Os().statusAt(parent_, TokenOf(L"a"), &a), OS_OK);
    ASSERT_EQ(Os().statusAt(parent_, TokenOf(L"b"), &b), OS_OK);
    EXPECT_EQ(a.identity, b.identity);
    EXPECT_FALSE(SameObject(a, b));
    EntryStatus again;
    ASSERT_EQ(Os().statusAt(parent_, TokenOf(L"a"), &again), OS_OK);
    EXPECT_TRUE(SameObject(a, again));

    // b stands where a was expected: not opened as if it were a.
    FileHandle opened;
    EXPECT_EQ(Os().openFileAt(parent_, TokenOf(L"b"), &a, &opened), OS_WRONG_KIND);
    ASSERT_EQ(Os().openFileAt(parent_, TokenOf(L"a"), &a, &opened), OS_OK);
    (void)Os().closeFile(opened);
}

TEST_F(WideIdentity, WithoutTheQueryTheIndexServes) {
    refuseIds = true;
    EntryStatus a;
    EntryStatus b;
    ASSERT_EQ(Os().statusAt(parent_, TokenOf(L"a"), &a), OS_OK);
    ASSERT_EQ(Os().statusAt(parent_, TokenOf(L"b"), &b), OS_OK);
    EXPECT_EQ(a.identityHigh, 0u);
    EXPECT_NE(a.identity, b.identity);
    EXPECT_FALSE(SameObject(a, b));
}

}  // namespace
}  // namespace quorva
