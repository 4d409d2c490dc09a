// Win32 backend: only code for the Windows API and its C runtime.
//
// What a target drive's file system asks of the files copied onto it: the
// cluster it allocates in, and whether it holds files of 4 GiB.
#include <windows.h>

#include <string>

#include "quorva/platform/backend.h"
#include "quorva/platform/win32/handle_results.h"
#include "quorva/platform/win32/native_path.h"

namespace quorva::platform::backend {

namespace {

// The root of the volume that holds path (C:\, \\server\share\, a mounted
// folder), as the volume calls want it: with its closing backslash.
int VolumeRoot(const char* path, std::wstring* root) {
    std::wstring full;
    std::wstring volume;
    SetLastError(ERROR_SUCCESS);
    if (!win32::FullAndVolumePath(path, &full, &volume)) return win32::ResultOfLastError();
    if (volume.back() != L'\\') volume.push_back(L'\\');
    *root = volume;
    return OS_OK;
}

bool IsFatName(const wchar_t* name) {
    for (const wchar_t* fat : {L"FAT", L"FAT12", L"FAT16", L"FAT32"}) {
        if (CompareStringOrdinal(name, -1, fat, -1, TRUE) == CSTR_EQUAL) return true;
    }
    return false;
}

}  // namespace

int AllocationUnit(const char* directory, uint64_t* bytes) {
    std::wstring root;
    const int found = VolumeRoot(directory, &root);
    if (found != OS_OK) return found;
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD clusters = 0;
    if (!GetDiskFreeSpaceW(root.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters)) {
        return win32::ResultOfLastError();
    }
    const uint64_t unit = static_cast<uint64_t>(sectorsPerCluster) * bytesPerSector;
    if (unit == 0) return OS_UNSUPPORTED;
    *bytes = unit;
    return OS_OK;
}

int TakesFilesOf4GiB(const char* directory, bool* takes) {
    std::wstring root;
    const int found = VolumeRoot(directory, &root);
    if (found != OS_OK) return found;
    wchar_t fileSystem[MAX_PATH + 1] = {0};
    if (!GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, fileSystem, MAX_PATH + 1)) {
        return win32::ResultOfLastError();
    }
    *takes = !IsFatName(fileSystem);
    return OS_OK;
}

}  // namespace quorva::platform::backend
