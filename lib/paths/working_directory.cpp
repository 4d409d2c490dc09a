#include "paths/working_directory.h"

#include <cstring>

#include "platform/system_calls.h"

namespace quorva {

char* GetWorkingDirectory(char* buffer) {
    char work[WORKING_DIRECTORY_SIZE];
    std::memset(work, 0, sizeof(work));
    if (!platform::Os().getWorkingDirectory(work, WORKING_DIRECTORY_SIZE - 1)) work[0] = '\0';
    std::memcpy(buffer, work, std::strlen(work) + 1);
    return buffer;
}

int ChangeDriveAndDirectory(const char* path) {
    auto& os = platform::Os();
    (void)os.changeDrive(static_cast<unsigned char>(path[0]) - 64);
    return os.changeDirectory(path) == 0 ? 0 : -1;
}

}  // namespace quorva
