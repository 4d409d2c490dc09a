// Win32 backend: only code for the Windows API and its C runtime.
//
// Whether an open directory is the root of a volume: a drive's root, a
// share's root, or a volume mounted in a folder and reached through it. The
// handle's own path below its volume tells, never a text opened again: the
// root of a volume has none.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "quorva/platform/backend.h"
#include "quorva/platform/win32/handle_results.h"
#include "quorva/platform/win32/mounted_folder.h"
#include "quorva/platform/win32/open_directory.h"

namespace quorva::platform::backend {

namespace {

// Elements of a path below a volume ("\", "\a\b"), counted between
// backslashes.
size_t ElementsOf(const WCHAR* name, size_t units) {
    size_t elements = 0;
    bool inElement = false;
    for (size_t i = 0; i < units; ++i) {
        const bool separator = name[i] == L'\\' || name[i] == L'/';
        if (!separator && !inElement) ++elements;
        inElement = !separator;
    }
    return elements;
}

}  // namespace

OsResult MountBorder(DirectoryHandle directory, bool* mountRoot) {
    *mountRoot = true;
    const win32::DirectoryState* state = win32::DirectoryOf(directory);
    // FILE_NAME_INFO: the path below the volume; for a handle on a share,
    // "\server\share\..." with the share's two elements first. A root's
    // name is short: one that does not fit here is no root.
    uint64_t buffer[(sizeof(FILE_NAME_INFO) + 2048) / sizeof(uint64_t)];
    auto* info = reinterpret_cast<FILE_NAME_INFO*>(buffer);
    if (!GetFileInformationByHandleEx(state->handle, FileNameInfo, info, static_cast<DWORD>(sizeof(buffer)))) {
        const DWORD error = GetLastError();
        if (error != ERROR_MORE_DATA) return win32::ResultOfError(error);
        *mountRoot = false;
        return OsCode::OK;
    }
    const size_t elements = ElementsOf(info->FileName, info->FileNameLength / sizeof(WCHAR));
    *mountRoot = elements <= (state->remote ? 2u : 0u);
    return OsCode::OK;
}

}  // namespace quorva::platform::backend

namespace quorva::platform::win32 {

bool IsMountedFolder(HANDLE handle) {
    // The reparse data of a junction and of a volume mounted in a folder
    // carry the same tag; the target tells them apart: a mounted volume is
    // named by its volume name.
    std::vector<uint64_t> buffer(MAXIMUM_REPARSE_DATA_BUFFER_SIZE / 8 + 1);
    DWORD returned = 0;
    if (!DeviceIoControl(handle, FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(),
                         static_cast<DWORD>(buffer.size() * sizeof(uint64_t)), &returned, nullptr)) {
        return false;
    }
    // REPARSE_DATA_BUFFER's mount-point form: tag, lengths, then the
    // substitute name's offset and length into the path buffer.
    const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.data());
    if (returned < 16) return false;
    DWORD tag = 0;
    std::memcpy(&tag, bytes, sizeof(tag));
    if (tag != IO_REPARSE_TAG_MOUNT_POINT) return false;
    USHORT offset = 0;
    USHORT length = 0;
    std::memcpy(&offset, bytes + 8, sizeof(offset));
    std::memcpy(&length, bytes + 10, sizeof(length));
    const size_t pathStart = 16;
    if (pathStart + offset + length > returned) return false;
    static constexpr WCHAR VOLUME_PREFIX[] = L"\\??\\Volume{";
    const size_t prefixUnits = sizeof(VOLUME_PREFIX) / sizeof(WCHAR) - 1;
    if (length / sizeof(WCHAR) < prefixUnits) return false;
    const auto* name = reinterpret_cast<const WCHAR*>(bytes + pathStart + offset);
    for (size_t i = 0; i < prefixUnits; ++i) {
        WCHAR unit = name[i];
        if (unit >= L'a' && unit <= L'z') unit = static_cast<WCHAR>(unit - L'a' + L'A');
        WCHAR expected = VOLUME_PREFIX[i];
        if (expected >= L'a' && expected <= L'z') expected = static_cast<WCHAR>(expected - L'a' + L'A');
        if (unit != expected) return false;
    }
    return true;
}

}  // namespace quorva::platform::win32
