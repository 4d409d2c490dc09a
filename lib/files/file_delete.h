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
/// Whether the file is there is asked of the name as the file system resolves
/// it (no wildcard, no search, its own rule of case): "A.TXT" beside a.txt
/// deletes nothing where the file system tells the two apart, and "*.txt"
/// never stands for a file.
bool DeleteFileForced(const char* path);

/// Deletes every entry of directory that is no directory and whose name
/// matches "*.<extension>" ("*" for all; letters without regard to case),
/// read-only ones too, each as DeleteFileForced would but by the directory's
/// handle and the name exactly as the directory read gave it: a name holding
/// a separator, ".." or a drive form ("..\\x.txt", "a\\b") is that one entry
/// and is never joined into a path, so nothing outside the directory or
/// below it is touched. A link goes as the link (nothing is changed through
/// it), a pipe, socket or device as its name. Entries whose deletion fails do
/// not change the result. The directory itself is opened as named, a link
/// followed, with the reconnect-and-retry rule.
/// A bare drive such as "C:" is completed to "C:\" in the caller's buffer,
/// which needs room for one more character. 1 when the directory is not found
/// (an empty text, a drive root or any text ending in a separator counts as
/// not found), else 0.
int DeleteFilesByExtension(char* directory, const char* extension);

/// DeleteFilesByExtension(directory, "*").
int DeleteAllFiles(char* directory);

}  // namespace quorva
