// POSIX backend: generic UNIX code only.
#include "quorva/platform/path_style.h"

#include <cstring>
#include "quorva/platform/posix/native_path.h"

namespace quorva::platform {

char PathSeparator() { return '/'; }

bool QuoteCanBeInPath() { return true; }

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

}  // namespace quorva::platform
