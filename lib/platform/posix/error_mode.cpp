// POSIX backend: generic UNIX code only.
//
// The system never stops a program with a box a person must answer: a
// missing medium or a failed open is a plain error result already.
#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

void QuietErrorBoxes() {}

}  // namespace quorva::platform::backend
