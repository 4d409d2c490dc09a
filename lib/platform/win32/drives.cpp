// Win32 backend: only code for the Windows API and its C runtime.
#include <windows.h>
#include <winnetwk.h>

#include <cstring>
#include <string>

#include "quorva/platform/backend.h"
#include "quorva/platform/win32/handle_results.h"
#include "quorva/platform/win32/native_path.h"

namespace quorva::platform::backend {

int DriveType(const char* root) { return static_cast<int>(GetDriveTypeA(root)); }

int DiskFreeBytes(const char* directory, uint64_t* availableToCaller) {
    ULARGE_INTEGER available;
    ULARGE_INTEGER total;
    ULARGE_INTEGER totalFree;
    if (!GetDiskFreeSpaceExA(directory, &available, &total, &totalFree)) return win32::ResultOfLastError();
    *availableToCaller = available.QuadPart;
    return OS_OK;
}

uint32_t GetConnection(const char* localName, char* remoteName, uint32_t* size) {
    DWORD length = *size;
    const DWORD result = WNetGetConnectionA(localName, remoteName, &length);
    *size = length;
    return result;
}

uint32_t AddConnection(const char* localName, const char* remoteName) {
    NETRESOURCEA resource;
    std::memset(&resource, 0, sizeof(resource));
    resource.dwType = RESOURCETYPE_DISK;
    resource.lpLocalName = const_cast<char*>(localName);
    resource.lpRemoteName = const_cast<char*>(remoteName);
    return WNetAddConnection2A(&resource, nullptr, nullptr, CONNECT_UPDATE_PROFILE);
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
    return CompareStringOrdinal(WithoutTrailingSeparators(full).c_str(), -1, WithoutTrailingSeparators(volume).c_str(),
                                -1, TRUE) == CSTR_EQUAL;
}

}  // namespace quorva::platform::backend
