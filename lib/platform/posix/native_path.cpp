// POSIX backend: generic UNIX code only.
#include "quorva/platform/posix/native_path.h"

#include <cstdlib>

namespace quorva::platform::posix {

bool DriveDirectory(char letter, std::string* directory) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return false;
    const std::string variable = std::string("QUORVA_DRIVE_") + letter;
    const char* mapped = std::getenv(variable.c_str());
    // A variable set to an empty text counts as unset: C then falls back to "/", any other letter
    // fails.
    if (mapped != nullptr && mapped[0] != '\0') {
        *directory = mapped;
        return true;
    }
    if (letter == 'C') {
        *directory = "/";
        return true;
    }
    return false;
}

bool NativePath(const char* path, std::string* native) {
    native->clear();
    const char* rest = path;
    // The first test keeps path[1] from reading past the end of an empty text. When the letter has
    // no mapping, native stays empty.
    if (path[0] != '\0' && path[1] == ':') {
        if (!DriveDirectory(path[0], native)) return false;
        rest = path + 2;
        // "C:" alone is the drive's root; "C:name" is read as "C:\name".
        if (rest[0] != '\0' && rest[0] != '\\' && rest[0] != '/') native->push_back('/');
        // With C at "/", "C:\a\b" would give "//a/b"; dropping the mapping's slash gives "/a/b".
        // "C:" alone has no separator behind it, so its "/" stays.
        if (!native->empty() && native->back() == '/' && (rest[0] == '\\' || rest[0] == '/')) {
            native->pop_back();
        }
    }
    for (const char* c = rest; *c != '\0'; ++c) native->push_back(*c == '\\' ? '/' : *c);
    return true;
}

}  // namespace quorva::platform::posix
