// POSIX backend: generic UNIX code only.
#include "quorva/platform/posix/name_token.h"

#include <errno.h>

#include <cstring>

#include "quorva/platform/native_error.h"

namespace quorva::platform::posix {

TokenName::TokenName(NameToken token) {
    text_[0] = '\0';
    if (token.data == nullptr || token.bytes == 0 || token.bytes > NAME_TOKEN_CAPACITY) return;
    std::memcpy(text_, token.data, token.bytes);
    text_[token.bytes] = '\0';
    if (std::memchr(text_, '\0', token.bytes) != nullptr || std::memchr(text_, '/', token.bytes) != nullptr) return;
    if (std::strcmp(text_, ".") == 0 || std::strcmp(text_, "..") == 0) return;
    valid_ = true;
}

int ResultOfError(int error) {
    RecordNativeError(error);
    switch (error) {
    case ENOENT: return OS_GONE;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case ETXTBSY: return OS_REFUSED;
    case EEXIST: return OS_EXISTS;
    case ENOTEMPTY: return OS_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT: return OS_NO_SPACE;
    case EIO: return OS_IO_ERROR;
    default: return OS_FAILED;
    }
}

}  // namespace quorva::platform::posix
