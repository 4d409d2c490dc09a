// Removes by handle on systems with and without FileDispositionInfoEx. Wine
// has none, so the removes here run the fallback for real; the system with
// it, a refused delete and a directory whose entries are still on their way
// out are stood in for through the backend's table of native calls.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorva/platform/system_calls.h"
#include "quorva/platform/win32/native_calls.h"
#include "quorva/platform/win32/volume_dispositions.h"
#include "support/scoped_system_calls.h"
#include "support/wide_tree.h"

namespace quorva {
namespace {

using namespace platform;
using testing::WideTree;

// The token borrows the string's buffer and counts bytes, not characters: with two-byte wchar_t,
// L"plain" gives 10. The string must outlive the token's use; a temporary passed inside the
// removeAt call lives until that call has returned.
NameToken TokenOf(const std::wstring& name) {
    return NameToken{name.data(), static_cast<uint16_t>(name.size() * sizeof(wchar_t))};
}

// What the stand-in saw and how it answers.
struct Answers {
    bool hasDispositionEx = false;  // else: ERROR_INVALID_PARAMETER, as a system without it
    int dispositionFailures = 0;  // plain dispositions refused before one goes through
    // The error set with each refusal counted in dispositionFailures; without such a refusal it
    // has no effect.
    DWORD failure = ERROR_ACCESS_DENIED;
    // Counts extended calls whether answered or refused, while exFlags grows only when one is
    // carried out.
    int exCalls = 0;
    std::vector<DWORD> exFlags;
    int basicCalls = 0;
    int plainCalls = 0;
};
// StandIn goes into the table as a plain function and can capture nothing, so it finds the running
// test's Answers here. Set in SetUp, null between tests.
Answers* answers = nullptr;

// Splits on the kind of call: the extended disposition is answered here, a plain one may be
// refused first, and everything else goes to the system unchanged.
BOOL WINAPI StandIn(HANDLE handle, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID info, DWORD size) {
    if (kind == win32::DISPOSITION_INFO_EX_CLASS) {
        ++answers->exCalls;
        if (!answers->hasDispositionEx) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        const DWORD flags = *static_cast<const DWORD*>(info);
        answers->exFlags.push_back(flags);
        // Carried out as the plain delete, the read-only attribute lifted
        // here as the system would ignore it.
        FILE_BASIC_INFO basic = {};
        // Replaces the whole attribute set. Zero would not do, since the system takes it as "leave
        // unchanged"; for the same reason the zeroed times in the structure keep the file's times.
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        if ((flags & win32::DISPOSITION_IGNORE_READ_ONLY) != 0) {
            // Calls the system directly, not through the table, so that basicCalls stays a count
            // of the backend's own attribute changes.
            SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof(basic));
        }
        FILE_DISPOSITION_INFO plain = {TRUE};
        return SetFileInformationByHandle(handle, FileDispositionInfo, &plain, sizeof(plain));
    }
    if (kind == FileBasicInfo) ++answers->basicCalls;
    if (kind == FileDispositionInfo) {
        ++answers->plainCalls;
        // Each refusal uses up one: with 2, the first two calls fail with the chosen error and the
        // third reaches the system.
        if (answers->dispositionFailures > 0) {
            --answers->dispositionFailures;
            SetLastError(answers->failure);
            return FALSE;
        }
    }
    return SetFileInformationByHandle(handle, kind, info, size);
}

int sleeps = 0;
uint32_t sleptMilliseconds = 0;
// Returns at once, so a test of the bounded wait takes no real time, and adds up what would have
// been slept.
void CountSleep(uint32_t milliseconds) {
    ++sleeps;
    sleptMilliseconds += milliseconds;
}

class RemoveDisposition : public ::testing::Test {
protected:
    void SetUp() override {
        answers = &answers_;
        // Whether a volume has the extended call is remembered between removes. Without this, an
        // answer learnt in one test would decide which calls the next one sees; TearDown forgets
        // again for the tests that follow.
        win32::ForgetDispositionAnswers();
        win32::Native().setFileInformation = StandIn;
        calls_->sleep = CountSleep;
        sleeps = 0;
        sleptMilliseconds = 0;
        ASSERT_EQ(Os().openDirectory(tree_.RootText().c_str(), &root_), OS_OK);
    }
    void TearDown() override {
        // TearDown also runs when an assertion in SetUp failed, and then there may be no handle to
        // close.
        if (root_ != NO_DIRECTORY) Os().closeDirectory(root_);
        // Must come before answers is cleared, because StandIn follows that pointer on each call
        // it counts.
        win32::RestoreNativeCalls();
        win32::ForgetDispositionAnswers();
        answers = nullptr;
    }
    DWORD Attributes(const std::wstring& name) const { return GetFileAttributesW((tree_ / name).c_str()); }

