// POSIX backend: generic UNIX code, and Linux's O_PATH, so that a directory
// that may be searched but not read is still a step of the way.
//
// A chain of directories made one name at a time, each below the handle of
// the one before: a link on the way leads the making elsewhere only when
// its owner vouches for it (owned_link.h).
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "quorva/platform/backend.h"
#include "quorva/platform/native_error.h"
#include "quorva/platform/posix/name_token.h"
#include "quorva/platform/posix/native_path.h"
#include "quorva/platform/posix/owned_link.h"

namespace quorva::platform::backend {

namespace {

constexpr int STEP_FLAGS = O_PATH | O_DIRECTORY | O_CLOEXEC;

// The directory name below directory, made when missing: a descriptor, or
// -1 and the result why not in *code.
int Step(int directory, const std::string& name, OsResult* code) {
    int next = openat(directory, name.c_str(), STEP_FLAGS | O_NOFOLLOW);
    if (next < 0 && errno == ENOENT) {
        // Another maker may be quicker: its directory serves as well.
        if (mkdirat(directory, name.c_str(), 0777) != 0 && errno != EEXIST) {
            *code = posix::ResultOfError(errno);
            return -1;
        }
        next = openat(directory, name.c_str(), STEP_FLAGS | O_NOFOLLOW);
    }
    if (next >= 0 || (errno != ENOTDIR && errno != ELOOP)) {
        if (next < 0) *code = posix::ResultOfError(errno);
        return next;
    }
    struct stat link;
    bool isLink = false;
    if (!posix::MayFollowLink(directory, name.c_str(), &link, &isLink)) {
        *code = posix::FailureOfError(isLink ? OsCode::IS_LINK : OsCode::WRONG_KIND, errno);
        return -1;
    }
    next = openat(directory, name.c_str(), STEP_FLAGS);
    if (next >= 0 && !posix::IsStillTheLink(directory, name.c_str(), link)) {
        close(next);
        *code = OsCode::IS_LINK;
        return -1;
    }
    if (next < 0) *code = errno == ENOTDIR ? OsResult(OsCode::WRONG_KIND) : posix::ResultOfError(errno);
    return next;
}

}  // namespace

OsResult MakeDirectoryChain(const char* path) {
    std::string native;
    if (path[0] == '\0' || !posix::NativePath(path, &native)) return OsCode::GONE;
    int current = open(native[0] == '/' ? "/" : ".", STEP_FLAGS);
    if (current < 0) return posix::ResultOfError(errno);
    OsResult code;
    for (size_t at = 0; at < native.size() && code == OsCode::OK;) {
        const size_t end = native.find('/', at);
        const std::string name = native.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? native.size() : end + 1;
        if (name.empty() || name == ".") continue;
        const int next = Step(current, name, &code);
        close(current);
        current = next;
    }
    if (current >= 0) close(current);
    return code;
}

}  // namespace quorva::platform::backend
