// POSIX backend: generic UNIX code only.
//
// A symbolic link read and made as itself, for a move to another file
// system: the link arrives as a link, its target never opened.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "quorva/platform/backend.h"
#include "quorva/platform/posix/name_token.h"

namespace quorva::platform::backend {

OsResult ReadLinkAt(DirectoryHandle parent, NameToken token, std::string* target) {
    const posix::TokenName name(token);
    if (!name.Valid()) return OsCode::WRONG_KIND;
    std::vector<char> text(256);
    for (;;) {
        const ssize_t got = readlinkat(static_cast<int>(parent), name.CStr(), text.data(), text.size());
        if (got < 0) return errno == EINVAL ? OsCode::WRONG_KIND : posix::ResultOfError(errno);
        if (static_cast<size_t>(got) < text.size()) {
            target->assign(text.data(), static_cast<size_t>(got));
            return OsCode::OK;
        }
        // Cut off: read again with room to spare.
        if (text.size() >= (1u << 20)) return OsCode::FAILED;
        text.resize(text.size() * 4);
    }
}

OsResult MakeLinkAt(DirectoryHandle parent, NameToken token, const std::string* target) {
    const posix::TokenName name(token);
    if (!name.Valid() || target->empty() || target->find('\0') != std::string::npos) return OsCode::WRONG_KIND;
    return symlinkat(target->c_str(), static_cast<int>(parent), name.CStr()) == 0 ? OsCode::OK
                                                                                  : posix::ResultOfError(errno);
}

}  // namespace quorva::platform::backend
