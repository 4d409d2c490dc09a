// POSIX backend: generic UNIX code only.
//
// There is one working directory and no current drive: the drive of a path is
// part of its mapping, so selecting a drive changes nothing and only tells
// whether the letter names a drive.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "quorva/platform/backend.h"
#include "quorva/platform/posix/name_token.h"
#include "quorva/platform/posix/native_path.h"

namespace quorva::platform::backend {

OsResult GetWorkingDirectory(char* buffer, int limit) {
    if (limit <= 0) return posix::ResultOfError(ERANGE);
    std::vector<char> work(static_cast<size_t>(limit));
    if (getcwd(work.data(), work.size()) == nullptr) return posix::ResultOfError(errno);
    std::memcpy(buffer, work.data(), std::strlen(work.data()) + 1);
    return OsCode::OK;
}

OsResult ChangeDrive(int number) {
    if (number < 1 || number > 26) return OsCode::WRONG_KIND;
    std::string directory;
    return posix::DriveDirectory(static_cast<char>('A' + number - 1), &directory) ? OsCode::OK : OsCode::GONE;
}

OsResult ChangeDirectory(const char* path) {
    std::string native;
    if (path[0] == '\0' || !posix::NativePath(path, &native)) return OsCode::GONE;
    return chdir(native.c_str()) == 0 ? OsCode::OK : posix::ResultOfError(errno);
}

// The directory itself, held open: the way back needs no path text, so it
// works for a directory of any depth and one renamed in the meantime. A
// directory the caller may enter but not read is held by O_PATH where Linux
// offers it.
SavedDirectory SaveWorkingDirectory() {
#ifdef O_PATH
    const int held = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
#else
    const int held = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
    return held < 0 ? NO_SAVED_DIRECTORY : static_cast<SavedDirectory>(held);
}

OsResult RestoreWorkingDirectory(SavedDirectory saved) {
    if (saved == NO_SAVED_DIRECTORY) return OsCode::GONE;
    return fchdir(static_cast<int>(saved)) == 0 ? OsCode::OK : posix::ResultOfError(errno);
}

void ReleaseWorkingDirectory(SavedDirectory saved) {
    if (saved != NO_SAVED_DIRECTORY) close(static_cast<int>(saved));
}

}  // namespace quorva::platform::backend
