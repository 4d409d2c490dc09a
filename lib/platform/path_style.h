/// \file
/// How the platform writes a path for a person to read, and the marks every
/// layer reads in a path text.
#pragma once

#include <cstddef>
#include <string>

#include "quorva/basics/path_marks.h"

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

/// The table's platformPathForm (system_call_list.h), for every caller.
/// The platform's own form of any path text the library takes or hands out,
/// for a caller that passes it on to the system or to another library
/// (fopen, std::filesystem, a shell). The library's paths keep the form they
/// are documented in, so that stored and compared texts stay as they were:
/// a directory and a name joined with a backslash ("/srv/x\\a.txt"), a drive
/// letter that the POSIX backend maps ("C:\\proc/1"). This gives:
/// - POSIX: a leading drive letter and colon replaced by the directory the
///   letter maps to (C: is "/" unless QUORVA_DRIVE_C names another;
///   QUORVA_DRIVE_<X> for every letter), and every backslash a slash:
///   "/srv/x/a.txt", "/proc/1". A letter that maps to nothing stays as it is,
///   its backslashes slashes all the same ("R:/a"). A name that holds a
///   backslash of its own cannot be told apart in a joined path; the library
///   never hands such a name out (its listings leave it out as unnameable).
/// - Windows: the text as it is.
/// Every call of the library takes either form.
std::string PlatformPathForm(const char* path);

/// The separators and dot names, which the floor of plain helpers holds.
using quorva::IsDotOrDotDot;
using quorva::IsSeparator;

}  // namespace quorva::platform
