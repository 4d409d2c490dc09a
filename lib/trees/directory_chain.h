/// \file
/// Making a directory together with the missing directories above it.
#pragma once

namespace quorva {

/// 0 when the directory exists afterwards (also when it existed before), 1 when
/// it does not. Missing parents are made first, from the nearest one that
/// exists, by cutting the text at its last separator (a backslash or a slash,
/// both separate in a caller's text); a text without one, or with only a
/// leading one, has no parent to make. The text is not changed. Whether a
/// directory is there is asked of the name as the file system resolves it
/// (NamesDirectory, files/file_tests.h), never by a search, so a wildcard or
/// another case of an existing name never counts as that directory.
int CreateDirectoryChain(const char* path);

}  // namespace quorva
