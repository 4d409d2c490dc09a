// POSIX backend: generic UNIX code only.
//
// There is one working directory and no current drive: the drive of a path is
// part of its mapping, so selecting a drive changes nothing and only tells
// whether the letter names a drive.
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/posix/native_path.h"

namespace quorva::platform::backend {

bool GetWorkingDirectory(char* buffer, int limit) {
    if (limit <= 0) return false;
    std::vector<char> work(static_cast<size_t>(limit));
    if (getcwd(work.data(), work.size()) == nullptr) return false;
    std::memcpy(buffer, work.data(), std::strlen(work.data()) + 1);
    return true;
}

int ChangeDrive(int number) {
    if (number < 1 || number > 26) return -1;
    std::string directory;
    return posix::DriveDirectory(static_cast<char>('A' + number - 1), &directory) ? 0 : -1;
}

int ChangeDirectory(const char* path) {
    std::string native;
    if (path[0] == '\0' || !posix::NativePath(path, &native)) return -1;
    return chdir(native.c_str()) == 0 ? 0 : -1;
}

}  // namespace quorva::platform::backend
