// POSIX backend: generic UNIX code only.
#include "quorva/platform/text_encoding.h"

namespace quorva::platform {

// Names are bytes; the terminals that show them read UTF-8.
const TextEncoding& ProcessTextEncoding() {
    static const TextEncoding encoding;
    return encoding;
}

}  // namespace quorva::platform
