// The process's working directory: read it, and step into a directory and back.
#pragma once

namespace quorva {

// Size of a buffer for GetWorkingDirectory.
constexpr int WORKING_DIRECTORY_SIZE = 260;

// The working directory (at most 258 characters) into a caller buffer of at
// least WORKING_DIRECTORY_SIZE characters; an empty text when it is longer.
// Returns the buffer.
char* GetWorkingDirectory(char* buffer);

// Selects the drive of an absolute path that begins with an upper-case drive
// letter (silently nothing for any other first character) and makes the path
// the working directory. 0 on success, -1 when the directory change failed.
int ChangeDriveAndDirectory(const char* path);

// How a path of LONG_PATH_LENGTH characters or more is reached.
enum class LongPathRoute {
    WORKING_DIRECTORY,  // its directory made current, the bare name used
    WHOLE_PATH,         // the whole text handed to the platform
    UNREACHABLE,        // neither: answered as a file that is not there
};

// The route for path, given the caller's working directory as saved
// (GetWorkingDirectory; empty when it could not be read). Through the
// working directory whenever the platform takes the path's directory as its
// working directory (its full length, a relative one measured from the saved
// directory, within the platform's limit) and there is a way back; otherwise
// by the whole path where the platform takes the whole text. The path itself
// is the caller's to check against PATH_TEXT_SIZE.
LongPathRoute ChooseLongPathRoute(const char* path, const char* savedWorkingDirectory);

}  // namespace quorva
