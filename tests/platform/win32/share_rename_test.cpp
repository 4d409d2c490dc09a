// The rename into a directory handle where the relative form does not
// serve: on a network share (no directory handle may go with the call) and
// on a file system that refuses it, the directory's own path carries the
// name, and an entry that did not arrive below the handle is noticed and
// taken back. A share and such file systems are stood in for through the
// backend's table of native calls; the renames themselves are real.
#include <windows.h>
#include <winternl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "quorva/platform/system_calls.h"
#include "quorva/platform/win32/native_calls.h"
#include "quorva/platform/win32/open_directory.h"
#include "support/wide_tree.h"

namespace quorva {
namespace {

using namespace platform;
using testing::WideTree;

constexpr ULONG RENAME_CLASS = 10;
constexpr NTSTATUS INVALID_PARAMETER = static_cast<NTSTATUS>(0xC000000D);
constexpr NTSTATUS NOT_SUPPORTED = static_cast<NTSTATUS>(0xC00000BB);

struct RenameInformation {
    BOOLEAN replaceIfExists;
    HANDLE rootDirectory;
    ULONG nameBytes;
    WCHAR name[1];
};

// How the stand-ins answer, and what they saw.
struct Scene {
    bool remote = false;
    NTSTATUS relativeRefusal = 0;  // the answer to a rename relative to a handle
    HANDLE ignoredFor = nullptr;  // a relative rename goes into this directory, whatever the handle
    std::wstring divertTo;  // a rename by path goes to this directory (NT path) instead
    HANDLE misnamed = nullptr;  // this directory's paths are answered as misnamedAs's
    HANDLE misnamedAs = nullptr;
    int relativeRenames = 0;
    int pathRenames = 0;
};
Scene* scene = nullptr;

NTSTATUS NTAPI QueryVolume(HANDLE handle, PIO_STATUS_BLOCK io, PVOID buffer, ULONG size, ULONG kind) {
    const NTSTATUS status = win32::RealNativeCalls().queryVolumeInformation(handle, io, buffer, size, kind);
    if (scene->remote && kind == 4 && NT_SUCCESS(status)) static_cast<ULONG*>(buffer)[1] |= 0x10;
    return status;
}

NTSTATUS NTAPI SetInformation(HANDLE handle, PIO_STATUS_BLOCK io, PVOID buffer, ULONG size,
                              FILE_INFORMATION_CLASS kind) {
    if (static_cast<ULONG>(kind) == RENAME_CLASS) {
        const auto* rename = static_cast<const RenameInformation*>(buffer);
        if (rename->rootDirectory != nullptr) {
            ++scene->relativeRenames;
            if (scene->relativeRefusal != 0) return scene->relativeRefusal;
            if (scene->ignoredFor != nullptr) {
                std::vector<uint64_t> storage((size + 7) / 8);
                std::memcpy(storage.data(), buffer, size);
                reinterpret_cast<RenameInformation*>(storage.data())->rootDirectory = scene->ignoredFor;
                return win32::RealNativeCalls().setInformationFile(handle, io, storage.data(), size, kind);
            }
        } else {
            ++scene->pathRenames;
            const std::wstring target(rename->name, rename->nameBytes / sizeof(wchar_t));
            if (!scene->divertTo.empty() && scene->pathRenames == 1) {
                // A driver that puts it elsewhere: the same name in another directory.
                const std::wstring other = scene->divertTo + target.substr(target.rfind(L'\\'));
                std::vector<uint64_t> storage((offsetof(RenameInformation, name) + other.size() * 2 + 9) / 8);
                auto* diverted = reinterpret_cast<RenameInformation*>(storage.data());
                *diverted = *rename;
                diverted->nameBytes = static_cast<ULONG>(other.size() * 2);
                std::memcpy(diverted->name, other.data(), other.size() * 2);
                return win32::RealNativeCalls().setInformationFile(handle, io, diverted,
                                                                   static_cast<ULONG>(storage.size() * 8), kind);
            }
        }
    }
    return win32::RealNativeCalls().setInformationFile(handle, io, buffer, size, kind);
}

DWORD WINAPI FinalPath(HANDLE handle, LPWSTR buffer, DWORD size, DWORD flags) {
    if (handle == scene->misnamed) handle = scene->misnamedAs;
    return win32::RealNativeCalls().finalPathName(handle, buffer, size, flags);
}

NameToken TokenOf(const std::wstring& name) {
    return NameToken{name.data(), static_cast<uint16_t>(name.size() * sizeof(wchar_t))};
}

class ShareRename : public ::testing::Test {
protected:
    void SetUp() override {
        scene = &scene_;
        win32::Native().queryVolumeInformation = QueryVolume;
        win32::Native().setInformationFile = SetInformation;
        win32::Native().finalPathName = FinalPath;
        ASSERT_TRUE(tree_.AddDirectory(L"von"));
        ASSERT_TRUE(tree_.AddDirectory(L"nach"));
        ASSERT_TRUE(tree_.AddDirectory(L"anderswo"));
        ASSERT_TRUE(tree_.AddFile(L"von\\kopie.tmp", 7));
        ASSERT_TRUE(tree_.AddFile(L"nach\\ziel.dat", 2));  // replaced by the rename
        ASSERT_EQ(Os().openDirectory((tree_.RootText() + "\\von").c_str(), &from_), OS_OK);
        ASSERT_EQ(Os().openDirectory((tree_.RootText() + "\\nach").c_str(), &to_), OS_OK);
        ASSERT_EQ(Os().openDirectory((tree_.RootText() + "\\anderswo").c_str(), &elsewhere_), OS_OK);
        // The NT path of the other directory, in the \\??\\ namespace that
        // wine opens as Windows does.
        elsewherePath_ = L"\\??\\" + (tree_ / L"anderswo").substr(4);
    }
    void TearDown() override {
        Os().closeDirectory(elsewhere_);
        Os().closeDirectory(from_);
        Os().closeDirectory(to_);
        win32::RestoreNativeCalls();
        scene = nullptr;
    }

