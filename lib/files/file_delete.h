/// \file
/// Deleting files: one file whatever its attributes, or every file of one
/// directory (all, or those with one extension). Subdirectories and their
/// content are never touched.
#pragma once

namespace quorva {

/// Lifts the file's attributes (read-only included) and removes it. True only
/// when the file is really gone afterwards: a file that is still there, or
/// whose directory exists but cannot be entered or read, gives false. A file
/// that did not exist gives true. A removal that fails leaves the file's
/// attributes as they were. A directory is left alone, its attributes too, and
/// gives true (no file of that name is found). Paths of any length up to 599 characters
/// (longer ones give false); a long path is handled under its bare name in its
/// directory, and the working directory is the same again afterwards.
bool DeleteFileForced(const char* path);

/// Deletes every file matching "<directory>\*.<extension>" ("*" for all) with
/// DeleteFileForced; files whose deletion fails do not change the result.
/// A bare drive such as "C:" is completed to "C:\" in the caller's buffer,
/// which needs room for one more character. 1 when the directory is not found
/// (an empty text, or a drive root, counts as not found), else 0.
int DeleteFilesByExtension(char* directory, const char* extension);

/// DeleteFilesByExtension(directory, "*").
int DeleteAllFiles(char* directory);

}  // namespace quorva
