// Win32 backend: only code for the Windows API and its C runtime.
#include <windows.h>

#include "quorva/platform/backend.h"
#include "quorva/platform/win32/handle_results.h"
#include "quorva/platform/win32/native_path.h"

namespace quorva::platform::backend {

namespace {

FILETIME ToPlatform(const FileTime& time) { return FILETIME{time.lowDateTime, time.highDateTime}; }

}  // namespace

uint32_t GetAttributes(const char* path) {
    if (path[0] == '\0') return INVALID_ATTRIBUTES;
    return GetFileAttributesW(win32::WidePath(path).c_str());
}

OsResult SetFileTimes(const char* path, const FileTime* creation, const FileTime* access, const FileTime* write) {
    // Only the right to write attributes, which a read-only file grants, and
    // every kind of sharing, so that a file another program holds open for
    // writing gets its times too. Backup semantics let the handle open a
    // directory as well as a file.
    const HANDLE file = CreateFileW(win32::WidePath(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return win32::ResultOfError(GetLastError());
    FILETIME times[3];
    if (creation != nullptr) times[0] = ToPlatform(*creation);
    if (access != nullptr) times[1] = ToPlatform(*access);
    if (write != nullptr) times[2] = ToPlatform(*write);
    const BOOL done = SetFileTime(file, creation != nullptr ? &times[0] : nullptr,
                                  access != nullptr ? &times[1] : nullptr, write != nullptr ? &times[2] : nullptr);
    const DWORD error = done ? ERROR_SUCCESS : GetLastError();
    CloseHandle(file);
    return win32::ResultOfError(error);
}

bool FileTimeToSystemTime(const FileTime* fileTime, SystemTime* systemTime) {
    const FILETIME time = ToPlatform(*fileTime);
    SYSTEMTIME fields;
    if (!::FileTimeToSystemTime(&time, &fields)) return false;
    *systemTime = SystemTime{fields.wYear, fields.wMonth,  fields.wDayOfWeek, fields.wDay,
                             fields.wHour, fields.wMinute, fields.wSecond,    fields.wMilliseconds};
    return true;
}

bool SystemTimeToFileTime(const SystemTime* systemTime, FileTime* fileTime) {
    const SYSTEMTIME fields = {systemTime->year, systemTime->month,  systemTime->dayOfWeek, systemTime->day,
                               systemTime->hour, systemTime->minute, systemTime->second,    systemTime->milliseconds};
    FILETIME time;
    if (!::SystemTimeToFileTime(&fields, &time)) return false;
    *fileTime = FileTime{time.dwLowDateTime, time.dwHighDateTime};
    return true;
}

}  // namespace quorva::platform::backend
