#include "quorva/files/file_delete.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "quorva/engine/delete_walk.h"
#include "quorva/engine/root_opener.h"
#include "quorva/files/file_tests.h"
#include "quorva/files/long_path.h"
#include "quorva/paths/network_drives.h"
#include "quorva/platform/path_style.h"
#include "quorva/platform/system_calls.h"
#include "quorva/platform/wildcard.h"

namespace quorva {

namespace {

// After a removal: the name, as the file system resolves it, names no file
// any more. Not a search: another case of the name or a wildcard in it may
// find a file that this path does not name (and that the removal left
// alone). A directory of that name is no file.
bool IsGone(const char* path) {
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
    // A drive root, and any text ending in a separator, names no directory
    // to clear here.
    const size_t length = std::strlen(directory);
    if (length == 0 || platform::IsSeparator(directory[length - 1])) return 1;
    engine::KeptRoot root;
    if (root.Open(directory) != platform::OS_OK) {
        ReconnectDriveOfPath(directory);
        if (root.Open(directory) != platform::OS_OK) return 1;
    }
    // Each name goes from the directory's read to its removal as the token
    // it was: a name holding a separator, ".." or a drive form is never
    // joined into a path that could name a file elsewhere.
    const std::string pattern = std::string("*.") + extension;
    engine::DeleteOptions options;
    options.matches = [&pattern](const char* name) { return platform::WildcardMatch(pattern.c_str(), name); };
    options.forced = true;
    options.rootOnly = true;
    (void)engine::DeleteInside(root.Handle(), options);
    return 0;
}

int DeleteAllFiles(char* directory) { return DeleteFilesByExtension(directory, "*"); }

}  // namespace quorva
