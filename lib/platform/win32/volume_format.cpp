// Win32 backend: only code for the Windows API and its C runtime.
//
// What a target drive's file system asks of the files copied onto it: the
// cluster it allocates in, and whether it holds files of 4 GiB.
#include <windows.h>

#include <string>

#include "platform/backend.h"
#include "platform/win32/native_path.h"

namespace quorva::platform::backend {

namespace {

// The root of the volume that holds path (C:\, \\server\share\, a mounted
// folder), as the volume calls want it: with its closing backslash.
bool VolumeRoot(const char* path, std::wstring* root) {
    std::wstring full;
    std::wstring volume;
    if (!win32::FullAndVolumePath(path, &full, &volume)) return false;
    if (volume.back() != L'\\') volume.push_back(L'\\');
    *root = volume;
    return true;
}

bool IsFatName(const wchar_t* name) {
    for (const wchar_t* fat : {L"FAT", L"FAT12", L"FAT16", L"FAT32"}) {
        if (CompareStringOrdinal(name, -1, fat, -1, TRUE) == CSTR_EQUAL) return true;
    }
    return false;
}

}  // namespace

bool AllocationUnit(const char* directory, uint64_t* bytes) {
    std::wstring root;
    if (!VolumeRoot(directory, &root)) return false;
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD clusters = 0;
    if (!GetDiskFreeSpaceW(root.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters)) {
        return false;
    }
    const uint64_t unit = static_cast<uint64_t>(sectorsPerCluster) * bytesPerSector;
    if (unit == 0) return false;
    *bytes = unit;
    return true;
}

bool TakesFilesOf4GiB(const char* directory, bool* takes) {
    std::wstring root;
    if (!VolumeRoot(directory, &root)) return false;
    wchar_t fileSystem[MAX_PATH + 1] = {0};
    if (!GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, fileSystem, MAX_PATH + 1)) {
        return false;
    }
    *takes = !IsFatName(fileSystem);
    return true;
}

}  // namespace quorva::platform::backend
