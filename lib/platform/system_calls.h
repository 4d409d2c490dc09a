/// \file
/// The one door to the operating system.
///
/// Every OS call the library makes goes through this table. Its entries start
/// out as the real calls of the backend that CMake picked (lib/platform/posix or
/// lib/platform/win32); a test may replace one entry at a time to stand in for
/// what no machine here can produce (a network connection, a failing n-th
/// write) and puts the real one back with RestoreSystemCalls().
///
/// Paths are single-byte texts in the library's notation: "C:\\Daten\\a.txt" or
/// relative names, with backslashes or slashes. On POSIX a drive letter names
/// a directory (C: is "/", QUORVA_DRIVE_<LETTER> maps any letter); see
/// drive_mapping.h and posix/native_path.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "platform/directory_batch.h"
#include "platform/handle_operations.h"
#include "platform/os_types.h"
#include "platform/process_context.h"

namespace quorva::platform {

/// An open directory search; NO_SEARCH for none.
using SearchHandle = intptr_t;
constexpr SearchHandle NO_SEARCH = -1;  ///< no search

/// A working directory as saveWorkingDirectory kept it.
using SavedDirectory = intptr_t;
constexpr SavedDirectory NO_SAVED_DIRECTORY = -1;  ///< no saved directory

/// The table of every operating-system call the library makes, filled by the backend (RealSystemCalls); tests replace single entries of the live table (Os()) and put them back with RestoreSystemCalls.
struct SystemCalls {
    /// Directory search. A pattern is a directory, a separator and a name with
    /// the wildcards * and ?, matched without regard to case; "*.*" matches
    /// every name and "*." names without a dot. "." and ".." are reported
    /// like the platform's own search reports them. A pattern whose name part
    /// is empty (a path ending in a separator) finds nothing.
    /// findFirst gives a handle and the first entry, or NO_SEARCH.
    SearchHandle (*findFirst)(const char* pattern, DirectoryEntry* entry);
    /// 0 and the next entry, or -1 when there is none.
    int (*findNext)(SearchHandle handle, DirectoryEntry* entry);
    int (*findClose)(SearchHandle handle);  ///< ends a search: 0, or -1 when it fails
    /// The times of an entry whose search left them TIME_NOT_READ (POSIX
    /// searches read metadata of directories only when asked). directory is
    /// the searched directory as given in the pattern.
    bool (*readEntryTimes)(const char* directory, DirectoryEntry* entry);
    /// The find record of the first entry matching a path; false when none.
    bool (*findFile)(const char* path, FindRecord* record);

    /// Attributes and file times.
    uint32_t (*getAttributes)(const char* path);  ///< INVALID_ATTRIBUTES when missing
    bool (*setAttributes)(const char* path, uint32_t attributes);  ///< false when the path is missing or refused
    /// Sets the three times (UTC file times) of an existing file; a null time
    /// is left as it is.
    bool (*setFileTimes)(const char* path, const FileTime* creation, const FileTime* access,
                         const FileTime* write);
    bool (*localFileTimeToFileTime)(const FileTime* local, FileTime* utc);  ///< false when the time cannot be converted
    /// Calendar conversions without any time-zone change. systemTimeToFileTime
    /// rejects fields that are no real moment (month 13, day 0, year < 1601).
    bool (*fileTimeToSystemTime)(const FileTime* fileTime, SystemTime* systemTime);
    bool (*systemTimeToFileTime)(const SystemTime* systemTime, FileTime* fileTime);  ///< false for no real moment

    /// Clock and local time.
    int64_t (*currentTime)();                         ///< seconds since 1970 UTC
    bool (*localTime)(int64_t time, std::tm* fields); ///< false when not convertible
    int64_t (*makeTime)(std::tm* fields);             ///< mktime: local fields to seconds, -1 on failure
    void (*sleep)(uint32_t milliseconds);  ///< waits that long

