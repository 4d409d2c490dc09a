/// \file
/// The directory-change technique for paths of LONG_PATH_LENGTH characters or
/// more: the path's directory becomes the working directory for the duration of
/// one operation, the file is handled under its bare name, and the caller's
/// working directory is current again before the operation returns. Where the
/// platform keeps no working directory that long (Windows: MAX_PATH - 2) but
/// takes whole long paths, the whole path is used instead.
#pragma once

#include <optional>

#include "quorva/paths/path_names.h"
#include "quorva/paths/working_directory.h"

namespace quorva {

/// True when the path has LONG_PATH_LENGTH characters or more.
bool IsLongPath(const char* path);

/// True when the path fits a PATH_TEXT_SIZE buffer (at most 599 characters).
/// Longer paths are refused by the operations that keep a copy of them.
bool FitsPathText(const char* path);

/// Saves the working directory before it first leaves it, and makes it current
/// again when destroyed (or told to Restore): the very directory, whatever the
/// code page can spell of its name.
class WorkingDirectoryGuard {
public:
    WorkingDirectoryGuard();
    ~WorkingDirectoryGuard();
    WorkingDirectoryGuard(const WorkingDirectoryGuard&) = delete;
    WorkingDirectoryGuard& operator=(const WorkingDirectoryGuard&) = delete;

    /// Makes the directory of path current and copies the bare file name into
    /// name (a PATH_TEXT_SIZE buffer). Where the platform cannot take that
    /// directory as its working directory (it is too long, or the saved
    /// directory was too long to be read and so could not be made current
    /// again) but takes the whole path, name gets the whole path instead and
    /// the caller's directory stays current: the operation reaches the same
    /// file either way. False for a path that does not fit PATH_TEXT_SIZE,
    /// when the directory cannot be made current, and where neither way
    /// reaches the path; the saved directory is then current and name is
    /// empty, so no bare name is ever used in an unknown directory.
    bool EnterDirectoryOf(const char* path, char* name);

    /// Makes the saved directory current again (if it was left).
    void Restore();

private:
    /// The text measures relative paths; the way back is the saved directory.
    char savedText_[WORKING_DIRECTORY_SIZE];
    std::optional<SavedWorkingDirectory> saved_;
    bool changed_ = false;
};

}  // namespace quorva
