/// \file
/// Making a directory together with the missing directories above it.
#pragma once

namespace quorva {

/// 0 when the directory exists afterwards (also when it existed before), 1 when
/// it does not. Missing parents are made first: from the text's start (its
/// root, or the working directory for a relative text) one name at a time,
/// each made and opened below the one before, so nothing is ever made
/// anywhere else; either separator separates. A link on the way is followed
/// only when its owner is the caller or the owner of the directory holding
/// it (on POSIX; Windows follows links as the system does): a link someone
/// else planted in a folder others may write to gives 1, and nothing is made
/// beyond it. Whether the directory is there at the end is asked of the name
/// as the file system resolves it (NamesDirectory, files/file_tests.h),
/// never by a search, so a wildcard or another case of an existing name
/// never counts as that directory. The text is not changed.
int CreateDirectoryChain(const char* path);

}  // namespace quorva
