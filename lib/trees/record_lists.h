/// \file
/// The program-wide growable lists of the unlimited listings, and their
/// totals (lastCount and listedSize are shared with the directory tables).
#pragma once

#include <cstddef>
#include <cstdint>

#include "quorva/trees/growable_list.h"

namespace quorva {

/// Size of every text the growable listings hold, terminator included.
constexpr int RECORD_TEXT_SIZE = 260;

/// One file or directory of a record walk; zero-filled before it is written.
struct TreeRecord {
    char name[RECORD_TEXT_SIZE];  ///< name of the file or directory
    /// the directory holding it, as the walk formed it: the library's form,
    /// joined with a backslash (platform::PlatformPathForm gives the platform's)
    char directory[RECORD_TEXT_SIZE];
    char root[RECORD_TEXT_SIZE];  ///< recordListRoot when the record was made
    uint32_t size;  ///< low 32 bits of a file's size; 0 for a directory
    uint8_t isDirectory;  ///< 1 directory, 0 file
    int32_t level;  ///< 0 directly in the start directory, 1 below, ...
};
static_assert(sizeof(TreeRecord) == 792, "TreeRecord is a 792-byte record");
static_assert(offsetof(TreeRecord, directory) == 260 && offsetof(TreeRecord, root) == 520 &&
                  offsetof(TreeRecord, size) == 780 && offsetof(TreeRecord, isDirectory) == 784 &&
                  offsetof(TreeRecord, level) == 788,
              "TreeRecord fields keep their offsets on every build");

/// Entries of the last file listing: TreeRecord records after a record walk,
/// RECORD_TEXT_SIZE-byte texts after CollectFileNames or CollectFilePaths.
/// Writing at index 0 starts it anew, as does a listing of the other kind; a
/// listing from a later index must follow one of the same kind that left at
/// least that many entries, or it writes nothing (and sets tableOverflow).
extern GrowableList recordList;
/// Start directory of the last record walk.
extern char recordListRoot[RECORD_TEXT_SIZE];
/// Sum of the whole file sizes of the last record walk (exact up to 2^53).
extern double listedSizeExact;
/// Subdirectory names (RECORD_TEXT_SIZE-byte texts) of the last
/// CollectSubdirectoryNames.
extern GrowableList subdirectoryList;

/// Record index of recordList, or null when there is none or the list holds
/// texts.
const TreeRecord* TreeRecordAt(int index);
/// Text index of recordList, or null when there is none or the list holds
/// records.
const char* RecordTextAt(int index);
/// Name index of subdirectoryList, or null.
const char* SubdirectoryNameAt(int index);

}  // namespace quorva
