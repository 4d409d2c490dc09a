// The scanner's tree operations that change files: clearing a tree and
// copying a tree's files into another tree.
#include <cstdio>
#include <cstring>

#include "files/directory_create.h"
#include "files/file_copy_keep_times.h"
#include "files/file_delete.h"
#include "files/directory_link.h"
#include "files/file_tests.h"
#include "paths/path_names.h"
#include "platform/system_calls.h"
#include "scan/dir_scanner.h"
#include "scan/listing_core.h"
#include "scan/remove_empty_tree.h"

namespace quorva {

namespace {

// The roots a clearing must never empty. The bare drive forms ("C:", "C:\")
// never get here: they name no directory. A three-character text on a
// fixed drive ("C:x") is refused as well, as it always was.
bool IsProtectedRoot(const char* dir) {
    auto& os = platform::Os();
    if (os.isVolumeRoot(dir)) return true;
    if (std::strlen(dir) <= 3 && dir[0] != '\0' && dir[1] == ':') {
        const char drive[3] = {dir[0], ':', '\0'};
        if (os.driveType(drive) == platform::DRIVE_TYPE_FIXED) return true;
    }
    return false;
}

// A file is first removed as it is: a link to a file goes as a link, and
// only what resists (a read-only file) gets its attributes lifted, which
// would otherwise reach through a link to its target.
void DeleteListedFile(const char* path) {
    if (platform::Os().removeFile(path) == 0) return;
    (void)DeleteFileForced(path);
}

// Whether directory (dir or below it, as a walk listed it) still reaches its
// files without passing through a link: a directory of the tree that another
// process replaced by a link since the walk must not lead the deletion out.
bool StillInside(const char* dir, const char* directory) {
    const size_t rootLength = std::strlen(dir);
    const size_t length = std::strlen(directory);
    if (length < rootLength || std::strncmp(dir, directory, rootLength) != 0) return false;
    char prefix[SCAN_PATH_SIZE];
    if (length >= sizeof(prefix)) return false;
    for (size_t end = rootLength + 1; end <= length; ++end) {
        if (end < length && directory[end] != '\\') continue;
        std::memcpy(prefix, directory, end);
        prefix[end] = '\0';
        if (end > rootLength && IsLinkPath(prefix)) return false;
    }
    return true;
}

}  // namespace

int DirScanner::ClearTree(char* dir, const char* list, bool removeRoot) {
    AppendBackslash(dir);
    if (!DirectoryExists(dir)) return 0;
    if (IsProtectedRoot(dir)) return 1;
    const int n = ListFilesInTree(dir, list);
    const char* checked = nullptr;  // the directory last found inside
    bool inside = false;
    for (int i = 0; i < n; ++i) {
        if (checked == nullptr || std::strcmp(checked, EntryDirectory(i)) != 0) {
            checked = EntryDirectory(i);
            inside = StillInside(dir, checked);
        }
        if (inside) DeleteListedFile(EntryPath(i));
    }
    // Links go with everything else only when every file went.
    bool everyFile = false;
    for (int slot = 0; slot < extensionCount_; ++slot) {
        if (std::strcmp(extensionFilters_[slot], "*") == 0) everyFile = true;
    }
    Reset();
    listing::GatherSink subdirectories;
    listing::ListSubdirectories(subdirectories, dir, listing::Settings());
    for (int i = 0; i < subdirectories.Count(); ++i) {
        const char* path = subdirectories.At(i)->path;
        if (IsLinkPath(path)) {
            if (everyFile) (void)RemoveDirectoryLink(path);
        } else {
            (void)(everyFile ? RemoveEmptyTreeAndLinks(path) : RemoveEmptyTree(path));
        }
    }
    if (removeRoot) (void)(everyFile ? RemoveEmptyTreeAndLinks(dir) : RemoveEmptyTree(dir));
    return n;
}

int DirScanner::CopyFilesInTree(char* src, char* dst, const char* list) {
    AppendBackslash(src);
    AppendBackslash(dst);
    if (!DirectoryExists(src)) return 1;
    if (!DirectoryExists(dst)) (void)CreateDirectoryPath(dst);
    const int n = ListFilesInTree(src, list);
    for (int i = 0; i < n; ++i) {
        char target[PATH_TEXT_SIZE];
        const int length = dst[0] != '\0'
                               ? std::snprintf(target, sizeof(target), "%s\\%s", dst, EntryRelativePath(i))
                               : std::snprintf(target, sizeof(target), "%s", EntryRelativePath(i));
        // A target that does not fit is passed over like any failed copy.
        if (length < 0 || length >= static_cast<int>(sizeof(target))) continue;
        char directory[PATH_TEXT_SIZE];
        std::snprintf(directory, sizeof(directory), "%s", PathDirectory(target));
        if (directory[0] != '\0') (void)CreateDirectoryPath(directory);
        (void)CopyFileKeepTimes(EntryPath(i), target);
    }
    Reset();
    return 0;
}

}  // namespace quorva
