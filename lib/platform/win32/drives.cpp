// Win32 backend: only code for the Windows API and its C runtime.
#include <windows.h>
#include <winnetwk.h>

#include <cstring>
#include <string>

#include "quorva/platform/backend.h"
#include "quorva/platform/win32/command_line.h"
#include "quorva/platform/win32/handle_results.h"
#include "quorva/platform/win32/native_calls.h"
#include "quorva/platform/win32/native_path.h"

namespace quorva::platform::backend {

int DriveType(const char* root) { return static_cast<int>(GetDriveTypeA(root)); }

OsResult DiskFreeBytes(const char* directory, uint64_t* availableToCaller) {
    ULARGE_INTEGER available;
    ULARGE_INTEGER total;
    ULARGE_INTEGER totalFree;
    if (!GetDiskFreeSpaceExA(directory, &available, &total, &totalFree)) return win32::ResultOfLastError();
    *availableToCaller = available.QuadPart;
    return OsCode::OK;
}

uint32_t GetConnection(const char* localName, char* remoteName, uint32_t* size) {
    std::wstring local;
    if (!win32::Widen(localName, &local)) return ERROR_NO_UNICODE_TRANSLATION;
    // The wide call counts its buffer in characters, the caller's in bytes.
    std::wstring wide(REMOTE_NAME_SIZE, L'\0');
    DWORD length = static_cast<DWORD>(wide.size());
    DWORD result = win32::Native().getConnection(local.c_str(), &wide[0], &length);
    if (result == ERROR_MORE_DATA && length > wide.size()) {
        wide.assign(length, L'\0');
        result = win32::Native().getConnection(local.c_str(), &wide[0], &length);
    }
    // A remembered drive that is not connected still names its share.
    if (result != NO_ERROR && result != ERROR_CONNECTION_UNAVAIL) return result;
    // Connected again under a best-fit look-alike, another share would be
    // saved to the user's profile: a name the code page cannot carry is refused.
    std::string narrow;
    if (!win32::NarrowExactly(wide.c_str(), wcsnlen(wide.c_str(), wide.size()), &narrow)) {
        return ERROR_NO_UNICODE_TRANSLATION;
    }
    if (narrow.size() + 1 > *size) {
        *size = static_cast<uint32_t>(narrow.size() + 1);
        return ERROR_MORE_DATA;
    }
    std::memcpy(remoteName, narrow.c_str(), narrow.size() + 1);
    return result;
}

uint32_t AddConnection(const char* localName, const char* remoteName) {
    std::wstring local;
    std::wstring remote;
    if (!win32::Widen(localName, &local) || !win32::Widen(remoteName, &remote)) return ERROR_NO_UNICODE_TRANSLATION;
    NETRESOURCEW resource;
    std::memset(&resource, 0, sizeof(resource));
    resource.dwType = RESOURCETYPE_DISK;
    resource.lpLocalName = &local[0];
    resource.lpRemoteName = &remote[0];
    return win32::Native().addConnection(&resource, nullptr, nullptr, CONNECT_UPDATE_PROFILE);
}

namespace {

std::wstring WithoutTrailingSeparators(std::wstring text) {
    while (!text.empty() && (text.back() == L'\\' || text.back() == L'/')) text.pop_back();
    return text;
}

}  // namespace

bool IsVolumeRoot(const char* path) {
    const DWORD attributes = GetFileAttributesW(win32::WidePath(path[0] == '\0' ? "." : path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return false;
    // The volume's own mount path names the same place as the full path
    // exactly when path is a root.
    std::wstring full;
    std::wstring volume;
    if (!win32::FullAndVolumePath(path, &full, &volume)) return false;
    // Ordinal and case-blind, so no locale changes the answer: "d:\" against volume "D:\" compares
    // "d:" with "D:" and is a root, "D:\data" is not.
    return CompareStringOrdinal(WithoutTrailingSeparators(full).c_str(), -1, WithoutTrailingSeparators(volume).c_str(),
                                -1, TRUE) == CSTR_EQUAL;
}

}  // namespace quorva::platform::backend
