// POSIX backend: generic UNIX code only.
#include <errno.h>

#include <cstdio>

#include "quorva/platform/backend.h"
#include "quorva/platform/native_error.h"

namespace quorva::platform::backend {

bool FlushOutput(std::FILE* stream) {
    // No reason from an earlier failure may pass for this one.
    ClearNativeError();
    errno = 0;
    const bool flushed = std::fflush(stream) == 0;
    if (flushed && !std::ferror(stream)) return true;
    RecordNativeError(errno);
    return false;
}

}  // namespace quorva::platform::backend
