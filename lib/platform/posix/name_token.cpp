// POSIX backend: generic UNIX code only.
#include "quorva/platform/posix/name_token.h"

#include <errno.h>

#include <cstring>

#include "quorva/platform/native_error.h"

namespace quorva::platform::posix {

namespace {

OsCode CodeOfError(int error) {
    switch (error) {
    case ENOENT: return OsCode::GONE;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case ETXTBSY: return OsCode::REFUSED;
    case EEXIST: return OsCode::EXISTS;
    case ENOTEMPTY: return OsCode::NOT_EMPTY;
    case ENOSPC:
    case EDQUOT: return OsCode::NO_SPACE;
    case EIO: return OsCode::IO_ERROR;
    default: return OsCode::FAILED;
    }
}

}  // namespace

TokenName::TokenName(NameToken token) {
    text_[0] = '\0';
    // An early return leaves valid_ false and text_ an empty string; a token of exactly
    // NAME_TOKEN_CAPACITY bytes still fits, as text_ has one more for the terminator.
    if (token.data == nullptr || token.bytes == 0 || token.bytes > NAME_TOKEN_CAPACITY) return;
    std::memcpy(text_, token.data, token.bytes);
    text_[token.bytes] = '\0';
    // The searches run over token.bytes, not up to the first terminator: the bytes 'a', '\0', 'b'
    // would otherwise pass and be looked up as "a". A refused name stays in text_, so CStr() is
    // meant for use only after Valid().
    if (std::memchr(text_, '\0', token.bytes) != nullptr || std::memchr(text_, '/', token.bytes) != nullptr) return;
    if (std::strcmp(text_, ".") == 0 || std::strcmp(text_, "..") == 0) return;
    valid_ = true;
}

OsResult FailureOfError(OsCode code, int error) {
    RecordNativeError(error);
    return Failure(code, error);
}

OsResult ResultOfError(int error) { return FailureOfError(CodeOfError(error), error); }

}  // namespace quorva::platform::posix
