// Name matching with the wildcards of the platform's directory search, for
// backends whose OS search has no patterns of its own or matches more than
// the library's rule.
#pragma once

namespace quorva::platform {

// True when name matches pattern: * any run of characters, ? one character,
// letters compared without regard to case as the backend's file system
// compares names (Windows: by the system's case table, "ÄPFEL" is "äpfel";
// POSIX: the letters A to Z). "*" and "*.*" match every name; a pattern
// ending in a dot matches names without a dot ("*." the names without an
// extension).
bool WildcardMatch(const char* pattern, const char* name);

}  // namespace quorva::platform
