#include "quorva/files/long_path.h"

#include <cstring>

namespace quorva {

bool IsLongPath(const char* path) { return strnlen(path, LONG_PATH_LENGTH) >= static_cast<size_t>(LONG_PATH_LENGTH); }

bool FitsPathText(const char* path) { return strnlen(path, PATH_TEXT_SIZE) < static_cast<size_t>(PATH_TEXT_SIZE); }

// The directory is read when it is first left, so that calls on short paths
// pay nothing for the guard.
WorkingDirectoryGuard::WorkingDirectoryGuard() { savedText_[0] = '\0'; }

WorkingDirectoryGuard::~WorkingDirectoryGuard() { Restore(); }

bool WorkingDirectoryGuard::EnterDirectoryOf(const char* path, char* name) {
    name[0] = '\0';
    if (!FitsPathText(path)) return false;
    if (!saved_) {
        saved_.emplace();
        GetWorkingDirectory(savedText_);
        if (!saved_->IsSaved()) savedText_[0] = '\0';
    }
    // Without the saved directory there is no way back (and without its
    // text no measure of a relative path), and a directory longer
    // than the platform keeps as its working directory cannot be entered:
    // where the platform takes the whole path, the operation goes by it,
    // from the caller's own working directory.
    switch (ChooseLongPathRoute(path, savedText_)) {
    case LongPathRoute::WORKING_DIRECTORY: break;
    case LongPathRoute::WHOLE_PATH:
        Restore();
        std::memcpy(name, path, std::strlen(path) + 1);
        return true;
    case LongPathRoute::UNREACHABLE: Restore(); return false;
    }
    changed_ = true;
    if (ChangeDriveAndDirectory(PathDirectory(path)) != 0) {
        // The drive may have been selected before the directory change failed.
        Restore();
        return false;
    }
    const char* bare = PathFileName(path);
    std::memcpy(name, bare, std::strlen(bare) + 1);
    return true;
}

void WorkingDirectoryGuard::Restore() {
    if (!changed_) return;
    (void)saved_->Restore();
    changed_ = false;
}

}  // namespace quorva
