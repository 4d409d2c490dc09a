// POSIX backend: generic UNIX code, and Linux's /proc for the umask.
//
// The permission bits a copy gives what it made: the source's, less the
// process's umask, as a new file gets them.
#include <errno.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cstring>

#include "quorva/platform/backend.h"
#include "quorva/platform/posix/name_token.h"

namespace quorva::platform::backend {

namespace {

// The umask can only be read by setting it, which would change it for a
// moment under every other thread's creates; Linux tells it in /proc.
mode_t ProcessUmask() {
    if (FILE* status = fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned value = 0;
        bool found = false;
        while (!found && fgets(line, sizeof line, status) != nullptr) {
            found = std::strncmp(line, "Umask:", 6) == 0 && sscanf(line + 6, "%o", &value) == 1;
        }
        (void)fclose(status);
        if (found) return static_cast<mode_t>(value & 0777);
    }
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

mode_t ModeOf(uint32_t permissions) { return static_cast<mode_t>(permissions & 0777) & ~ProcessUmask(); }

}  // namespace

OsResult SetFilePermissions(FileHandle file, uint32_t permissions) {
    return fchmod(static_cast<int>(file), ModeOf(permissions)) == 0 ? OsCode::OK : posix::ResultOfError(errno);
}

OsResult SetDirectoryPermissions(DirectoryHandle directory, uint32_t permissions) {
    return fchmod(static_cast<int>(directory), ModeOf(permissions)) == 0 ? OsCode::OK : posix::ResultOfError(errno);
}

}  // namespace quorva::platform::backend
