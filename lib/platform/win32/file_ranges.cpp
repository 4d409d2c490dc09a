// Win32 backend: only code for the Windows API and its C runtime.
//
// Where the data of a sparse file lies (its allocated ranges), and the
// position, size and sparse attribute of an open file: what a copy needs to
// leave the holes unwritten.
#include <windows.h>
#include <winioctl.h>

#include "quorva/platform/backend.h"
#include "quorva/platform/win32/handle_results.h"
#include "quorva/platform/win32/handle_status.h"

namespace quorva::platform::backend {

namespace {

using win32::FileOf;

bool MoveTo(HANDLE handle, uint64_t offset) {
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(handle, to, nullptr, FILE_BEGIN) != 0;
}

// A file system that has no sparse files answers the control codes so.
bool NotOffered(DWORD error) {
    return error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_PARAMETER;
}

}  // namespace

OsResult FileDataRange(FileHandle file, uint64_t from, uint64_t* start, uint64_t* end) {
    *start = *end = from;
    const HANDLE handle = FileOf(file);
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle, &size)) return win32::ResultOfError(GetLastError());
    const uint64_t total = static_cast<uint64_t>(size.QuadPart);
    if (from >= total) return OsCode::GONE;
    FILE_ALLOCATED_RANGE_BUFFER asked;
    asked.FileOffset.QuadPart = static_cast<LONGLONG>(from);
    asked.Length.QuadPart = static_cast<LONGLONG>(total - from);
    // One range is all a call needs: the next call asks from its end.
    FILE_ALLOCATED_RANGE_BUFFER found;
    DWORD returned = 0;
    if (!DeviceIoControl(handle, FSCTL_QUERY_ALLOCATED_RANGES, &asked, sizeof asked, &found, sizeof found, &returned,
                         nullptr)) {
        const DWORD error = GetLastError();
        if (error != ERROR_MORE_DATA) return NotOffered(error) ? OsCode::UNSUPPORTED : win32::ResultOfError(error);
    }
    if (returned < sizeof found) return OsCode::GONE;
    // The ranges are allocation units: the first may begin before from.
    const uint64_t rangeStart = static_cast<uint64_t>(found.FileOffset.QuadPart);
    const uint64_t rangeEnd = rangeStart + static_cast<uint64_t>(found.Length.QuadPart);
    *start = rangeStart < from ? from : rangeStart;
    *end = rangeEnd < total ? rangeEnd : total;
    if (*start >= *end) return OsCode::GONE;
    return MoveTo(handle, *start) ? OsCode::OK : win32::ResultOfError(GetLastError());
}

OsResult SeekFile(FileHandle file, uint64_t offset) {
    return MoveTo(FileOf(file), offset) ? OsCode::OK : win32::ResultOfError(GetLastError());
}

OsResult SetFileSize(FileHandle file, uint64_t size) {
    FILE_END_OF_FILE_INFO end;
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    return SetFileInformationByHandle(FileOf(file), FileEndOfFileInfo, &end, sizeof end)
               ? OsCode::OK
               : win32::ResultOfError(GetLastError());
}

OsResult MakeFileSparse(FileHandle file) {
    DWORD returned = 0;
    if (DeviceIoControl(FileOf(file), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr)) return OsCode::OK;
    const DWORD error = GetLastError();
    return NotOffered(error) ? OsCode::UNSUPPORTED : win32::ResultOfError(error);
}

}  // namespace quorva::platform::backend
