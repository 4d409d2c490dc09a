#include "quorva/files/file_tests.h"

#include <cstring>

#include "quorva/basics/path_split.h"
#include "quorva/files/long_path.h"
#include "quorva/files/reconnect_retry.h"
#include "quorva/paths/network_drives.h"
#include "quorva/platform/os_types.h"
#include "quorva/platform/path_style.h"
#include "quorva/platform/system_calls.h"

namespace quorva {

namespace {

bool IsDirectory(const platform::DirectoryEntry& entry) {
    return (entry.attributes & platform::ATTRIBUTE_DIRECTORY) != 0;
}

// "dir\." and "dir\..": some searches resolve them and report the directory
// they lead to under its own name; either way they name no directory entry.
bool EndsInDotElement(const char* path) {
    // The last element ends the text, so its view is a terminated text.
    return platform::IsDotOrDotDot(SplitAtLastSeparator(path).name.data());
}

// The attribute word of path as the file system resolves it, with the
// reconnect-and-retry rule.
uint32_t ResolvedAttributes(const char* path) {
    auto& os = platform::Os();
    const uint32_t attributes = os.getAttributes(path);
    if (attributes != platform::INVALID_ATTRIBUTES) return attributes;
    ReconnectDriveOfPath(path);
    return os.getAttributes(path);
}

bool EndsInSeparator(const char* path) {
    const size_t length = std::strlen(path);
    return length > 0 && platform::IsSeparator(path[length - 1]);
}

}  // namespace

bool NamesFile(const char* path) {
    const uint32_t attributes = ResolvedAttributes(path);
    return attributes != platform::INVALID_ATTRIBUTES && (attributes & platform::ATTRIBUTE_DIRECTORY) == 0;
}

bool NamesDirectory(const char* path) {
    if (path[0] == '\0' || EndsInSeparator(path) || EndsInDotElement(path)) return false;
    const uint32_t attributes = ResolvedAttributes(path);
    return attributes != platform::INVALID_ATTRIBUTES && (attributes & platform::ATTRIBUTE_DIRECTORY) != 0;
}

bool FileExists(const char* pattern) {
    platform::DirectoryEntry entry;
    return FindEntryReconnect(pattern, &entry) && !IsDirectory(entry);
}

bool FileExistsLong(const char* path) {
    if (!FitsPathText(path)) return false;
    if (!IsLongPath(path)) return FileExists(path);
    WorkingDirectoryGuard guard;
    char name[PATH_TEXT_SIZE];
    // name may come back as the whole path, which is then searched from the caller's own
    // directory.
    if (!guard.EnterDirectoryOf(path, name)) return false;
    return FileExists(name);
}

bool DirectoryExists(const char* path) {
    if (EndsInDotElement(path)) return false;
    platform::DirectoryEntry entry;
    return FindEntryReconnect(path, &entry) && IsDirectory(entry) && !platform::IsDotOrDotDot(entry.name);
}

uint32_t FileSize(const char* pattern) {
    platform::DirectoryEntry entry;
    // An empty file gives 0 too, so 0 does not prove absence.
    return FindEntryReconnect(pattern, &entry) ? entry.size : 0;
}

TimeValue FileWriteTime(const char* pattern) {
    platform::DirectoryEntry entry;
    if (!FindEntryReconnect(pattern, &entry)) return 0;
    CompleteEntryTimes(pattern, &entry);
    return entry.writeTime;
}

}  // namespace quorva
