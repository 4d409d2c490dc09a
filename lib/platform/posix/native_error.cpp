// POSIX backend: generic UNIX code only.
#include "platform/native_error.h"

#include <errno.h>

namespace quorva::platform {

ErrorCause CauseOfNativeError(int code) {
    switch (code) {
    case 0:
        return ErrorCause::None;
    case EACCES:
    case EPERM:
        return ErrorCause::AccessDenied;
    case ENOENT:
    case ENOTDIR:
    case ENXIO:
    case ENODEV:
        return ErrorCause::NotFound;
    case ENAMETOOLONG:
        return ErrorCause::NameTooLong;
    case EIO:
        return ErrorCause::InputOutput;
    case ENOSPC:
    case EDQUOT:
        return ErrorCause::NoSpace;
    case EMLINK:
    case ELOOP:
        return ErrorCause::TooManyLinks;
    default:
        return ErrorCause::Other;
    }
}

bool FlushOutput(std::FILE* stream) {
    // No reason from an earlier failure may pass for this one.
    ClearNativeError();
    errno = 0;
    const bool flushed = std::fflush(stream) == 0;
    if (flushed && !std::ferror(stream)) return true;
    RecordNativeError(errno);
    return false;
}

}  // namespace quorva::platform
