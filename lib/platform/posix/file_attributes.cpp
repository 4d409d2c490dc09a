// POSIX backend: generic UNIX code only.
//
// The attribute word is derived from the mode and the name: read-only is the
// owner's missing write permission, hidden a leading dot, system never.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "quorva/platform/backend.h"
#include "quorva/platform/calendar.h"
#include "quorva/platform/posix/entry_attributes.h"
#include "quorva/platform/posix/name_token.h"
#include "quorva/platform/posix/native_path.h"
#include "quorva/platform/posix/read_only_mode.h"
#include "quorva/platform/posix/stat_entry.h"
#include "quorva/platform/posix/file_time_conversion.h"

namespace quorva::platform::backend {

namespace {

using posix::FileTimeFromPosixTime;
using posix::PosixTimeFromFileTime;

// The find record of a path whose last element is a plain name (no wildcard,
// not "." or ".."), from one status call; false when the path is anything
// else or the name does not exist in exactly this case.
bool FindExactName(const char* path, FindRecord* record) {
    const char* name = path;
    for (const char* c = path; *c != '\0'; ++c) {
        if (*c == '\\' || *c == '/') name = c + 1;
    }
    if (name == path && path[0] != '\0' && path[1] == ':') name = path + 2;
    if (name[0] == '\0' || std::strpbrk(name, "*?") != nullptr || std::strcmp(name, ".") == 0 ||
        std::strcmp(name, "..") == 0 || std::strlen(name) > static_cast<size_t>(ENTRY_NAME_LENGTH)) {
        return false;
    }
    std::string native;
    if (!posix::NativePath(path, &native)) return false;
    struct stat info;
    if (lstat(native.c_str(), &info) != 0) return false;
    bool isLink = false;
    if (S_ISLNK(info.st_mode)) {
        isLink = true;
        struct stat target;
        if (stat(native.c_str(), &target) == 0) info = target;
        else info.st_size = 0;
    }
    std::memset(record, 0, sizeof(*record));
    record->attributes = posix::AttributesOf(info, name, isLink);
    record->writeTime = FileTimeFromPosixTime(info.st_mtim);
    record->accessTime = FileTimeFromPosixTime(info.st_atim);
    // No creation time is kept: the last write stands in for it.
    record->creationTime = record->writeTime;
    const uint64_t size = S_ISDIR(info.st_mode) ? 0 : static_cast<uint64_t>(info.st_size);
    record->sizeHigh = static_cast<uint32_t>(size >> 32);
    record->sizeLow = static_cast<uint32_t>(size & 0xFFFFFFFFu);
    std::memcpy(record->name, name, std::strlen(name));
    return true;
}

}  // namespace

uint32_t GetAttributes(const char* path) {
    std::string native;
    if (path[0] == '\0' || !posix::NativePath(path, &native)) return INVALID_ATTRIBUTES;
    DirectoryEntry entry;
    if (!posix::StatEntry(AT_FDCWD, native.c_str(), &entry, posix::LinkAs::TARGET)) return INVALID_ATTRIBUTES;
    return entry.attributes;
}

OsResult SetAttributes(const char* path, uint32_t attributes) {
    std::string native;
    if (!posix::NativePath(path, &native)) return OsCode::GONE;
    return posix::SetReadOnlyAt(AT_FDCWD, native.c_str(), attributes);
}

OsResult SetFileTimes(const char* path, const FileTime* /*creation: not kept on POSIX*/, const FileTime* access,
                      const FileTime* write) {
    std::string native;
    if (!posix::NativePath(path, &native)) return OsCode::GONE;
    const posix::PosixTime times[2] = {PosixTimeFromFileTime(access), PosixTimeFromFileTime(write)};
    return utimensat(AT_FDCWD, native.c_str(), times, 0) == 0 ? OsCode::OK : posix::ResultOfError(errno);
}

bool FileTimeToSystemTime(const FileTime* fileTime, SystemTime* systemTime) {
    return CalendarFromFileTime(*fileTime, systemTime);
}

bool SystemTimeToFileTime(const SystemTime* systemTime, FileTime* fileTime) {
    return FileTimeFromCalendar(*systemTime, fileTime);
}

bool FindFile(const char* path, FindRecord* record) {
    // A plain name is looked up directly, with the times to the nanosecond;
    // a pattern, or a name that only matches in another case, is searched.
    if (FindExactName(path, record)) return true;
    DirectoryEntry entry;
    const SearchHandle search = FindFirst(path, &entry);
    if (search == NO_SEARCH) return false;
    // The entry is read; a failing close loses nothing of it.
    (void)FindClose(search);
    if (entry.writeTime == TIME_NOT_READ) {
        std::string directory = path;
        const size_t separator = directory.find_last_of("\\/");
        directory = separator == std::string::npos ? std::string() : directory.substr(0, separator);
        if (!ReadEntryTimes(directory.c_str(), &entry)) entry.writeTime = entry.accessTime = 0;
    }
    std::memset(record, 0, sizeof(*record));
    record->attributes = entry.attributes;
    const int64_t creation = entry.creationTime == NO_TIME ? entry.writeTime : entry.creationTime;
    record->creationTime = FileTimeFromUnixSeconds(creation);
    record->accessTime = FileTimeFromUnixSeconds(entry.accessTime);
    record->writeTime = FileTimeFromUnixSeconds(entry.writeTime);
    record->sizeHigh = static_cast<uint32_t>(entry.fullSize >> 32);
    record->sizeLow = static_cast<uint32_t>(entry.fullSize & 0xFFFFFFFFu);
    std::memcpy(record->name, entry.name, sizeof(record->name) - 1);
    return true;
}

}  // namespace quorva::platform::backend