    /// Drives and network connections. Drive texts are "C:" or "C:\".
    int (*driveType)(const char* root);
    /// Bytes available to the caller on the drive or directory; false when the
    /// drive cannot be queried.
    bool (*diskFreeBytes)(const char* directory, uint64_t* availableToCaller);
    /// The remote name of a drive text's network connection (NET_* results).
    uint32_t (*getConnection)(const char* localName, char* remoteName, uint32_t* size);
    /// Connects a remote name to a drive text and keeps it in the user's profile.
    uint32_t (*addConnection)(const char* localName, const char* remoteName);

    /// Working directory and current drive.
    /// False and buffer untouched when the directory is too long for limit
    /// (with its terminator) or the code page cannot spell it exactly.
    bool (*getWorkingDirectory)(char* buffer, int limit);
    int (*changeDrive)(int number);                         ///< 1 = A .. 26 = Z; 0 or -1
    int (*changeDirectory)(const char* path);               ///< 0 or -1

    /// Directories and files.
    int (*makeDirectory)(const char* path);   ///< 0 or -1; the parent must exist
    int (*removeDirectory)(const char* path); ///< 0 or -1; the directory must be empty
    int (*removeFile)(const char* path);      ///< 0 or -1; fails for a read-only file
    int (*renameFile)(const char* from, const char* to);  ///< 0 or -1; never replaces a file

    /// Byte streams ("rb", "wb", "ab": untranslated).
    std::FILE* (*openStream)(const char* path, const char* mode);
    size_t (*readStream)(void* buffer, size_t size, size_t count, std::FILE* stream);  ///< as fread
    size_t (*writeStream)(const void* buffer, size_t size, size_t count, std::FILE* stream);  ///< as fwrite
    int (*closeStream)(std::FILE* stream);  ///< as fclose
    /// Moves the next bytes of one stream to the end of the other: either both
    /// in full or false. block holds at least bytes and may be used on the way.
    bool (*transferChunk)(std::FILE* from, std::FILE* to, void* block, size_t bytes);
    /// True when path names the very file that stream reads, under this or any
    /// other name (a hard link included); false when path names no file.
    bool (*isSameFile)(std::FILE* stream, const char* path);

    /// 0 when the file could be opened exclusively (and was closed again), else
    /// the platform's error code (ERROR_CODE_SHARING_VIOLATION when another
    /// process holds it open).
    uint32_t (*tryExclusiveOpen)(const char* path);

    /// Zero-filled memory.
    void* (*allocateZeroed)(size_t bytes);
    void (*freeBlock)(void* block);  ///< gives back a block of allocateZeroed

    /// UTF-16 text to the single-byte code page; characters without a byte
    /// become the code page's default character. Gives the bytes written.
    int (*wideToAnsi)(const uint16_t* wide, int wideLength, char* out, int capacity);

    /// Waits for one key on the console or terminal; without one, reads one
    /// byte of standard input and goes on at its end.
    void (*waitForKey)();

    /// True when path names the root of a drive or of a file system, however
    /// the text spells it: on Windows a drive root or the root of a network
    /// share; on POSIX "/", a directory a drive letter maps to, or a mount
    /// point. False for anything else, a missing path included.
    bool (*isVolumeRoot)(const char* path);

    /// Long paths and empty directories: what the long-path technique and the
    /// directory probe must know of the backend.
    /// The longest directory, in characters of its full path, that the backend
    /// makes the working directory (Windows: MAX_PATH - 2).
    int (*workingDirectoryLimit)();
    /// The longest path text the other calls take whole (Windows: by the
    /// \\?\ form; POSIX: PATH_MAX - 1).
    int (*wholePathLimit)();
    /// Asked right after a findFirst that gave NO_SEARCH, with the same
    /// pattern: true when that search read its directory and nothing in it
    /// matched (a drive root without any entry, a name that is not there);
    /// false when the directory is missing, is no directory or cannot be read,
    /// and for any other pattern than the last search's.
    bool (*searchMatchedNothing)(const char* pattern);

