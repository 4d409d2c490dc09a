// POSIX backend: generic UNIX code only.
#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

// POSIX file systems tell names apart byte for byte; the searches of the
// library fold only A to Z, as they always have, and leave every other byte
// as it is.
bool FoldNameCase(const char* /*text*/, std::u32string* /*folded*/) { return false; }

}  // namespace quorva::platform::backend
