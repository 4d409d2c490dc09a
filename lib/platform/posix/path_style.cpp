// POSIX backend: generic UNIX code only.
#include <cstring>

#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

size_t PathCharacters(const char* path) { return std::strlen(path); }

}  // namespace quorva::platform::backend
