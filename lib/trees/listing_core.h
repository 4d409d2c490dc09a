/// \file
/// The pieces the table listings share: a batch of one directory's files on
/// its way into the file tables, the order of subdirectories, the names the
/// tables can carry, and the root a walk starts from. Used by the listings of
/// this folder; callers outside it use the listings themselves.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "quorva/engine/root_opener.h"
#include "quorva/paths/unnameable_entries.h"
#include "quorva/platform/directory_batch.h"
#include "quorva/platform/os_result.h"
#include "quorva/platform/os_types.h"
#include "quorva/trees/directory_tables.h"

namespace quorva {

/// A subdirectory as a listing found it.
struct ListedSubdirectory {
    std::string name;  ///< its name
    bool isLink = false;  ///< a directory link (never entered)
};

/// The files of one directory for the file tables, from index start on: at
/// most TABLE_CAPACITY - start of them (none for a negative start). Write puts
/// them in the order of ListFilesSorted and sets lastCount.
class FileTableBatch {
public:
    explicit FileTableBatch(int start);  ///< the batch starts at table index start
    /// Takes a matching file. False once the table is full (this file and any
    /// later one are left out, and tableOverflow says so). A name the table
    /// cannot carry is left out as well, with tableOverflow set, and true is
    /// returned: the files after it may still fit.
    bool Offer(const char* name, uint8_t listedFlags, uint64_t size);
    bool Full() const { return static_cast<int>(found_.size()) >= room_; }  ///< the table has no room left
    /// Writes fileNames, fileSizes and fileSizesExact from start on; the
    /// number written.
    int Write();

private:
    struct Found {
        std::string key;
        std::string name;
        uint64_t size;
    };
    int start_;
    int room_;
    std::vector<Found> found_;
};

/// Whether a name can stand in a text the library joins into paths, in a
/// field of fieldSize bytes: nameable (IsNameableElement: carried exactly,
/// listedFlags without LISTED_NAME_UNCARRIED, no separator, no "." or "..")
/// and short enough.
inline bool IsTextName(const char* name, uint8_t listedFlags, size_t fieldSize) {
    return IsNameableElement(name, (listedFlags & platform::LISTED_NAME_UNCARRIED) != 0, false) &&
           std::strlen(name) < fieldSize;
}

/// Reports a name IsTextName refused: the unnameable report when no text
/// names it, tableOverflow when it is only too long for its field (callers
/// read tableOverflow as "more than the table holds").
inline void NoteNameLeftOut(const char* name, uint8_t listedFlags) {
    if (!IsNameableElement(name, (listedFlags & platform::LISTED_NAME_UNCARRIED) != 0, false)) {
        NoteUnnameableEntry();
        return;
    }
    NoteTableOverflow();
}

/// The listed flags a directory search's entry stands for (the mark of a
/// name the caller's text cannot carry).
inline uint8_t ListedFlagsOf(const platform::DirectoryEntry& entry) {
    return (entry.attributes & platform::ATTRIBUTE_NAME_UNCARRIED) != 0 ? platform::LISTED_NAME_UNCARRIED : 0;
}

/// The subdirectories of directory ("." and ".." excepted, links included and
/// marked), in the order of ListSubdirectories and with its limits: at most
/// TABLE_CAPACITY names, names that do not fit the table left out (both
/// noted as an overflow).
std::vector<ListedSubdirectory> ReadSubdirectories(const std::string& directory);

/// The order of ListSubdirectories: a to z upper-cased (nothing else), then
/// byte by byte as unsigned characters.
bool PlainUpperBefore(const char* a, const char* b);

/// Opens the directory a listing walks, as the caller names it (links
/// followed). When it cannot be opened, the drive of the text is reconnected
/// (a remembered network drive may be disconnected) and the open is made
/// exactly once more. An empty text is the root of the current drive, as the
/// directory search has it. OS_OK or why not.
platform::OsResult OpenListingRoot(const char* dir, engine::KeptRoot* root);

}  // namespace quorva
