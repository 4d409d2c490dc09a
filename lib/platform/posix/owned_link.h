// Which links the calls that make a place to write follow: the rule of
// Linux's protected_symlinks, for every directory and not only for sticky
// ones. A link is followed when its owner is the caller or the owner of the
// directory that holds it: whoever owns a folder may point its names
// elsewhere on purpose, a stranger who may only write there may not.
#pragma once

#include <sys/stat.h>

namespace quorva::platform::posix {

// Whether name below directory is a link that may be followed by the rule
// above; *link gets its own status. False (errno set) when it cannot be
// looked at; false with *isLink when it is a link by someone else.
bool MayFollowLink(int directory, const char* name, struct stat* link, bool* isLink);

// Whether name below directory is still the very link that was looked at
// (the same object and owner), after an open that followed it: a link
// swapped meanwhile leads wherever its maker wanted.
bool IsStillTheLink(int directory, const char* name, const struct stat& link);

}  // namespace quorva::platform::posix
