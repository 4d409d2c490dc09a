/// \file
/// The program-wide directory tables: what the last listing found.
///
/// Every listing overwrites the positions it writes and leaves the others as
/// they were; lastCount tells how many the last one wrote. The tables live for
/// the whole run and start empty. Single-threaded, like the rest of the
/// library: a caller reads the results before it starts the next listing.
#pragma once

#include <cstdint>

namespace quorva {

constexpr int TABLE_CAPACITY = 2000;  ///< entries of each table
constexpr int TABLE_NAME_SIZE = 200;  ///< 199 characters and the terminator
constexpr int TABLE_PATH_SIZE = 260;  ///< 259 characters and the terminator

/// Subdirectories of the last directory ListSubdirectories listed, sorted;
/// subdirectoryLinks tells which of them are directory links (symbolic links,
/// junctions, mount folders), which the tree functions never enter.
extern char subdirectoryNames[TABLE_CAPACITY][TABLE_NAME_SIZE];
extern bool subdirectoryLinks[TABLE_CAPACITY];  ///< per subdirectory: a directory link

/// Files of the last file listing, position = listing index: the name with
/// its extension, the low 32 bits of the size, the whole size, and for
/// ListFilesRecursive the directory as the walk formed it. A file's full path
/// is "%s\\%s" of its directory and its name.
extern char fileNames[TABLE_CAPACITY][TABLE_NAME_SIZE];
extern uint32_t fileSizes[TABLE_CAPACITY];  ///< the low 32 bits of each file's size
extern uint64_t fileSizesExact[TABLE_CAPACITY];  ///< each file's whole size
/// for ListFilesRecursive: each file's directory, in the library's form
/// (joined with a backslash; platform::PlatformPathForm gives the platform's)
extern char fileDirectories[TABLE_CAPACITY][TABLE_PATH_SIZE];

/// Entries of the last file listing (also of the growable listings).
extern int32_t lastCount;
/// Sum of the sizes listed since the last listing that started at index 0;
/// wraps around at 2^32.
extern uint32_t listedSize;
/// Set when a listing had to leave entries out: the table was full, or a name
/// or a directory did not fit its field (or could not be named as a path at
/// all: those are counted on their own in UnnameableEntries,
/// paths/unnameable_entries.h). Nothing clears it.
extern bool tableOverflow;

/// How many times entries were left out so far; an operation compares it
/// before and after its listings to learn whether they were complete.
uint32_t TableOverflowCount();
/// Sets tableOverflow and counts the event.
void NoteTableOverflow();

}  // namespace quorva
