// Win32 backend: only code for the Windows API and its C runtime.
//
// What a target drive's format asks of the files copied onto it: the file
// system's name, its cluster, and for NTFS the volume's record sizes.
#include <windows.h>
#include <winioctl.h>

#include <string>
#include <vector>

#include "quorva/platform/backend.h"
#include "quorva/platform/win32/handle_results.h"
#include "quorva/platform/win32/native_path.h"
#include "quorva/platform/win32/volume_names.h"

namespace quorva::platform::win32 {

VolumeFormat FormatOfFileSystemName(const wchar_t* name, uint64_t clusters) {
    struct Named {
        const wchar_t* name;
        VolumeFormat format;
    };
    static const Named named[] = {
        {L"FAT12", VolumeFormat::FAT12}, {L"FAT16", VolumeFormat::FAT16}, {L"FAT32", VolumeFormat::FAT32},
        {L"exFAT", VolumeFormat::EXFAT}, {L"NTFS", VolumeFormat::NTFS},   {L"ReFS", VolumeFormat::REFS},
    };
    if (CompareStringOrdinal(name, -1, L"FAT", -1, TRUE) == CSTR_EQUAL) {
        return clusters < 4085 ? VolumeFormat::FAT12 : VolumeFormat::FAT16;
    }
    for (const Named& n : named) {
        if (CompareStringOrdinal(name, -1, n.name, -1, TRUE) == CSTR_EQUAL) return n.format;
    }
    return VolumeFormat::OTHER;
}

uint32_t NtfsRecordBytesOfSector(uint32_t sectorBytes) { return sectorBytes > 1024 ? sectorBytes : 1024; }

}  // namespace quorva::platform::win32

namespace quorva::platform::backend {

namespace {

// The root of the volume that holds path (C:\, \\server\share\, a mounted
// folder), as the volume calls want it: with its closing backslash.
OsResult VolumeRoot(const char* path, std::wstring* root) {
    std::wstring full;
    std::wstring volume;
    SetLastError(ERROR_SUCCESS);
    if (!win32::FullAndVolumePath(path, &full, &volume)) return win32::ResultOfLastError();
    if (volume.back() != L'\\') volume.push_back(L'\\');
    *root = volume;
    return OsCode::OK;
}

// NTFS tells its record sizes to any handle on the volume; a volume that
// does not (an older driver, a network redirector) keeps the defaults.
void AskNtfs(const std::wstring& root, VolumeLayout* layout) {
    const HANDLE handle =
        CreateFileW(root.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return;
    NTFS_VOLUME_DATA_BUFFER data{};
    DWORD returned = 0;
    if (DeviceIoControl(handle, FSCTL_GET_NTFS_VOLUME_DATA, nullptr, 0, &data, sizeof(data), &returned, nullptr) &&
        data.BytesPerFileRecordSegment >= 512) {
        layout->recordBytes = data.BytesPerFileRecordSegment;
        if (data.BytesPerCluster > 0) layout->unit = data.BytesPerCluster;
    }
    CloseHandle(handle);
}

bool ReadVolumeAt(HANDLE volume, uint64_t offset, unsigned char* buffer, DWORD bytes) {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    DWORD read = 0;
    return SetFilePointerEx(volume, at, nullptr, FILE_BEGIN) && ReadFile(volume, buffer, bytes, &read, nullptr) &&
           read == bytes;
}

// A FAT12/16 root has a fixed number of entries: how many are free, read
// from the volume itself where the caller may open it for reading (an
// administrator); otherwise it stays unknown and nothing is refused for it.
void AskFatRoot(const std::wstring& root, VolumeLayout* layout) {
    // The volume of "C:\" or "\\?\Volume{...}\" is the same text without its
    // closing backslash, in the device namespace.
    std::wstring volume = root.substr(0, root.size() - 1);
    if (volume.size() == 2 && volume[1] == L':') volume = L"\\\\.\\" + volume;
    if (volume.compare(0, 4, L"\\\\?\\") != 0 && volume.compare(0, 4, L"\\\\.\\") != 0) return;
    const HANDLE handle = CreateFileW(volume.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return;
    // Reads of a volume go in whole sectors: 4 KiB is a whole number of all.
    std::vector<unsigned char> first(4096);
    uint64_t offset = 0;
    uint64_t bytes = 0;
    if (ReadVolumeAt(handle, 0, first.data(), static_cast<DWORD>(first.size())) &&
        FatRootRegion(first.data(), first.size(), &offset, &bytes) && bytes <= uint64_t{65536} * 32) {
        std::vector<unsigned char> entries(static_cast<size_t>((bytes + 4095) / 4096 * 4096));
        if (ReadVolumeAt(handle, offset, entries.data(), static_cast<DWORD>(entries.size()))) {
            layout->rootEntriesFree = FreeFatEntries(entries.data(), static_cast<size_t>(bytes));
        }
    }
    CloseHandle(handle);
}

}  // namespace

OsResult VolumeLayoutOf(const char* directory, VolumeLayout* layout) {
    std::wstring root;
    const OsResult found = VolumeRoot(directory, &root);
    if (found != OsCode::OK) return found;
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD clusters = 0;
    if (!GetDiskFreeSpaceW(root.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters)) {
        return win32::ResultOfLastError();
    }
    wchar_t fileSystem[MAX_PATH + 1] = {0};
    if (!GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, fileSystem, MAX_PATH + 1)) {
        return win32::ResultOfLastError();
    }
    VolumeLayout answer;
    answer.unit = static_cast<uint64_t>(sectorsPerCluster) * bytesPerSector;
    answer.format = GetDriveTypeW(root.c_str()) == DRIVE_REMOTE ? VolumeFormat::NETWORK
                                                                : win32::FormatOfFileSystemName(fileSystem, clusters);
    if (answer.format == VolumeFormat::NTFS) {
        answer.recordBytes = win32::NtfsRecordBytesOfSector(bytesPerSector);
        answer.indexBlockBytes = 4096;
        // Whether the volume makes 8.3 names is a setting of the system
        // and of each volume; it is counted as making them.
        answer.shortNames = true;
        AskNtfs(root, &answer);
    }
    if (answer.format == VolumeFormat::FAT12 || answer.format == VolumeFormat::FAT16) AskFatRoot(root, &answer);
    *layout = answer;
    return OsCode::OK;
}

}  // namespace quorva::platform::backend
