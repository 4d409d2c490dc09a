/// \file
/// How the platform writes a path for a person to read, and the marks every
/// layer reads in a path text.
#pragma once

#include <cstddef>

#include "quorva/basics/path_marks.h"

namespace quorva::platform {

/// The separator that joins the names below a path in a text the library
/// hands out (a message, a name it reports): '\\' on Windows, '/' on POSIX.
/// A caller's own text keeps the separators it was given.
char PathSeparator();

/// Whether a path can hold a double quote. Windows: never, so a quote in an
/// argument is the command line's quoting gone astray (a batch file's
/// "%ZIEL%\" ends in \", which reads as a quote inside the argument). POSIX:
/// a name may hold one like any other byte.
bool QuoteCanBeInPath();

/// The length of a path text as the platform's path limits count it, in
/// characters: on Windows the UTF-16 units of the process code page's text
/// (under UTF-8 one character may take up to four bytes), on POSIX its bytes.
size_t PathCharacters(const char* path);

/// The separators and dot names, which the floor of plain helpers holds.
using quorva::IsDotOrDotDot;
using quorva::IsSeparator;

}  // namespace quorva::platform
