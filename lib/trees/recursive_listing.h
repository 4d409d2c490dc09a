// The depth-first listing of every file below a directory into the tables.
#pragma once

namespace quorva {

// Lists the files of dir (as ListFilesSorted does, from start on), writes dir
// beside each of them into fileDirectories, then walks the subdirectories in
// the order of ListSubdirectories, each as "%s\\%s" of dir and its name, the
// same way. Directory links are never entered.
//
// Afterwards positions start .. start + result - 1 of fileNames, fileSizes,
// fileSizesExact and fileDirectories describe the files in walk order,
// lastCount is the result and, for a walk from index 0, listedSize the sum of
// their sizes. The walk stops at TABLE_CAPACITY entries. tableOverflow is set
// whenever a matching file was left out: the table was full, or a name or a
// directory (TABLE_PATH_SIZE - 1 characters at most) did not fit its field.
// A start outside 0 .. TABLE_CAPACITY lists nothing.
int ListFilesRecursive(const char* dir, const char* extensions, int start);

// As ListFilesRecursive, with exactly one extension of any length ("c" lists
// the files *.c; "" or "*" lists every file), for callers that must not take
// a short extension for "all files".
int ListFilesRecursiveWithExtension(const char* dir, const char* extension, int start);

}  // namespace quorva
