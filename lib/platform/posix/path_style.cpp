// POSIX backend: generic UNIX code only.
#include "quorva/platform/path_style.h"

#include <cstring>

namespace quorva::platform {

char PathSeparator() { return '/'; }

bool QuoteCanBeInPath() { return true; }

size_t PathCharacters(const char* path) { return std::strlen(path); }

}  // namespace quorva::platform
