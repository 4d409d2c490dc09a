#include "quorva/files/file_delete.h"

#include <cstdint>
#include <cstdio>

#include "quorva/files/file_tests.h"
#include "quorva/files/long_path.h"
#include "quorva/platform/system_calls.h"

namespace quorva {

namespace {

// After a removal: not found by a search, and not reachable by name either (a
// directory that can be entered but not listed hides its files from a search).
// A directory of that name is no file.
bool IsGone(const char* path) {
    if (FileExists(path)) return false;
    const uint32_t attributes = platform::Os().getAttributes(path);
    return attributes == platform::INVALID_ATTRIBUTES || (attributes & platform::ATTRIBUTE_DIRECTORY) != 0;
}

// A directory is no file to delete: it keeps itself and its attributes, and
// the file is not found. A removal that does not happen leaves the file's
// attributes as they were.
bool RemoveAndCheck(const char* path) {
    auto& os = platform::Os();
    const uint32_t attributes = os.getAttributes(path);
    if (attributes != platform::INVALID_ATTRIBUTES && (attributes & platform::ATTRIBUTE_DIRECTORY) != 0) {
        return IsGone(path);
    }
    (void)os.setAttributes(path, 0);
    (void)os.removeFile(path);
    if (IsGone(path)) return true;
    if (attributes != platform::INVALID_ATTRIBUTES) (void)os.setAttributes(path, attributes);
    return false;
}

}  // namespace

bool DeleteFileForced(const char* path) {
    if (!FitsPathText(path)) return false;
    if (!IsLongPath(path)) return RemoveAndCheck(path);
    WorkingDirectoryGuard guard;
    char name[PATH_TEXT_SIZE];
    if (guard.EnterDirectoryOf(path, name)) return RemoveAndCheck(name);
    // A directory that cannot be entered may still hold the file: only a
    // directory that is not there at all vouches for its absence.
    return GetFileAttributesLong(PathDirectory(path)) == platform::INVALID_ATTRIBUTES;
}

int DeleteFilesByExtension(char* directory, const char* extension) {
    AppendBackslash(directory);
    if (directory[0] == '\0' || !DirectoryExists(directory)) return 1;
    char pattern[PATH_TEXT_SIZE];
    const int patternLength = std::snprintf(pattern, sizeof(pattern), "%s\\*.%s", directory, extension);
    // A pattern that does not fit names no file the library could delete.
    if (patternLength < 0 || patternLength >= static_cast<int>(sizeof(pattern))) return 0;
    auto& os = platform::Os();
    platform::DirectoryEntry entry;
    const platform::SearchHandle search = os.findFirst(pattern, &entry);
    if (search == platform::NO_SEARCH) return 0;
    do {
        if ((entry.attributes & platform::ATTRIBUTE_DIRECTORY) != 0) continue;
        char file[PATH_TEXT_SIZE];
        const int fileLength = std::snprintf(file, sizeof(file), "%s\\%s", directory, entry.name);
        if (fileLength > 0 && fileLength < static_cast<int>(sizeof(file))) DeleteFileForced(file);
    } while (os.findNext(search, &entry) == 0);
    os.findClose(search);
    return 0;
}

int DeleteAllFiles(char* directory) { return DeleteFilesByExtension(directory, "*"); }

}  // namespace quorva
