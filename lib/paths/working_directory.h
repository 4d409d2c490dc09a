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

}  // namespace quorva
