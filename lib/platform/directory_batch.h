/// \file
/// Whole directories read in batches, for walks that only need names, kinds
/// and sizes: the records the batch reads of the system-call table deliver.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorva::platform {

/// An open directory of a batch read; NO_DIRECTORY for none.
using DirectoryHandle = intptr_t;
constexpr DirectoryHandle NO_DIRECTORY = -1;  ///< no directory

/// The former results of opening a directory for batch reads, kept for code
/// written against 2.0: the open now answers OS_OK, OS_GONE or OS_REFUSED
/// (handle_operations.h), which have these very values.
constexpr int DIRECTORY_OPENED = 0;  ///< OS_OK
constexpr int DIRECTORY_GONE = 1;  ///< OS_GONE
constexpr int DIRECTORY_REFUSED = 2;  ///< OS_REFUSED

/// What an entry is. Links are never followed: a link to a file is a file of
/// the link's own size (on Windows the size the search reports for it); a
/// link that stands for a directory (symbolic link, junction) is
/// LISTED_DIRECTORY_LINK and has no size.
constexpr uint8_t LISTED_FILE = 0;
constexpr uint8_t LISTED_DIRECTORY = 1;  ///< a directory
constexpr uint8_t LISTED_DIRECTORY_LINK = 2;  ///< a link that stands for a directory (symbolic link, junction)
/// Only for a caller that sets DirectoryBatch::keepsUnread: an entry whose
/// status could not be read; its size holds the native error of the read.
constexpr uint8_t LISTED_UNREAD = 3;

/// One record of a batch; the zero-terminated name follows the record
/// directly (ListedName), and `length` leads to the next record.
/// Flags of an entry, beside its kind. LISTED_LINK: the entry is itself a link
/// or reparse point (a directory link always is). LISTED_SPECIAL: a named pipe,
/// socket or device, which is never opened. LISTED_NAME_UNCARRIED: the
/// library's text cannot carry the name exactly (a code page without its
/// characters, a text longer than its field): the text is only a rendering,
/// and nothing may act on it; the token is the name. LISTED_READ_ONLY: a file
/// the read-only attribute protects (POSIX: its owner may not write it), as
/// the read saw it.
constexpr uint8_t LISTED_LINK = 1;
constexpr uint8_t LISTED_SPECIAL = 2;  ///< a named pipe, socket or device
constexpr uint8_t LISTED_NAME_UNCARRIED = 4;  ///< the text name is only a rendering: act on the token
constexpr uint8_t LISTED_READ_ONLY = 8;  ///< a file the read-only attribute protects

/// Aligned to 8 on every build (32-bit Linux would align it to 4), so that a
/// batch buffer laid out for one build suits all.
struct ListedEntry {
    alignas(8) uint64_t size;  ///< files only: the whole size; 0 otherwise
    uint16_t length;  ///< bytes of this record with its name, a multiple of 8
    uint8_t kind;  ///< LISTED_FILE, LISTED_DIRECTORY, LISTED_DIRECTORY_LINK
    uint8_t flags;  ///< LISTED_LINK, LISTED_SPECIAL, LISTED_NAME_UNCARRIED, LISTED_READ_ONLY
    /// Where the name as the file system gave it (its token, see
    /// handle_operations.h) lies: bytes from the record's start, and its
    /// length in bytes. On POSIX it is the text name itself.
    uint16_t tokenOffset;
    uint16_t tokenBytes;  ///< the token's length in bytes
};
static_assert(sizeof(ListedEntry) == 16 && alignof(ListedEntry) == 8,
              "batch records keep their 16-byte head on every build");
static_assert(offsetof(ListedEntry, length) == 8 && offsetof(ListedEntry, kind) == 10 &&
                  offsetof(ListedEntry, flags) == 11 && offsetof(ListedEntry, tokenOffset) == 12 &&
                  offsetof(ListedEntry, tokenBytes) == 14,
              "ListedEntry fields keep their offsets on every build");

/// The record's name, zero-terminated, right behind the record.
inline const char* ListedName(const ListedEntry* entry) {
    return reinterpret_cast<const char*>(entry) + sizeof(ListedEntry);
}

/// The record after entry; the caller counts the records (DirectoryBatch::count).
inline const ListedEntry* NextListed(const ListedEntry* entry) {
    return reinterpret_cast<const ListedEntry*>(reinterpret_cast<const char*>(entry) + entry->length);
}

/// The smallest buffer a batch read takes: room for the longest name.
constexpr size_t DIRECTORY_BATCH_MINIMUM = 4096;

/// The caller's buffer for one read: capacity bytes at buffer (aligned for
/// ListedEntry, at least DIRECTORY_BATCH_MINIMUM); the read leaves `count`
/// records in its first `used` bytes, valid until the next read into it.
/// kindsOnly, set by the caller: records may come without size and without
/// LISTED_READ_ONLY where the system's read alone tells the kind (a walk
/// that looks at each file itself before it acts spares a status call per
/// entry); links, pipes, sockets and devices are still told apart.
/// statusReads, set by the caller: the most status reads of one read that
/// are in flight at once where the system takes them together (POSIX with
/// io_uring); 1 reads them one after the other, 0 leaves it to the backend.
/// The records are the same whatever it says; Windows has the sizes from
/// the directory read itself and reads no status.
/// wantsIdentity, set by the caller before the first read: the directory's
/// own device and identity, as its status call would give them, where the
/// system reads them together with the entries' status (POSIX with
/// io_uring); identityRead says whether that read filled them. Elsewhere it
/// stays false and the caller asks the status itself.
/// keepsUnread, set by the caller: an entry whose status read fails (other
/// than by having gone) comes as a LISTED_UNREAD record and the read goes
/// on; otherwise such an entry fails the read.
struct DirectoryBatch {
    void* buffer;  ///< the caller's buffer, aligned for ListedEntry
    size_t capacity;  ///< its size in bytes, at least DIRECTORY_BATCH_MINIMUM
    size_t used;  ///< bytes the last read filled
    size_t count;  ///< records the last read left
    bool kindsOnly;  ///< set by the caller: records may come without size and LISTED_READ_ONLY
    unsigned statusReads = 0;  ///< set by the caller: status reads in flight at once, 0 the backend's choice
    bool wantsIdentity = false;  ///< set by the caller: the directory's identity along with the read
    bool identityRead = false;  ///< the read filled device and identity
    uint64_t device = 0;  ///< the directory's device, where identityRead
    uint64_t identity = 0;  ///< its number on that device, where identityRead
    bool keepsUnread = false;  ///< set by the caller: LISTED_UNREAD records instead of a failed read
};

}  // namespace quorva::platform
