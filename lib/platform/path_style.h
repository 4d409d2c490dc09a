// How the platform writes a path for a person to read.
#pragma once

namespace quorva::platform {

// The separator that joins the names below a path in a text the library
// hands out (a message, a name it reports): '\\' on Windows, '/' on POSIX.
// A caller's own text keeps the separators it was given.
char PathSeparator();

}  // namespace quorva::platform
