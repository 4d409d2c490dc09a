// Win32 backend: only code for the Windows API and its C runtime.
#include "quorva/platform/win32/handle_results.h"

#include "quorva/platform/native_error.h"
#include "quorva/platform/win32/native_calls.h"

namespace quorva::platform::win32 {

namespace {

OsCode CodeOfError(DWORD error) {
    switch (error) {
    case ERROR_SUCCESS: return OsCode::OK;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return OsCode::GONE;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_USER_MAPPED_FILE: return OsCode::REFUSED;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return OsCode::EXISTS;
    case ERROR_DIR_NOT_EMPTY: return OsCode::NOT_EMPTY;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case DISK_QUOTA_EXCEEDED: return OsCode::NO_SPACE;
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
    case ERROR_NOT_READY:
    case ERROR_SEEK:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_NETNAME_DELETED:
    case ERROR_SEM_TIMEOUT: return OsCode::IO_ERROR;
    case ERROR_DIRECTORY: return OsCode::WRONG_KIND;
    default: return OsCode::FAILED;
    }
}

}  // namespace

OsResult FailureOfError(OsCode code, DWORD error) {
    RecordNativeError(static_cast<int>(error));
    return Failure(code, static_cast<int>(error));
}

OsResult ResultOfError(DWORD error) {
    if (error == ERROR_SUCCESS) return OsCode::OK;
    return FailureOfError(CodeOfError(error), error);
}

OsResult ResultOfLastError() {
    const DWORD error = GetLastError();
    return error != ERROR_SUCCESS ? ResultOfError(error) : OsResult(OsCode::FAILED);
}

OsResult ResultOfStatus(LONG status) {
    if (status >= 0) return OsCode::OK;
    // The codes a status tells more exactly than the error it maps to; the
    // result still carries that error, as the record has not held it.
    const auto carrying = [status](OsCode code) {
        const auto error = static_cast<int>(Native().statusToError(status));
        return OsResult(code, NativeError{error, CauseOfNativeError(error)});
    };
    switch (status) {
    case STATUS_OBJECT_NAME_COLLISION: return carrying(OsCode::EXISTS);
    case STATUS_DELETE_PENDING:  // the entry is on its way out
        return carrying(OsCode::GONE);
    case STATUS_FILE_IS_A_DIRECTORY:
    case STATUS_NOT_A_DIRECTORY: return carrying(OsCode::WRONG_KIND);
    case STATUS_DIRECTORY_NOT_EMPTY: return carrying(OsCode::NOT_EMPTY);
    default: return ResultOfError(Native().statusToError(status));
    }
}

bool IsLink(DWORD attributes, DWORD tag) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && (tag == 0 || (tag & NAME_SURROGATE_BIT) != 0);
}

void Classify(DWORD attributes, DWORD tag, uint8_t* kind, uint8_t* flags) {
    const bool link = IsLink(attributes, tag);
    *flags = link ? LISTED_LINK : 0;
    // The socket tag 0x80000023 lacks the bit 0x20000000, so a socket is marked special but not a
    // link.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && tag == SOCKET_TAG) *flags |= LISTED_SPECIAL;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        *kind = link ? LISTED_DIRECTORY_LINK : LISTED_DIRECTORY;
    } else {
        *kind = LISTED_FILE;
    }
}

}  // namespace quorva::platform::win32
