/// \file
/// The marks every layer reads in a path text. How the platform writes one
/// (its separator) is a fact of the platform (platform_facts.h); how long the
/// platform's limits take one to be, the table's pathCharacters.
#pragma once

namespace quorva::platform {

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
