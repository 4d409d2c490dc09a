// POSIX backend: generic UNIX code only.
#include "quorva/platform/native_error.h"

#include <errno.h>

#include "quorva/platform/backend.h"
#include "quorva/platform/platform_facts.h"
#include "quorva/platform/posix/name_token.h"

namespace quorva::platform {

ErrorCause CauseOfNativeError(int code) {
    switch (code) {
    case 0: return ErrorCause::NONE;
    case EACCES:
    case EPERM: return ErrorCause::ACCESS_DENIED;
    case ENOENT:
    case ENOTDIR:
    case ENXIO:
    case ENODEV: return ErrorCause::NOT_FOUND;
    case ENAMETOOLONG: return ErrorCause::NAME_TOO_LONG;
    case EIO: return ErrorCause::INPUT_OUTPUT;
    case ENOSPC:
    case EDQUOT: return ErrorCause::NO_SPACE;
    case EMLINK:
    case ELOOP: return ErrorCause::TOO_MANY_LINKS;
    case ENOMEDIUM: return ErrorCause::NOT_READY;
    case EMFILE:
    case ENFILE: return ErrorCause::TOO_MANY_OPEN;
    case EPIPE: return ErrorCause::OUTPUT_CLOSED;
    default: return ErrorCause::OTHER;
    }
}

}  // namespace quorva::platform

namespace quorva::platform::backend {

OsResult FlushOutput(std::FILE* stream) {
    // No reason from an earlier failure may pass for this one.
    ClearNativeError();
    errno = 0;
    const bool flushed = std::fflush(stream) == 0;
    if (flushed && !std::ferror(stream)) return OsCode::OK;
    // errno stays 0 where only an earlier write failed, whose error is gone
    // by now: OS_FAILED without a reason.
    return posix::ResultOfError(errno);
}

}  // namespace quorva::platform::backend
