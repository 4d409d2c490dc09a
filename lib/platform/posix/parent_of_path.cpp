// POSIX backend: generic UNIX code only.
//
// The one place where a caller's path text becomes a directory handle and a
// name token. The text is parsed here once, with the library's notation
// (drive letters, either separator); nothing below ever parses a name again.
#include <errno.h>
#include <fcntl.h>

#include <cstring>
#include <string>

#include "quorva/platform/backend.h"
#include "quorva/platform/path_style.h"
#include "quorva/platform/posix/name_token.h"
#include "quorva/platform/posix/native_path.h"
#include "quorva/platform/posix/open_in_pieces.h"

namespace quorva::platform::backend {

namespace {

// "X:" with nothing but separators behind it: the root of a drive, which has
// no last element whatever directory the letter maps to.
bool IsDriveRoot(const char* path) {
    if (path[0] == '\0' || path[1] != ':') return false;
    for (const char* c = path + 2; *c != '\0'; ++c) {
        if (!IsSeparator(*c)) return false;
    }
    return true;
}

OsResult ParentOpenResult(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG: return OsCode::GONE;
    default: return posix::ResultOfError(error);
    }
}

}  // namespace

OsResult OpenParentOf(const char* path, DirectoryHandle* parent, NameTokenBuffer* last) {
    *parent = NO_DIRECTORY;
    last->bytes = 0;
    if (path == nullptr || path[0] == '\0' || IsDriveRoot(path)) return OsCode::WRONG_KIND;
    std::string native;
    if (!posix::NativePath(path, &native)) return OsCode::GONE;
    // A trailing separator names the directory itself.
    while (!native.empty() && native.back() == '/') native.pop_back();
    if (native.empty()) return OsCode::WRONG_KIND;
    const size_t slash = native.rfind('/');
    const std::string element = slash == std::string::npos ? native : native.substr(slash + 1);
    if (element == "." || element == ".." || element.size() > NAME_TOKEN_CAPACITY) return OsCode::WRONG_KIND;
    std::string directory = slash == std::string::npos ? std::string(".") : native.substr(0, slash + 1);
    // "<dir>/." needs search permission, which every call on the name needs.
    if (directory.back() != '/') directory.push_back('/');
    directory.push_back('.');
    int opened = posix::OpenInPieces(AT_FDCWD, directory, 0);
    // A directory that may be searched but not read still lets its entries
    // be examined, opened and removed by name.
    if (opened < 0 && errno == EACCES) opened = posix::OpenInPieces(AT_FDCWD, directory, O_PATH);
    if (opened < 0) return ParentOpenResult(errno);
    *parent = static_cast<DirectoryHandle>(opened);
    std::memcpy(last->data, element.data(), element.size());
    last->bytes = static_cast<uint16_t>(element.size());
    return OsCode::OK;
}

}  // namespace quorva::platform::backend
