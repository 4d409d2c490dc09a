// Win32 backend: only code for the Windows API and its C runtime.
#include "quorva/platform/native_error.h"

#include <windows.h>

#include <cstdlib>

#include "quorva/platform/backend.h"
#include "quorva/platform/platform_facts.h"
#include "quorva/platform/win32/handle_results.h"
#include "quorva/platform/win32/native_calls.h"

namespace quorva::platform {

namespace {

using win32::DISK_QUOTA_EXCEEDED;

}  // namespace

ErrorCause CauseOfNativeError(int code) {
    switch (static_cast<DWORD>(code)) {
    case ERROR_SUCCESS: return ErrorCause::NONE;
    case ERROR_NOT_READY: return ErrorCause::NOT_READY;
    case ERROR_TOO_MANY_OPEN_FILES: return ErrorCause::TOO_MANY_OPEN;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_NETWORK_ACCESS_DENIED: return ErrorCause::ACCESS_DENIED;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_DEV_NOT_EXIST: return ErrorCause::NOT_FOUND;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW: return ErrorCause::NAME_TOO_LONG;
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
    case ERROR_SEEK:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE: return ErrorCause::INPUT_OUTPUT;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case DISK_QUOTA_EXCEEDED: return ErrorCause::NO_SPACE;
    case ERROR_TOO_MANY_LINKS:
    case ERROR_CANT_RESOLVE_FILENAME: return ErrorCause::TOO_MANY_LINKS;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED: return ErrorCause::OUTPUT_CLOSED;
    default: return ErrorCause::OTHER;
    }
}

}  // namespace quorva::platform

namespace quorva::platform::backend {

OsResult FlushOutput(std::FILE* stream) {
    // No reason from an earlier failure may pass for this one.
    ClearNativeError();
    // The C runtime may have written (and failed) before this flush: it
    // writes a pipe at the end of each printf. The system's error of that
    // write is gone by now, but the runtime keeps it in _doserrno.
    const DWORD before = std::ferror(stream) != 0 ? static_cast<DWORD>(_doserrno) : ERROR_SUCCESS;
    // The C runtime's write ends in WriteFile, whose error stays the
    // thread's last one, unless the runtime calls the system again after it
    // (wine's does): then its _doserrno still holds it.
    SetLastError(ERROR_SUCCESS);
    _doserrno = 0;
    const bool flushed = std::fflush(stream) == 0;
    if (flushed && !std::ferror(stream)) return OsCode::OK;
    DWORD error = GetLastError();
    if (error == ERROR_SUCCESS) error = static_cast<DWORD>(_doserrno);
    if (error == ERROR_SUCCESS) error = before;
    return error != ERROR_SUCCESS ? win32::ResultOfError(error) : OsResult(OsCode::FAILED);
}

}  // namespace quorva::platform::backend
