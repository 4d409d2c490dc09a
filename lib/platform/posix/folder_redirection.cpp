// POSIX backend: generic UNIX code only.
//
// No folder is shown under another's name here; full paths are formed from
// the text alone, without asking whether the path exists.
#include <unistd.h>

#include <vector>

#include "quorva/platform/backend.h"
#include "quorva/platform/posix/native_path.h"

namespace quorva::platform::backend {

void FolderRedirectionOf(FolderRedirection* redirection) { *redirection = FolderRedirection(); }

bool FullPath(const char* path, std::string* full) {
    std::string native;
    if (!posix::NativePath(path, &native)) return false;
    if (native.empty() || native[0] != '/') {
        std::vector<char> directory(4096);
        while (getcwd(directory.data(), directory.size()) == nullptr) {
            if (directory.size() >= (1u << 20)) return false;
            directory.resize(directory.size() * 2);
        }
        native = std::string(directory.data()) + "/" + native;
    }
    // "." and ".." by the text, as Windows forms a full path: a link on the
    // way is not looked at.
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= native.size()) {
        size_t end = native.find('/', start);
        if (end == std::string::npos) end = native.size();
        const std::string name = native.substr(start, end - start);
        if (name == "..") {
            if (!names.empty()) names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.push_back(name);
        }
        start = end + 1;
    }
    full->clear();
    for (const std::string& name : names) *full += "/" + name;
    if (full->empty()) *full = "/";
    return true;
}

}  // namespace quorva::platform::backend
