// POSIX backend: generic UNIX code only.
#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

// Names are bytes; the terminals that show them read UTF-8.
void TextEncodingOf(TextEncoding* encoding) { *encoding = TextEncoding(); }

}  // namespace quorva::platform::backend
