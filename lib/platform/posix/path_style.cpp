// POSIX backend: generic UNIX code only.
#include <cstring>
#include "quorva/platform/posix/native_path.h"

#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

size_t PathCharacters(const char* path) { return std::strlen(path); }

std::string PlatformPathForm(const char* path) {
    std::string native;
    if (posix::NativePath(path, &native)) return native;
    // A letter that maps to no directory: nothing to put in its place.
    native = path;
    for (char& c : native) {
        if (c == '\\') c = '/';
    }
    return native;
}

}  // namespace quorva::platform::backend