    platform::OsResult Rename() { return Os().renameAt(from_, TokenOf(fromName_), to_, TokenOf(toName_)); }

    uint64_t SizeOf(const std::wstring& relative) const {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExW((tree_ / relative).c_str(), GetFileExInfoStandard, &data)) return ~0ull;
        return data.nFileSizeLow;
    }

    const std::wstring fromName_ = L"kopie.tmp";
    const std::wstring toName_ = L"ziel.dat";
    WideTree tree_;
    Scene scene_;
    DirectoryHandle from_ = NO_DIRECTORY;
    DirectoryHandle to_ = NO_DIRECTORY;
    DirectoryHandle elsewhere_ = NO_DIRECTORY;
    std::wstring elsewherePath_;
};

TEST_F(ShareRename, OnAShareNoDirectoryHandleGoesWithTheCall) {
    scene_.remote = true;
    EXPECT_EQ(Rename(), OS_OK);
    EXPECT_EQ(scene_.relativeRenames, 0);
    EXPECT_EQ(scene_.pathRenames, 1);
    EXPECT_FALSE(tree_.Exists(L"von\\kopie.tmp"));
    EXPECT_EQ(SizeOf(L"nach\\ziel.dat"), 7u);
}

TEST_F(ShareRename, ARefusedRelativeFormLeadsToThePathForm) {
    const NTSTATUS refusals[] = {INVALID_PARAMETER, NOT_SUPPORTED};
    for (size_t i = 0; i < 2; ++i) {
        scene_.relativeRefusal = refusals[i];
        scene_.relativeRenames = 0;
        if (i > 0) {
            ASSERT_TRUE(tree_.AddFile(L"von\\kopie.tmp", 7 + i));
        }
        EXPECT_EQ(Rename(), OS_OK) << std::hex << refusals[i];
        EXPECT_EQ(scene_.relativeRenames, 1);
        EXPECT_FALSE(tree_.Exists(L"von\\kopie.tmp"));
        EXPECT_EQ(SizeOf(L"nach\\ziel.dat"), 7u + i);
    }
}

TEST_F(ShareRename, ARelativeRenameThatWentAstrayIsMovedOn) {
    // A driver that ignores the handle: the entry lands beside where it was.
    scene_.ignoredFor = win32::HandleOf(from_);
    EXPECT_EQ(Rename(), OS_OK);
    EXPECT_EQ(scene_.relativeRenames, 1);
    EXPECT_EQ(scene_.pathRenames, 1);
    EXPECT_FALSE(tree_.Exists(L"von\\kopie.tmp"));
    EXPECT_FALSE(tree_.Exists(L"von\\ziel.dat"));
    EXPECT_EQ(SizeOf(L"nach\\ziel.dat"), 7u);
}

TEST_F(ShareRename, APathThatLeadsElsewhereMovesNothing) {
    scene_.remote = true;
    scene_.misnamed = win32::HandleOf(to_);
    scene_.misnamedAs = win32::HandleOf(elsewhere_);
    EXPECT_NE(Rename(), OS_OK);
    EXPECT_EQ(scene_.pathRenames, 0) << "the text is checked before anything moves";
    EXPECT_EQ(SizeOf(L"von\\kopie.tmp"), 7u);
    EXPECT_EQ(SizeOf(L"nach\\ziel.dat"), 2u);
    EXPECT_FALSE(tree_.Exists(L"anderswo\\ziel.dat"));
}

TEST_F(ShareRename, AnEntryThatArrivedElsewhereIsTakenBack) {
    scene_.remote = true;
    scene_.divertTo = elsewherePath_;  // the driver's doing, after the check
    EXPECT_NE(Rename(), OS_OK);
    EXPECT_EQ(scene_.pathRenames, 2) << "moved, noticed, moved back";
    EXPECT_EQ(SizeOf(L"von\\kopie.tmp"), 7u) << "back under its old name";
    EXPECT_FALSE(tree_.Exists(L"anderswo\\ziel.dat"));
    EXPECT_EQ(SizeOf(L"nach\\ziel.dat"), 2u);
}

}  // namespace
}  // namespace quorva