    /// What the tool asks of a target drive and of its console.
    /// The allocation unit of the file system that holds directory (a drive
    /// text "C:\" or any directory on it): the cluster size on Windows, the
    /// fragment size on POSIX, in bytes. False when it cannot be queried.
    bool (*allocationUnit)(const char* directory, uint64_t* bytes);
    /// Whether that file system can hold a file of 4 GiB or more (FAT12, FAT16
    /// and FAT32 cannot). False when it cannot be queried.
    bool (*takesFilesOf4GiB)(const char* directory, bool* takes);
    /// True when stream (stdout or stderr) is a console or terminal a person
    /// sees, false when it goes to a file or a pipe.
    bool (*isConsole)(std::FILE* stream);
    /// Milliseconds from some fixed moment, never going back.
    uint64_t (*monotonicMilliseconds)();

    /// Batch reads of whole directories, for the fit check's tree walk. Each
    /// call may run on any thread at the same time as the others; one handle
    /// is used by one thread at a time. Entries come without "." and "..".
    /// openDirectory opens a directory by its path, of any length (a link is
    /// followed), and gives DIRECTORY_OPENED and the handle, or DIRECTORY_GONE
    /// or DIRECTORY_REFUSED and NO_DIRECTORY. What lies below an open
    /// directory is opened by name token only (openChildDirectory).
    int (*openDirectory)(const char* path, DirectoryHandle* opened);
    /// The next entries into batch: 1 with at least one record, 0 at the end
    /// of the directory, -1 when the read failed (what came before is no
    /// complete listing then).
    int (*readDirectoryBatch)(DirectoryHandle directory, DirectoryBatch* batch);
    void (*closeDirectory)(DirectoryHandle directory);  ///< closes a directory of openDirectory or openChildDirectory

    /// Handle operations: how the tree engine acts inside a tree. A name is a
    /// token as a batch read gave it (handle_operations.h), never a path; no
    /// call follows a link in that name. Results are OS_OK or an OS_* code.
    ///
    /// The directory below parent called name. A link there (of any kind, a
    /// junction included) is not entered: OS_IS_LINK; a file or anything else
    /// that is no directory: OS_WRONG_KIND.
    int (*openChildDirectory)(DirectoryHandle parent, NameToken name, DirectoryHandle* opened);
    /// The status of name below parent, the entry itself and never a link's
    /// target.
    int (*statusAt)(DirectoryHandle parent, NameToken name, EntryStatus* status);
    /// The status of an open directory (its identity above all).
    int (*directoryStatus)(DirectoryHandle directory, EntryStatus* status);
    /// Removes name below parent: REMOVE_ENTRY or REMOVE_DIRECTORY, with
    /// REMOVE_FORCED as that constant says. REMOVE_ENTRY of a directory and
    /// REMOVE_DIRECTORY of anything else give OS_WRONG_KIND and remove nothing.
    int (*removeAt)(DirectoryHandle parent, NameToken name, int how);
    /// A new directory name below parent (OS_EXISTS when the name is taken),
    /// private to its owner (POSIX 0700 less the umask) until its maker gives
    /// it its mode.
    int (*makeDirectoryAt)(DirectoryHandle parent, NameToken name);
    /// Opens name below parent for reading, only when it is a regular file
    /// and still the very object expected describes (device and identity):
    /// OS_IS_LINK for a link, OS_WRONG_KIND for a pipe, socket, device or
    /// directory, or when another object now stands under the name. A pipe
    /// is never opened in a way that could wait for a writer. expected is
    /// the caller's statusAt of name just before: that look is what keeps a
    /// pipe or device from being opened at all.
    int (*openFileAt)(DirectoryHandle parent, NameToken name, const EntryStatus* expected, FileHandle* opened);
    /// Creates name below parent as a new, empty file for writing; OS_EXISTS
    /// when the name is taken (nothing is replaced, no link followed).
    int (*createFileAt)(DirectoryHandle parent, NameToken name, FileHandle* created);
    /// A new file for writing in parent that has no name yet, so that no one
    /// sees it before linkFileAt gives it one; gone with its close if never
    /// named. It carries the permission bits of a POSIX mode from the start
    /// (0777 of them, less the process's umask; a read-only file among them),
    /// yet stays open for writing. OS_UNSUPPORTED where the system or the file
    /// system has no such files, or cannot name them afterwards.
    int (*createUnnamedFileAt)(DirectoryHandle parent, uint32_t permissions, FileHandle* created);
    /// Gives a file from createUnnamedFileAt the name below parent (the
    /// directory it was created in): OS_EXISTS when the name is taken
    /// (nothing is replaced).
    int (*linkFileAt)(FileHandle file, DirectoryHandle parent, NameToken name);
    /// Moves bytes from the current position of one open file to the other,
    /// the fastest way the system offers: OS_OK once exactly bytes moved, or
    /// what failed (OS_GONE when the source ended early). block, of
    /// blockBytes, may be used on the way.
    int (*copyFileData)(FileHandle from, FileHandle to, uint64_t bytes, void* block, size_t blockBytes);
    /// Sets the times (UTC; a null time stays) and the attribute word of an
    /// open file through its handle. On POSIX only read-only counts, as the
    /// owner's write permission, and no creation time is kept.
    int (*setFileTimesAt)(FileHandle file, const FileTime* creation, const FileTime* access, const FileTime* write);
    int (*setFileAttributesAt)(FileHandle file, uint32_t attributes);  ///< OS_OK or the OS_* why not
    /// Closes an open file: what writing it left unreported comes out here.
    int (*closeFile)(FileHandle file);
    /// Renames from below fromParent to to below toParent, replacing a file
    /// (never a directory) that stands there.
    int (*renameAt)(DirectoryHandle fromParent, NameToken from, DirectoryHandle toParent, NameToken to);
    /// The caller's own path text, parsed once at the door: opens the
    /// directory that holds its last element (following links on the way, as
    /// the caller named it) and gives that element as a token. A trailing
    /// separator names the directory itself. OS_WRONG_KIND for a text without
    /// a last element to name (a drive or file-system root, an empty text).
    int (*openParentOf)(const char* path, DirectoryHandle* parent, NameTokenBuffer* last);

