// POSIX backend: generic UNIX code only.
#include "quorva/platform/posix/owned_link.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace quorva::platform::posix {

bool MayFollowLink(int directory, const char* name, struct stat* link, bool* isLink) {
    *isLink = false;
    if (fstatat(directory, name, link, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (!S_ISLNK(link->st_mode)) {
        // ENOTDIR with *isLink false tells an entry that is no link from a stranger's link, which
        // gives ELOOP with *isLink true.
        errno = ENOTDIR;
        return false;
    }
    *isLink = true;
    struct stat holder;
    if (fstat(directory, &holder) != 0) return false;
    if (link->st_uid == geteuid() || link->st_uid == holder.st_uid) return true;
    errno = ELOOP;
    return false;
}

bool IsStillTheLink(int directory, const char* name, const struct stat& link) {
    struct stat now;
    // The lookup must not follow the link, or the target's status would be compared. The owner
    // counts too, since a freed inode number can be given to a new link.
    return fstatat(directory, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(now.st_mode) &&
           now.st_dev == link.st_dev && now.st_ino == link.st_ino && now.st_uid == link.st_uid;
}

}  // namespace quorva::platform::posix
