/// \file
/// Creating a directory together with its missing parents.
#pragma once

namespace quorva {

/// True when the directory exists afterwards (also when it existed before).
/// Missing parents are made first, climbing at most up to a drive root ("C:\")
/// and never above it: a path on a missing drive or a read-only medium gives
/// false. A bare drive such as "C:" is completed to "C:\" in the caller's
/// buffer, which needs room for one more character, and gives false. A path
/// that ends in a separator gives false, although the directory may have been
/// made. Paths of 600 characters or more give false and make nothing.
/// Whether a directory is there is asked of the name as the file system
/// resolves it (NamesDirectory, files/file_tests.h), never by a search: with
/// "Daten" present, "daten" is made anew where the file system tells the
/// two apart (ext4), and "D*" or "Dat?n" never stand for "Daten".
bool CreateDirectoryPath(char* path);

}  // namespace quorva
