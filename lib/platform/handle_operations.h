/// \file
/// What the handle operations of the system-call table speak: names exactly as
/// a directory read gave them, the status of one entry, open files and the
/// results of each call. The tree engine acts inside a tree through these
/// alone, so that no name it read is ever parsed again as a path and no link
/// swapped in meanwhile leads it outside the tree.
#pragma once

#include <cstddef>
#include <cstdint>

#include "quorva/platform/directory_batch.h"
#include "quorva/platform/os_types.h"

namespace quorva::platform {

/// A name exactly as the file system gave it: its bytes on POSIX, its UTF-16
/// code units on Windows (bytes counts bytes, without a terminator). It is
/// passed from a read to an open, status, remove or create call unchanged;
/// no separator, parent, pattern or drive in it is ever read as one. The
/// data belongs to whoever handed the token out (a batch record, a
/// NameTokenBuffer).
struct NameToken {
    const void* data;  ///< the name's bytes (UTF-16 code units on Windows)
    uint16_t bytes;  ///< their length in bytes, without a terminator
};

/// The longest token in bytes: 255 UTF-16 units on Windows, NAME_MAX bytes on
/// POSIX, with room to spare.
constexpr size_t NAME_TOKEN_CAPACITY = 1024;

/// The bytes of one unit of a token (a UTF-16 code unit on Windows, a byte on
/// POSIX): a name the library makes up itself, of ASCII characters, is those
/// characters widened to units of this size, low byte first.
#ifdef _WIN32
constexpr size_t NAME_TOKEN_UNIT = 2;
#else
constexpr size_t NAME_TOKEN_UNIT = 1;
#endif

/// A token of one's own: for a name that did not come from a read (the last
/// element of a caller's path, a name the engine makes for a temporary file).
struct NameTokenBuffer {
    alignas(8) unsigned char data[NAME_TOKEN_CAPACITY];  ///< the name's bytes, as a NameToken's
    uint16_t bytes;  ///< their length in bytes
    NameToken Token() const {
        return NameToken{data, bytes};
    }  ///< the token of these bytes, valid while the buffer lives
};

/// The token of a batch record: the name as the file system gave it.
inline NameToken ListedToken(const ListedEntry* entry) {
    return NameToken{reinterpret_cast<const char*>(entry) + entry->tokenOffset, entry->tokenBytes};
}

/// An open file of the handle operations; NO_FILE for none.
using FileHandle = intptr_t;
constexpr FileHandle NO_FILE = -1;  ///< no file

/// Results of the handle operations: OS_OK, or what went wrong.
constexpr int OS_OK = 0;
constexpr int OS_GONE = 1;  ///< no such entry (or a directory in its path went away)
constexpr int OS_REFUSED = 2;  ///< access denied, read-only, in use
constexpr int OS_EXISTS = 3;  ///< a create found the name taken
constexpr int OS_NOT_EMPTY = 4;  ///< a directory to remove still holds entries
constexpr int OS_NO_SPACE = 5;  ///< the file system or a quota is full
constexpr int OS_IO_ERROR = 6;  ///< the device failed
constexpr int OS_IS_LINK = 7;  ///< a directory or file to open is a link (never followed)
constexpr int OS_WRONG_KIND = 8;  ///< a file where a directory was asked, a pipe or device, a swapped entry
constexpr int OS_FAILED = 9;  ///< anything else
constexpr int OS_UNSUPPORTED = 10;  ///< the system or this file system does not offer the call
constexpr int OS_LOOP = 11;  ///< a directory already on the way from a walk's root (a bind mount of an ancestor)
constexpr int OS_CROSS_DEVICE = 12;  ///< a rename to another file system or volume, which only a copy can do
static_assert(DIRECTORY_OPENED == OS_OK && DIRECTORY_GONE == OS_GONE && DIRECTORY_REFUSED == OS_REFUSED,
              "the former results of opening a directory keep their meaning");

/// What removeAt removes: a non-directory entry (a file, a link of any kind,
/// a pipe, socket or device: always the entry itself) or an empty directory.
/// REMOVE_FORCED also removes what is read-only, without changing the entry
/// itself: on POSIX only the directory's write permission decides, so a
/// forced remove lifts that permission of the parent through the parent's own
/// handle for the call and puts it back; on Windows the delete ignores the
/// read-only attribute where the system can, and otherwise lifts it on the
/// open handle and puts it back when the delete fails.
constexpr int REMOVE_ENTRY = 0;
constexpr int REMOVE_DIRECTORY = 1;  ///< an empty directory
constexpr int REMOVE_FORCED = 2;  ///< also what is read-only, as said above

/// The status of one entry, as the status call reports it without following
/// a link. kind and flags as in ListedEntry (LISTED_* constants).
struct EntryStatus {
    uint8_t kind;  ///< LISTED_FILE, LISTED_DIRECTORY, LISTED_DIRECTORY_LINK
    uint8_t flags;  ///< LISTED_LINK, LISTED_SPECIAL, LISTED_NAME_UNCARRIED, LISTED_READ_ONLY
    /// POSIX: the mode's permission bits (07777); 0 on Windows, where the
    /// attribute word stands for them.
    uint16_t permissions;
    uint32_t attributes;  ///< the library's attribute word (os_types.h)
    alignas(8) uint64_t size;  ///< the whole size; 0 for directories (8-aligned on 32-bit Linux too)
    FileTime creationTime;  ///< UTC; zero where the file system keeps none
    FileTime accessTime;  ///< UTC; zero where the file system keeps none
    FileTime writeTime;  ///< UTC; zero where the file system keeps none
    /// Which object this is: the same device and id (both halves) are the
    /// same file or directory. identityHigh is the upper half of a file
    /// system's 128-bit ids (ReFS, whose low half alone is not unique); 0
    /// where ids are 64 bits wide.
    uint64_t device;
    uint64_t identity;  ///< with device: the object's number on its device (the low half of a 128-bit id)
    uint64_t identityHigh;  ///< the upper half of a 128-bit id; 0 where ids are 64 bits wide
};
static_assert(sizeof(EntryStatus) == 64 && alignof(EntryStatus) == 8, "EntryStatus is a 64-byte record");
static_assert(offsetof(EntryStatus, permissions) == 2 && offsetof(EntryStatus, attributes) == 4 &&
                  offsetof(EntryStatus, size) == 8 && offsetof(EntryStatus, creationTime) == 16 &&
                  offsetof(EntryStatus, writeTime) == 32 && offsetof(EntryStatus, device) == 40 &&
                  offsetof(EntryStatus, identity) == 48 && offsetof(EntryStatus, identityHigh) == 56,
              "EntryStatus fields keep their offsets on every build");

/// Who owns a file and its whole mode (POSIX: uid, gid and the 07777 bits).
struct FileOwner {
    uint32_t user;  ///< the owner's id
    uint32_t group;  ///< the group's id
    uint32_t mode;  ///< the permission bits with set-user-ID, set-group-ID and sticky
};

/// Whether two statuses describe the very same object: the one comparison
/// of identities.
inline bool SameObject(const EntryStatus& a, const EntryStatus& b) {
    return a.device == b.device && a.identity == b.identity && a.identityHigh == b.identityHigh;
}

}  // namespace quorva::platform
