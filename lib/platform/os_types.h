/// \file
/// The library's own records for what the operating system reports. Every
/// layer above lib/platform speaks in these types; the backends translate.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorva::platform {

/// File attribute bits, with the values of the Windows attribute word.
constexpr uint32_t ATTRIBUTE_READONLY = 0x01;
constexpr uint32_t ATTRIBUTE_HIDDEN = 0x02;  ///< hidden from ordinary listings
constexpr uint32_t ATTRIBUTE_SYSTEM = 0x04;  ///< a file of the operating system
constexpr uint32_t ATTRIBUTE_DIRECTORY = 0x10;  ///< a directory
constexpr uint32_t ATTRIBUTE_ARCHIVE = 0x20;  ///< changed since the last backup
constexpr uint32_t ATTRIBUTE_NORMAL = 0x80;  ///< no other bit set
/// A file that may hold holes (ranges never written, that read as zeros and
/// take no room): Windows' sparse attribute; on POSIX a file with fewer
/// blocks than its size needs.
constexpr uint32_t ATTRIBUTE_SPARSE = 0x200;
constexpr uint32_t ATTRIBUTE_REPARSE_POINT = 0x400;  ///< a link, junction or other reparse point
/// The library's own bit, never the file system's: a search found a name that
/// the library's text cannot carry exactly (a character the code page lacks,
/// a name longer than the text's field). The entry's name is then only a
/// rendering that names no file; nothing may act on it by that name. Set by
/// the Windows backend only; never part of a word given to setAttributes.
constexpr uint32_t ATTRIBUTE_NAME_UNCARRIED = 0x80000000u;
constexpr uint32_t INVALID_ATTRIBUTES = 0xFFFFFFFFu;  ///< no attributes: the entry is missing

/// A time that the file system does not keep.
constexpr int64_t NO_TIME = -1;

/// A file time whose seconds have not been read yet (see DirectoryEntry).
constexpr int64_t TIME_NOT_READ = INT64_MIN;

/// Longest name of one directory entry, without the terminator.
constexpr int ENTRY_NAME_LENGTH = 259;

/// An open directory search; NO_SEARCH for none.
using SearchHandle = intptr_t;
constexpr SearchHandle NO_SEARCH = -1;  ///< no search

/// A working directory as saveWorkingDirectory kept it.
using SavedDirectory = intptr_t;
constexpr SavedDirectory NO_SAVED_DIRECTORY = -1;  ///< no saved directory

/// One entry of a directory search. Its 64-bit members lie on 8-byte
/// boundaries on every build, as the Windows ABIs place them; 32-bit Linux
/// would pack them at 4 and make the record 300 bytes instead of 312.
struct DirectoryEntry {
    uint32_t attributes;  ///< ATTRIBUTE_* bits
    alignas(8) int64_t creationTime;  ///< seconds since 1970-01-01 UTC, NO_TIME where not kept
    int64_t accessTime;  ///< as creationTime
    int64_t writeTime;  ///< as creationTime
    uint32_t size;  ///< the low 32 bits of the size
    alignas(8) uint64_t fullSize;  ///< the whole size; callers that sum sizes use this
    char name[ENTRY_NAME_LENGTH + 1];  ///< the entry's name, zero-terminated
};
static_assert(sizeof(DirectoryEntry) == 312 && alignof(DirectoryEntry) == 8, "DirectoryEntry is a 312-byte record");
static_assert(offsetof(DirectoryEntry, creationTime) == 8 && offsetof(DirectoryEntry, accessTime) == 16 &&
                  offsetof(DirectoryEntry, writeTime) == 24 && offsetof(DirectoryEntry, size) == 32 &&
                  offsetof(DirectoryEntry, fullSize) == 40 && offsetof(DirectoryEntry, name) == 48,
              "DirectoryEntry fields keep their offsets on every build");

/// 100-nanosecond intervals since 1601-01-01, low half first (the FILETIME layout).
struct FileTime {
    uint32_t lowDateTime;  ///< the low 32 bits
    uint32_t highDateTime;  ///< the high 32 bits
};
static_assert(sizeof(FileTime) == 8 && offsetof(FileTime, highDateTime) == 4, "FileTime is the FILETIME layout");

/// Calendar fields of a moment (the SYSTEMTIME layout).
struct SystemTime {
    uint16_t year;  ///< the full year, e.g. 2007
    uint16_t month;  ///< 1 to 12
    uint16_t dayOfWeek;  ///< 0 = Sunday
    uint16_t day;  ///< 1 to 31
    uint16_t hour;  ///< 0 to 23
    uint16_t minute;  ///< 0 to 59
    uint16_t second;  ///< 0 to 59
    uint16_t milliseconds;  ///< 0 to 999
};
static_assert(sizeof(SystemTime) == 16 && offsetof(SystemTime, day) == 6 && offsetof(SystemTime, milliseconds) == 14,
              "SystemTime is the SYSTEMTIME layout");

/// What a single-file find reports (the WIN32_FIND_DATAA content the library uses).
struct FindRecord {
    uint32_t attributes;  ///< ATTRIBUTE_* bits
    FileTime creationTime;  ///< UTC
    FileTime accessTime;  ///< UTC
    FileTime writeTime;  ///< UTC
    uint32_t sizeHigh;  ///< the high 32 bits of the size
    uint32_t sizeLow;  ///< the low 32 bits of the size
    char name[260];  ///< the entry's name, zero-terminated
    char shortName[14];  ///< its short (8.3) name where Windows keeps one; empty otherwise
};
static_assert(sizeof(FindRecord) == 312, "FindRecord is a 312-byte record");
static_assert(offsetof(FindRecord, creationTime) == 4 && offsetof(FindRecord, accessTime) == 12 &&
                  offsetof(FindRecord, writeTime) == 20 && offsetof(FindRecord, sizeHigh) == 28 &&
                  offsetof(FindRecord, sizeLow) == 32 && offsetof(FindRecord, name) == 36 &&
                  offsetof(FindRecord, shortName) == 296,
              "FindRecord fields keep their offsets on every build");

/// Drive types as the platform reports them.
constexpr int DRIVE_TYPE_UNKNOWN = 0;
constexpr int DRIVE_TYPE_NO_ROOT_DIR = 1;  ///< no such drive, or its root is no directory
constexpr int DRIVE_TYPE_REMOVABLE = 2;  ///< a removable medium
constexpr int DRIVE_TYPE_FIXED = 3;  ///< a fixed disk
constexpr int DRIVE_TYPE_REMOTE = 4;  ///< a network drive

/// Results of the network-connection calls.
constexpr uint32_t NET_OK = 0;
constexpr uint32_t NET_NOT_CONNECTED = 2250;  ///< no network connection for the name
constexpr uint32_t NET_CONNECTION_UNAVAIL = 1201;  ///< remembered, not connected
constexpr uint32_t NET_MORE_DATA = 234;  ///< the remote name did not fit

/// Size of the remote-name buffer of a connection query, in characters.
constexpr int REMOTE_NAME_SIZE = 300;
/// Bytes that hold a remote name of REMOTE_NAME_SIZE characters in any code
/// page, UTF-8 included (at most three bytes for each UTF-16 unit).
constexpr int REMOTE_NAME_BYTES = 3 * REMOTE_NAME_SIZE;

/// Result of an exclusive open attempt when another handle is open.
constexpr uint32_t ERROR_CODE_SHARING_VIOLATION = 32;

}  // namespace quorva::platform
