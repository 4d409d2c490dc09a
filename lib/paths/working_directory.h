/// \file
/// The process's working directory: read it, and step into a directory and back.
#pragma once

#include "quorva/platform/os_types.h"

namespace quorva {

/// Size of a buffer for GetWorkingDirectory.
constexpr int WORKING_DIRECTORY_SIZE = 260;

/// The working directory (at most 258 characters) into a caller buffer of at
/// least WORKING_DIRECTORY_SIZE characters; an empty text when it is longer.
/// It is in the platform's form ("/home/a" on POSIX, "C:\\Daten" on
/// Windows). Returns the buffer.
char* GetWorkingDirectory(char* buffer);

/// Selects the drive of an absolute path that begins with an upper-case drive
/// letter (silently nothing for any other first character) and makes the path
/// the working directory. 0 on success, -1 when the directory change failed.
int ChangeDriveAndDirectory(const char* path);

/// The working directory kept for a step into another directory and back, in
/// the platform's own form: the single-byte text may not spell it (Windows
/// keeps names in UTF-16, "bār" has no bytes in code page 1252), and a
/// directory made current from such a text would be another one or none.
/// Saved when made, released when destroyed.
class SavedWorkingDirectory {
public:
    SavedWorkingDirectory();
    ~SavedWorkingDirectory();
    SavedWorkingDirectory(const SavedWorkingDirectory&) = delete;
    SavedWorkingDirectory& operator=(const SavedWorkingDirectory&) = delete;

    /// False when the working directory could not be had; Restore then fails.
    bool IsSaved() const { return saved_ != platform::NO_SAVED_DIRECTORY; }

    /// Makes the saved directory current again: 0, or -1 when it cannot be.
    int Restore() const;

private:
    platform::SavedDirectory saved_;
};

/// How a path of LONG_PATH_LENGTH characters or more is reached.
enum class LongPathRoute {
    WORKING_DIRECTORY,  ///< its directory made current, the bare name used
    WHOLE_PATH,  ///< the whole text handed to the platform
    UNREACHABLE,  ///< neither: answered as a file that is not there
};

/// The route for path, given the caller's working directory as saved
/// (GetWorkingDirectory; empty when it could not be read). Through the
/// working directory whenever the platform takes the path's directory as its
/// working directory (its full length, a relative one measured from the saved
/// directory, within the platform's limit) and there is a way back; otherwise
/// by the whole path where the platform takes the whole text. The path itself
/// is the caller's to check against PATH_TEXT_SIZE.
LongPathRoute ChooseLongPathRoute(const char* path, const char* savedWorkingDirectory);

}  // namespace quorva
