#include "tool/error_reason.h"

#include <cstdio>

#include "tool/messages.h"

namespace quorva::tool {

std::string ReasonText(const platform::NativeError& error) {
    switch (error.cause) {
    case platform::ErrorCause::None: return "";
    case platform::ErrorCause::AccessDenied: return REASON_ACCESS_DENIED;
    case platform::ErrorCause::NotFound: return REASON_NOT_FOUND;
    case platform::ErrorCause::NameTooLong: return REASON_NAME_TOO_LONG;
    case platform::ErrorCause::InputOutput: return REASON_INPUT_OUTPUT;
    case platform::ErrorCause::NoSpace: return REASON_NO_SPACE;
    case platform::ErrorCause::TooManyLinks: return REASON_TOO_MANY_LINKS;
    case platform::ErrorCause::Other: break;
    }
    char text[64];
    std::snprintf(text, sizeof(text), REASON_SYSTEM_ERROR, error.code);
    return text;
}

}  // namespace quorva::tool
