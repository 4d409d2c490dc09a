// Directory links for tests, where the platform can make them: a symbolic
// link through the standard library, or under wine (whose directory links are
// the host's symbolic links, and whose C++ library makes none) by the host's
// ln, started like any program. A link made counts only when the library's
// OS table reports it as one (a directory with ATTRIBUTE_REPARSE_POINT).
#pragma once

#include <string>

namespace quorva::testing {

// Makes base/link point to base/target (both relative, with slashes). False
// and a reason for GTEST_SKIP when no directory link can be made here.
bool MakeDirectoryLink(const std::string& base, const std::string& target, const std::string& link,
                       std::string* reason);

// Whether this process made links by the host's tool (under wine), whose
// trees the standard library cannot remove.
bool HostLinksMade();

// Whether the platform removes a directory link itself through the OS table
// (the directory call, else the file call) and leaves what it points to:
// Windows and POSIX do; wine 8 does not (it reports the host's links as links,
// but its directory call removes an empty target instead and keeps the link).
// Tried on a link made in base for the purpose.
bool PlatformRemovesDirectoryLinks(const std::string& base);

// Whether an entry opened by name below its directory's handle, as the tree
// engine opens it, is the link itself when it is one: Windows and POSIX open
// it so; wine 8 opens what the host's link points to. Tried on a link made in
// base for the purpose; false also when no link can be made.
bool PlatformOpensLinksAsThemselves(const std::string& base);

}  // namespace quorva::testing
