// POSIX backend: generic UNIX code only.
#include "quorva/platform/platform_facts.h"

#include <errno.h>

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
    default: return ErrorCause::OTHER;
    }
}

char PathSeparator() { return '/'; }

bool QuoteCanBeInPath() { return true; }

int MaxExitCode() { return 255; }

}  // namespace quorva::platform
