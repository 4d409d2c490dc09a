/// \file
/// How the platform writes a path for a person to read, and the marks every
/// layer reads in a path text.
#pragma once

#include <cstddef>

#include "quorva/platform/platform_facts.h"

namespace quorva::platform {

/// PathSeparator and QuoteCanBeInPath: facts of the platform
/// (platform_facts.h, included above).

/// The table's pathCharacters (system_call_list.h), kept here for the callers
/// of 2.1; the library calls the entry.
/// The length of a path text as the platform's path limits count it, in
/// characters: on Windows the UTF-16 units of the process code page's text
/// (under UTF-8 one character may take up to four bytes), on POSIX its bytes.
size_t PathCharacters(const char* path);

/// A separator between the names of a path text: either slash, on every
/// platform, as the library's callers may write either.
inline bool IsSeparator(char c) { return c == '\\' || c == '/'; }
/// The same for a wide text.
inline bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

/// The names "." and "..", which every listing passes over.
inline bool IsDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace quorva::platform
