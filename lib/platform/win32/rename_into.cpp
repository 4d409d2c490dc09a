// Win32 backend: only code for the Windows API and its C runtime.
#include "quorva/platform/win32/rename_into.h"

#include <winternl.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "quorva/platform/handle_operations.h"
#include "quorva/platform/win32/directory_fetch.h"
#include "quorva/platform/win32/handle_results.h"
#include "quorva/platform/win32/native_calls.h"
#include "quorva/platform/win32/object_identity.h"

namespace quorva::platform::win32 {

namespace {

// FILE_RENAME_INFORMATION as ntdll takes it (documented layout).
struct RenameInformation {
    BOOLEAN replaceIfExists;
    HANDLE rootDirectory;
    ULONG nameBytes;
    WCHAR name[1];
};

constexpr ULONG RENAME_INFORMATION_CLASS = 10;
constexpr ULONG FS_DEVICE_INFORMATION_CLASS = 4;
constexpr ULONG REMOTE_DEVICE = 0x10;  // FILE_REMOTE_DEVICE
constexpr DWORD NT_VOLUME_NAME = 0x2;
constexpr DWORD DOS_VOLUME_NAME = 0x0;

NTSTATUS Rename(HANDLE entry, HANDLE root, const void* name, size_t bytes, bool replace) {
    std::vector<uint64_t> storage((offsetof(RenameInformation, name) + bytes + sizeof(wchar_t) + 7) / 8);
    auto* rename = reinterpret_cast<RenameInformation*>(storage.data());
    std::memset(rename, 0, storage.size() * sizeof(uint64_t));
    rename->replaceIfExists = replace ? TRUE : FALSE;
    rename->rootDirectory = root;
    rename->nameBytes = static_cast<ULONG>(bytes);
    std::memcpy(rename->name, name, bytes);
    IO_STATUS_BLOCK io;
    return Native().setInformationFile(entry, &io, rename, static_cast<ULONG>(storage.size() * sizeof(uint64_t)),
                                       static_cast<FILE_INFORMATION_CLASS>(RENAME_INFORMATION_CLASS));
}

// Whether the volume of an open directory is served by a network
// redirector. False when it cannot be told: the relative form is tried
// then, and its refusal leads to the path form all the same.
bool OnRemoteVolume(HANDLE directory) {
    struct {
        ULONG deviceType;
        ULONG characteristics;
    } device = {0, 0};
    if (Native().queryVolumeInformation == nullptr) return false;
    IO_STATUS_BLOCK io;
    const NTSTATUS status =
        Native().queryVolumeInformation(directory, &io, &device, sizeof(device), FS_DEVICE_INFORMATION_CLASS);
    return NT_SUCCESS(status) && (device.characteristics & REMOTE_DEVICE) != 0;
}

// A path of an open directory as the system names it, in the form flags
// asks for.
bool FinalPathOf(HANDLE directory, DWORD flags, std::wstring* path) {
    std::wstring text(512, L'\0');
    DWORD length = Native().finalPathName(directory, &text[0], static_cast<DWORD>(text.size()), flags);
    if (length >= text.size()) {
        text.assign(length + 1, L'\0');
        length = Native().finalPathName(directory, &text[0], static_cast<DWORD>(text.size()), flags);
    }
    if (length == 0 || length >= text.size()) return false;
    text.resize(length);
    *path = text;
    return true;
}

// The NT path of a \\?\ text: the same object in the \??\ namespace.
std::wstring InNtNamespace(const std::wstring& text) {
    if (text.compare(0, 8, L"\\\\?\\UNC\\") == 0) return L"\\??\\UNC\\" + text.substr(8);
    if (text.compare(0, 4, L"\\\\?\\") == 0) return L"\\??\\" + text.substr(4);
    if (text.compare(0, 2, L"\\\\") == 0) return L"\\??\\UNC\\" + text.substr(2);
    return L"\\??\\" + text;
}

// The NT path of an open directory, checked to lead to that very directory:
// its device path, or where that cannot be opened (wine has no device
// objects of volumes) its DOS path in the \??\ namespace. OsCode::OK, or why
// there is none; a text that leads to another directory ends the search.
OsResult NtPathOf(HANDLE directory, std::wstring* path) {
    ObjectIdentity own;
    if (!IdentityOf(directory, &own)) return ResultOfError(GetLastError());
    OsResult result = OsCode::FAILED;
    for (const DWORD flags : {NT_VOLUME_NAME, DOS_VOLUME_NAME}) {
        std::wstring text;
        if (!FinalPathOf(directory, flags, &text)) continue;
        if (flags == DOS_VOLUME_NAME) text = InNtNamespace(text);
        if (text.size() * sizeof(wchar_t) > 0xFFF0) continue;
        HANDLE named;
        const NTSTATUS opened = OpenRelative(nullptr, text.data(), static_cast<uint16_t>(text.size() * 2),
                                             FILE_READ_ATTRIBUTES, FILE_OPEN, FILE_DIRECTORY_FILE, 0, &named);
        if (!NT_SUCCESS(opened)) {
            result = ResultOfStatus(opened);
            continue;
        }
        ObjectIdentity reached;
        const bool same = IdentityOf(named, &reached) && SameObject(reached, own);
        CloseHandle(named);
        if (!same) return OsCode::FAILED;
        *path = text;
        return OsCode::OK;
    }
    return result;
}

// A directory's NT path, a backslash and the name.
std::wstring Below(const std::wstring& directory, const void* name, uint16_t bytes) {
    std::wstring text = directory;
    if (text.empty() || text.back() != L'\\') text += L'\\';
    const size_t start = text.size();
    text.resize(start + bytes / sizeof(wchar_t));
    std::memcpy(&text[start], name, bytes);
    return text;
}

bool Refuses(NTSTATUS status) { return IsFormRefusal(Native().statusToError(status)); }

// The identity of name below directory, the entry itself.
bool IdentityBelow(HANDLE directory, const void* name, uint16_t bytes, ObjectIdentity* identity) {
    HANDLE found;
    if (!NT_SUCCESS(OpenRelative(directory, name, bytes, FILE_READ_ATTRIBUTES, FILE_OPEN, 0, 0, &found))) {
        return false;
    }
    const bool known = IdentityOf(found, identity);
    CloseHandle(found);
    return known;
}

OsResult RenameByPath(HANDLE entry, HANDLE fromParent, const void* fromName, uint16_t fromBytes, HANDLE toParent,
                      const void* name, uint16_t bytes) {
    ObjectIdentity moved;
    if (!IdentityOf(entry, &moved)) return ResultOfError(GetLastError());
    // The text must lead to the very directory before anything is moved (a
    // file it led to elsewhere could be replaced), and the entry must be
    // found below the handle after.
    std::wstring directory;
    const OsResult reached = NtPathOf(toParent, &directory);
    if (reached != OsCode::OK) return reached;
    const std::wstring target = Below(directory, name, bytes);
    const NTSTATUS status = Rename(entry, nullptr, target.data(), target.size() * sizeof(wchar_t), true);
    if (!NT_SUCCESS(status)) return ResultOfStatus(status);
    ObjectIdentity arrived;
    if (IdentityBelow(toParent, name, bytes, &arrived) && SameObject(arrived, moved)) return OsCode::OK;
    // It went somewhere else all the same: back under its old name, and
    // the rename counts as failed.
    std::wstring source;
    if (NtPathOf(fromParent, &source) == OsCode::OK) {
        const std::wstring back = Below(source, fromName, fromBytes);
        Rename(entry, nullptr, back.data(), back.size() * sizeof(wchar_t), false);
    }
    return OsCode::FAILED;
}

}  // namespace

OsResult RenameInto(HANDLE entry, HANDLE fromParent, const void* fromName, uint16_t fromBytes, HANDLE toParent,
                    bool remote, const void* name, uint16_t bytes) {
    if (!remote && !OnRemoteVolume(toParent)) {
        const NTSTATUS status = Rename(entry, toParent, name, bytes, true);
        if (!Refuses(status)) {
            if (!NT_SUCCESS(status) || fromParent == toParent) return ResultOfStatus(status);
            // A driver that ignores the handle puts the entry under the new
            // name beside where it was: it must be found below the handle.
            ObjectIdentity moved;
            ObjectIdentity arrived;
            if (IdentityOf(entry, &moved) && IdentityBelow(toParent, name, bytes, &arrived) &&
                SameObject(arrived, moved)) {
                return OsCode::OK;
            }
        }
    }
    return RenameByPath(entry, fromParent, fromName, fromBytes, toParent, name, bytes);
}

}  // namespace quorva::platform::win32
