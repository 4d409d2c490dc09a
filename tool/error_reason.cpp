/*
 * Turns the cause of a failed system call into the short phrase that warnings and errors put in
 * brackets; callers take an empty result as the sign to use their wording without a reason.
 */
#include "tool/error_reason.h"

#include <cstdio>

#include "tool/messages.h"

namespace quorva::tool {

std::string ReasonText(const platform::NativeError& error) {
    switch (error.cause) {
    case platform::ErrorCause::NONE: return "";
    case platform::ErrorCause::ACCESS_DENIED: return REASON_ACCESS_DENIED;
    case platform::ErrorCause::NOT_FOUND: return REASON_NOT_FOUND;
    case platform::ErrorCause::NAME_TOO_LONG: return REASON_NAME_TOO_LONG;
    case platform::ErrorCause::INPUT_OUTPUT: return REASON_INPUT_OUTPUT;
    case platform::ErrorCause::NO_SPACE: return REASON_NO_SPACE;
    case platform::ErrorCause::TOO_MANY_LINKS: return REASON_TOO_MANY_LINKS;
    case platform::ErrorCause::NOT_READY: return REASON_NOT_READY;
    case platform::ErrorCause::TOO_MANY_OPEN: return REASON_TOO_MANY_OPEN;
    case platform::ErrorCause::OUTPUT_CLOSED: return REASON_OUTPUT_CLOSED;
    // OTHER leaves the switch, so the system's own number is formatted below, as it is for a value
    // with no case here.
    case platform::ErrorCause::OTHER: break;
    }
    char text[64];
    (void)std::snprintf(text, sizeof(text), REASON_SYSTEM_ERROR, error.code);
    return text;
}

}  // namespace quorva::tool