    Answers answers_;
    testing::ScopedSystemCalls calls_;
    WideTree tree_;
    DirectoryHandle root_ = NO_DIRECTORY;
};

TEST_F(RemoveDisposition, WithTheExtendedCallTheReadOnlyAttributeIsIgnoredNotChanged) {
    answers_.hasDispositionEx = true;
    ASSERT_TRUE(tree_.AddFile(L"ro\u00df", 5, FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(tree_.AddFile(L"plain", 5));
    // Without REMOVE_FORCED the ignore-read-only flag must be missing; the forced remove below
    // adds it. The order of the two gives exFlags[0] and exFlags[1].
    EXPECT_EQ(Os().removeAt(root_, TokenOf(L"plain"), REMOVE_ENTRY), OS_OK);
    EXPECT_EQ(Os().removeAt(root_, TokenOf(L"ro\u00df"), REMOVE_ENTRY | REMOVE_FORCED), OS_OK);
    ASSERT_EQ(answers_.exFlags.size(), 2u);
    EXPECT_EQ(answers_.exFlags[0], win32::DISPOSITION_DELETE | win32::DISPOSITION_POSIX_SEMANTICS);
    EXPECT_EQ(answers_.exFlags[1],
              win32::DISPOSITION_DELETE | win32::DISPOSITION_POSIX_SEMANTICS | win32::DISPOSITION_IGNORE_READ_ONLY);
    EXPECT_EQ(answers_.basicCalls, 0);  // the backend itself never touched the attribute
    EXPECT_EQ(answers_.plainCalls, 0);
    EXPECT_FALSE(tree_.Exists(L"ro\u00df"));
}

TEST_F(RemoveDisposition, AVolumeWithoutTheExtendedCallIsAskedOnceThenTheFallbackServes) {
    for (const wchar_t* name : {L"a", L"b", L"c"}) ASSERT_TRUE(tree_.AddFile(name, 1));
    for (const wchar_t* name : {L"a", L"b", L"c"}) EXPECT_EQ(Os().removeAt(root_, TokenOf(name), REMOVE_ENTRY), OS_OK);
    // The first remove gets ERROR_INVALID_PARAMETER and falls back; the other two go straight to
    // the plain call. Hence one extended call and three plain ones.
    EXPECT_EQ(answers_.exCalls, 1);
    EXPECT_EQ(answers_.plainCalls, 3);
    for (const wchar_t* name : {L"a", L"b", L"c"}) EXPECT_FALSE(tree_.Exists(name));
}

TEST_F(RemoveDisposition, FallbackLiftsReadOnlyOnlyWhenForcedAndPutsItBackWhenTheDeleteFails) {
    ASSERT_TRUE(tree_.AddFile(L"kept", 2, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(tree_.AddFile(L"gone", 2, FILE_ATTRIBUTE_READONLY));
    // No refusal is set up here: the system itself declines to delete a read-only file.
    EXPECT_EQ(Os().removeAt(root_, TokenOf(L"kept"), REMOVE_ENTRY), OS_REFUSED);
    EXPECT_EQ(Attributes(L"kept") & FILE_ATTRIBUTE_READONLY, DWORD{FILE_ATTRIBUTE_READONLY});

    // Refuses the one plain disposition of the forced remove, after the read-only attribute was
    // lifted. The hidden attribute is checked as well, to show that the whole set comes back and
    // not just the one bit.
    answers_.dispositionFailures = 1;
    EXPECT_EQ(Os().removeAt(root_, TokenOf(L"kept"), REMOVE_ENTRY | REMOVE_FORCED), OS_REFUSED);
    EXPECT_EQ(Attributes(L"kept") & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
              DWORD{FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN});

    EXPECT_EQ(Os().removeAt(root_, TokenOf(L"gone"), REMOVE_ENTRY | REMOVE_FORCED), OS_OK);
    EXPECT_FALSE(tree_.Exists(L"gone"));
    // The refusal above was ERROR_ACCESS_DENIED, which is reported at once and not waited on.
    EXPECT_EQ(sleeps, 0);
}

TEST_F(RemoveDisposition, ADirectoryWaitsBoundedForEntriesOnTheirWayOut) {
    ASSERT_TRUE(tree_.AddDirectory(L"emptied"));
    // Two refusals, one sleep after each, and the third attempt goes through: sleeps ends at 2.
    answers_.dispositionFailures = 2;
    answers_.failure = ERROR_DIR_NOT_EMPTY;
    EXPECT_EQ(Os().removeAt(root_, TokenOf(L"emptied"), REMOVE_DIRECTORY), OS_OK);
    EXPECT_EQ(sleeps, 2);
    EXPECT_FALSE(tree_.Exists(L"emptied"));

    // Never emptied: the wait ends after about a second.
    ASSERT_TRUE(tree_.AddDirectory(L"stuck"));
    sleeps = 0;
    sleptMilliseconds = 0;
    answers_.dispositionFailures = 1000;
    EXPECT_EQ(Os().removeAt(root_, TokenOf(L"stuck"), REMOVE_DIRECTORY), OS_NOT_EMPTY);
    EXPECT_GT(sleeps, 0);
    EXPECT_LE(sleptMilliseconds, 1000u);
    EXPECT_TRUE(tree_.Exists(L"stuck"));
}

TEST_F(RemoveDisposition, ADirectoryThatReallyHoldsAnEntryIsNotWaitedFor) {
    ASSERT_TRUE(tree_.AddDirectory(L"full"));
    ASSERT_TRUE(tree_.AddFile(L"full\\x", 1));
    // The same refusals as for the stuck directory above. The only difference is the entry inside,
    // so it is what the directory holds, not the error code, that decides whether to wait.
    answers_.dispositionFailures = 1000;
    answers_.failure = ERROR_DIR_NOT_EMPTY;
    EXPECT_EQ(Os().removeAt(root_, TokenOf(L"full"), REMOVE_DIRECTORY), OS_NOT_EMPTY);
    EXPECT_EQ(sleeps, 0);
}

}  // namespace
}  // namespace quorva