    /// Single-file operations: the way back from a step into another
    /// directory, and the identity of two names.
    /// The working directory as the platform holds it (Windows: its UTF-16
    /// text, which the code page may have no bytes for), so that a step into
    /// another directory always comes back to the very same one;
    /// NO_SAVED_DIRECTORY when it cannot be had.
    SavedDirectory (*saveWorkingDirectory)();
    /// Makes a saved directory current again: 0 or -1. It stays saved until
    /// released, so it may be restored more than once.
    int (*restoreWorkingDirectory)(SavedDirectory saved);
    void (*releaseWorkingDirectory)(SavedDirectory saved);  ///< forgets a saved directory
    /// True when both paths name the very same file however they spell it
    /// (another case of the same name where the file system ignores case,
    /// another hard link); a link is not followed. False when either is missing.
    bool (*namesSameFile)(const char* first, const char* second);

    /// The tool at its start and towards the person who runs it.
    ///
    /// The arguments as the user typed them, in the process code page
    /// (process_context.h). POSIX: argv as given, each one exact. Windows: the
    /// UTF-16 command line, each argument converted without any best-fit
    /// look-alike; argc and argv serve only when the command line cannot be
    /// read.
    void (*programArguments)(int argc, const char* const* argv, ProgramArguments* arguments);
    /// Asks the system for failures instead of boxes a person must click away
    /// (a drive without a medium, a failed open), for the whole process and
    /// its children. Nothing to do on POSIX.
    void (*quietErrorBoxes)();
    /// What decides whether a person could answer a key wait. POSIX: a visible
    /// desktop, not hidden (the terminal decides there).
    void (*keyWaitAudience)(KeyWaitAudience* audience);
    /// Writes a message of the process code page to stderr: on a console so
    /// that every character shows as it is meant (Windows: in UTF-16, line
    /// ends as the C runtime writes them), elsewhere as its bytes.
    void (*writeMessage)(const char* text);
    /// The folder redirection this process is subject to; inactive everywhere
    /// but for a 32-bit program on 64-bit Windows.
    void (*folderRedirection)(FolderRedirection* redirection);
    /// The absolute form of path, with "." and ".." resolved and separators
    /// as the platform writes them; false when it cannot be formed.
    bool (*fullPath)(const char* path, std::string* full);

