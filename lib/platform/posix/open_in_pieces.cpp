// POSIX backend: generic UNIX code only.
#include "quorva/platform/posix/open_in_pieces.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace quorva::platform::posix {

namespace {

// A text longer than this is opened in pieces (PATH_MAX is 4096).
constexpr size_t PIECE_LIMIT = 3000;

}  // namespace

int OpenInPieces(int base, const std::string& text, int lastFlags) {
    const int directoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    int current = base;
    size_t position = 0;
    while (text.size() - position > PIECE_LIMIT) {
        size_t end = text.rfind('/', position + PIECE_LIMIT);
        if (end == std::string::npos || end <= position) end = text.find('/', position + 1);
        if (end == std::string::npos) break;
        // A leading "/" opens the root itself.
        const std::string piece = end == 0 ? "/" : text.substr(position, end - position);
        const int next = openat(current, piece.c_str(), directoryFlags);
        const int saved = errno;
        if (current != base) close(current);
        errno = saved;
        if (next < 0) return -1;
        current = next;
        position = end + 1;
    }
    const int opened = openat(current, text.c_str() + position, directoryFlags | lastFlags);
    const int saved = errno;
    if (current != base) close(current);
    errno = saved;
    return opened;
}

}  // namespace quorva::platform::posix
