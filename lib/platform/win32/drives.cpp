// Win32 backend: only code for the Windows API and its C runtime.
#include <windows.h>
#include <winnetwk.h>

#include <cstring>

#include "platform/backend.h"

namespace quorva::platform::backend {

int DriveType(const char* root) { return static_cast<int>(GetDriveTypeA(root)); }

bool DiskFreeBytes(const char* directory, uint64_t* availableToCaller) {
    ULARGE_INTEGER available;
    ULARGE_INTEGER total;
    ULARGE_INTEGER totalFree;
    if (!GetDiskFreeSpaceExA(directory, &available, &total, &totalFree)) return false;
    *availableToCaller = available.QuadPart;
    return true;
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

}  // namespace quorva::platform::backend