    /// Where a deleting walk stops: whether an open directory is the root of
    /// a mounted file system or volume, decided on the handle itself. True
    /// for a mount point of any kind (a bind mount of a directory on the same
    /// device included, which device numbers alone do not show), the
    /// system's own root, a drive or share root on Windows. OS_OK and
    /// *mountRoot, or the OS_* of the failing look (then *mountRoot is true:
    /// what cannot be told is no place to delete in).
    int (*mountBorder)(DirectoryHandle directory, bool* mountRoot);
    /// The directory that holds child, open, for a walk on its way back up
    /// where it let the parent's handle go: device and identity are the
    /// parent's as the walk recorded them. POSIX opens ".." of child; Windows
    /// opens by the recorded identity on child's volume, OS_UNSUPPORTED where
    /// the volume opens nothing by identity (or child lies on another). What
    /// comes back may be another directory (child moved, a mount): the
    /// caller checks its identity before it trusts it.
    int (*openParentDirectory)(DirectoryHandle child, uint64_t device, uint64_t identity, DirectoryHandle* opened);
    /// The status of count names below parent, each as statusAt reads it (the
    /// entry itself, never a link's target) but with only kind, flags, size
    /// and attributes filled, the rest zero: results[i] is OS_OK or what
    /// failed for names[i]. Read together where the system can (Linux: in
    /// batches through a ring of the calling thread), one by one elsewhere;
    /// the answers are the same either way.
    void (*statusOfNames)(DirectoryHandle parent, const NameToken* names, size_t count, int* results,
                          EntryStatus* statuses);
    /// Copies that keep a file's holes and its permissions.
    ///
    /// The first range of data at or after from in an open file: OS_OK with
    /// [start, end) and the file's position at start; OS_GONE when nothing
    /// but a hole follows from to the end; OS_UNSUPPORTED where the system
    /// cannot tell (the position stays). Windows tells for a file with the
    /// sparse attribute only.
    int (*fileDataRange)(FileHandle file, uint64_t from, uint64_t* start, uint64_t* end);
    /// Moves the position of an open file.
    int (*seekFile)(FileHandle file, uint64_t offset);
    /// Sets the size of an open file; what it grows by is a hole where the
    /// file system keeps holes.
    int (*setFileSize)(FileHandle file, uint64_t size);
    /// Makes an open file one whose ranges never written stay holes: Windows
    /// gives it the sparse attribute (OS_UNSUPPORTED where the file system
    /// has none); nothing to do on POSIX.
    int (*makeFileSparse)(FileHandle file);
    /// Gives an open file or directory the permission bits of a POSIX mode
    /// (0777 of permissions: set-user-ID, set-group-ID and sticky are
    /// dropped) less the process's umask. Nothing to do on Windows, where the
    /// attribute word stands for them.
    int (*setFilePermissions)(FileHandle file, uint32_t permissions);
    int (*setDirectoryPermissions)(DirectoryHandle directory, uint32_t permissions);  ///< the same for an open directory
    /// The directory that holds an open directory, reached from the directory
    /// itself, never from a text it was opened by (a link on the way is no
    /// detour): OS_OK and an open handle, OS_GONE at a file system's root.
    int (*openDirectoryAbove)(DirectoryHandle directory, DirectoryHandle* parent);
};

/// The live table.
SystemCalls& Os();

/// The backend's real calls.
const SystemCalls& RealSystemCalls();

/// Puts every entry back to the real call.
void RestoreSystemCalls();

}  // namespace quorva::platform
