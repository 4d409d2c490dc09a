// Every call the library makes of the operating system, one line each:
// QUORVA_SYSTEM_CALL(field, Function, result, (parameters)). The field is
// the call's entry in the SystemCalls table (system_calls.h); the function
// is its name in each backend (platform::backend, posix/ and win32/). The
// table, the backends' declarations and the real table are all made from
// this list, so an entry is added once, here, and lands by name everywhere.
//
// A user defines QUORVA_SYSTEM_CALL, includes this file, and undefines it:
// hence no include guard.
//
// Results: a call that acts gives an OsResult (os_result.h): OsCode::OK or
// the code of what failed (the OS_* codes of handle_operations.h), and with
// a failure the system's own error that caused it, which stays with the
// result however many calls come after (the per-thread LastNativeError()
// is recorded too). The comments below name the codes by their OS_* names.
// The batch reads and the flush of standard output give one as well.
// Other results are what their comments say: the searches' -1 at their
// end, the answers of questions and computations (bool), counts and
// limits, the byte streams (as the C library's), and the few calls whose
// results are the platform's own (drive types, network connections, the
// exclusive open).

// One call per line, however long: the list is read and diffed by line.
// clang-format off

// ---- Directory searches by pattern: the cursor and the listings of the scanner.

// Directory search. A pattern is a directory, a separator and a name with
// the wildcards * and ?, matched without regard to case; "*.*" matches
// every name and "*." names without a dot. "." and ".." are reported
// like the platform's own search reports them. A pattern whose name part
// is empty (a path ending in a separator) finds nothing. A link to a
// directory is reported as a directory (and a reparse point); any other
// link a pattern with a wildcard meets as the link itself, its own size
// and times, and one a pattern without a wildcard names as what it leads
// to (the caller named that file).
// findFirst gives a handle and the first entry, or NO_SEARCH.
QUORVA_SYSTEM_CALL(findFirst, FindFirst, SearchHandle, (const char* pattern, DirectoryEntry* entry))
// 0 and the next entry, or -1 when there is none.
QUORVA_SYSTEM_CALL(findNext, FindNext, int, (SearchHandle handle, DirectoryEntry* entry))
// Ends a search; the handle is gone either way.
QUORVA_SYSTEM_CALL(findClose, FindClose, OsResult, (SearchHandle handle))
// The times of an entry whose search left them TIME_NOT_READ (POSIX
// searches read metadata of directories only when asked). directory is
// the searched directory as given in the pattern.
QUORVA_SYSTEM_CALL(readEntryTimes, ReadEntryTimes, bool, (const char* directory, DirectoryEntry* entry))
// The find record of the first entry matching a path; false when none.
QUORVA_SYSTEM_CALL(findFile, FindFile, bool, (const char* path, FindRecord* record))
// Asked right after a findFirst that gave NO_SEARCH, with the same
// pattern: true when that search read its directory and nothing in it
// matched (a drive root without any entry, a name that is not there);
// false when the directory is missing, is no directory or cannot be read,
// and for any other pattern than the last search's.
QUORVA_SYSTEM_CALL(searchMatchedNothing, SearchMatchedNothing, bool, (const char* pattern))
// The characters of a name text, each folded to one code that two
// characters share exactly when the file system takes them as the same
// letter, for the wildcard matching of wildcard.h (Windows: by the
// system's own case table, umlauts and every other letter it knows
// included). False when the backend folds no more than the letters A to
// Z, which the caller then folds itself byte by byte (POSIX).
QUORVA_SYSTEM_CALL(foldNameCase, FoldNameCase, bool, (const char* text, std::u32string* folded))

// ---- Files by path: attributes, times, streams and the tests of a file.

// INVALID_ATTRIBUTES when missing
QUORVA_SYSTEM_CALL(getAttributes, GetAttributes, uint32_t, (const char* path))
// OS_GONE when the path is missing, OS_REFUSED when the change is not
// allowed. Acts on the entry the path names itself, never through a link
// (as setAttributesAt: OS_UNSUPPORTED for a POSIX link).
QUORVA_SYSTEM_CALL(setAttributes, SetAttributes, OsResult, (const char* path, uint32_t attributes))
// Sets the three times (UTC file times) of an existing file; a null time
// is left as it is.
QUORVA_SYSTEM_CALL(setFileTimes, SetFileTimes, OsResult, (const char* path, const FileTime* creation, const FileTime* access, const FileTime* write))
// Fails for a read-only file (OS_REFUSED).
QUORVA_SYSTEM_CALL(removeFile, RemoveFile, OsResult, (const char* path))
// Never replaces a file (OS_EXISTS). OS_CROSS_DEVICE when the target lies
// on another file system or volume: nothing is moved, the caller copies.
QUORVA_SYSTEM_CALL(renameFile, RenameFile, OsResult, (const char* from, const char* to))
// Byte streams ("rb", "wb", "ab": untranslated).
QUORVA_SYSTEM_CALL(openStream, OpenStream, std::FILE*, (const char* path, const char* mode))
// A text stream to read ("r": line ends translated on Windows), of a file
// whose content ends: a regular file, or a named pipe read as a stream
// (the open waits for a writer, the reads end when it closes). OS_OK and
// the stream; OS_WRONG_KIND for a device (Windows: a device name such as
// CON or COM1), a socket or a directory, whose content never ends or is
// no text (POSIX: never opened on its name's first look); else the OS_*
// why not.
QUORVA_SYSTEM_CALL(openTextStream, OpenTextStream, OsResult, (const char* path, std::FILE** stream))
// as fread
QUORVA_SYSTEM_CALL(readStream, ReadStream, size_t, (void* buffer, size_t size, size_t count, std::FILE* stream))
// as fwrite
QUORVA_SYSTEM_CALL(writeStream, WriteStream, size_t, (const void* buffer, size_t size, size_t count, std::FILE* stream))
// as fclose
QUORVA_SYSTEM_CALL(closeStream, CloseStream, int, (std::FILE* stream))
// Delivers what has been written to an output stream (stdout) so far:
// OS_OK, or a failure when any of it could not be written, now or by an
// earlier write. The failure carries the native error of this flush, or
// of the earlier write where the system still tells it (the Windows C
// runtime writes a pipe at each printf and keeps the error of its last
// failed call), or none when it is gone (then OS_FAILED). A reader that
// has gone is ErrorCause::OUTPUT_CLOSED (EPIPE; ERROR_NO_DATA,
// ERROR_BROKEN_PIPE, ERROR_PIPE_NOT_CONNECTED).
QUORVA_SYSTEM_CALL(flushOutput, FlushOutput, OsResult, (std::FILE* stream))
// The status of what path names, a link in it followed (as the caller
// named it, the way a copy takes its source), read from the object itself.
QUORVA_SYSTEM_CALL(statusOfPath, StatusOfPath, OsResult, (const char* path, EntryStatus* status))
// Opens what path names for reading, a link followed, only when it is a
// regular file and still the very object expected describes (device and
// identity): OS_WRONG_KIND otherwise. A pipe is never waited for, a
// terminal never made the controlling one.
QUORVA_SYSTEM_CALL(openFileOfPath, OpenFileOfPath, OsResult, (const char* path, const EntryStatus* expected, FileHandle* opened))
// 0 when the file could be opened exclusively (and was closed again), else
// the platform's error code (ERROR_CODE_SHARING_VIOLATION when another
// process holds it open).
QUORVA_SYSTEM_CALL(tryExclusiveOpen, TryExclusiveOpen, uint32_t, (const char* path))
// True when both paths name the very same file however they spell it
// (another case of the same name where the file system ignores case,
// another hard link); a link is not followed. False when either is missing.
QUORVA_SYSTEM_CALL(namesSameFile, NamesSameFile, bool, (const char* first, const char* second))
// The absolute form of path, with "." and ".." resolved and separators
// as the platform writes them; false when it cannot be formed.
QUORVA_SYSTEM_CALL(fullPath, FullPath, bool, (const char* path, std::string* full))

// ---- Directories by path: making and removing them, the working directory
// and the way back to it, path limits, and reads of whole directories.

// The parent must exist.
QUORVA_SYSTEM_CALL(makeDirectory, MakeDirectory, OsResult, (const char* path))
// Makes the directory path names and the missing ones above it, from the
// path's start one name at a time, each opened below the one before (so
// nothing is made anywhere else). A link on the way is followed only when
// its owner is the caller or the owner of the directory holding it: one
// that anyone else planted there gives OS_IS_LINK, and nothing is made
// beyond it. Windows follows links on the way as the system does. OS_OK
// when the directory stands at the end.
QUORVA_SYSTEM_CALL(makeDirectoryChain, MakeDirectoryChain, OsResult, (const char* path))
// The directory must be empty (OS_NOT_EMPTY).
QUORVA_SYSTEM_CALL(deleteDirectory, DeleteDirectory, OsResult, (const char* path))
// The working directory into buffer. OS_FAILED and buffer untouched when
// the directory is too long for limit (with its terminator) or the code
// page cannot spell it exactly (the native error tells which); OS_GONE
// where the system lets it be removed and it was.
QUORVA_SYSTEM_CALL(getWorkingDirectory, GetWorkingDirectory, OsResult, (char* buffer, int limit))
// Makes drive number (1 = A .. 26 = Z) the current one: OS_WRONG_KIND for
// any other number, OS_GONE when no drive has it. POSIX keeps no current
// drive and only tells whether the letter is mapped.
QUORVA_SYSTEM_CALL(changeDrive, ChangeDrive, OsResult, (int number))
// The directory made the working directory.
QUORVA_SYSTEM_CALL(changeDirectory, ChangeDirectory, OsResult, (const char* path))
// The working directory as the platform holds it (Windows: its UTF-16
// text, which the code page may have no bytes for), so that a step into
// another directory always comes back to the very same one;
// NO_SAVED_DIRECTORY when it cannot be had.
QUORVA_SYSTEM_CALL(saveWorkingDirectory, SaveWorkingDirectory, SavedDirectory, ())
// Makes a saved directory current again. It stays saved until
// released, so it may be restored more than once.
QUORVA_SYSTEM_CALL(restoreWorkingDirectory, RestoreWorkingDirectory, OsResult, (SavedDirectory saved))
// forgets a saved directory
QUORVA_SYSTEM_CALL(releaseWorkingDirectory, ReleaseWorkingDirectory, void, (SavedDirectory saved))
// The longest directory, in characters of its full path, that the backend
// makes the working directory (Windows: MAX_PATH - 2).
QUORVA_SYSTEM_CALL(workingDirectoryLimit, WorkingDirectoryLimit, int, ())
// The longest path text the other calls take whole (Windows: by the
// \\?\ form; POSIX: PATH_MAX - 1).
QUORVA_SYSTEM_CALL(wholePathLimit, WholePathLimit, int, ())
// The length of a path text as the path limits count it, in characters:
// on Windows the UTF-16 units of the process code page's text (under
// UTF-8 one character may take up to four bytes; a text the code page
// cannot read counts by its bytes), on POSIX its bytes.
QUORVA_SYSTEM_CALL(pathCharacters, PathCharacters, size_t, (const char* path))
// The platform's own form of a library path, for the system or another
// library (path_style.h's PlatformPathForm): on POSIX a drive letter's
// mapped directory in its place and every backslash a slash (it reads the
// drive mappings of the environment); on Windows the text as it is.
QUORVA_SYSTEM_CALL(platformPathForm, PlatformPathForm, std::string, (const char* path))
// Reads of whole directories in batches, for the fit check's walk. Each
// call may run on any thread at the same time as the others; one handle
// is used by one thread at a time. Entries come without "." and "..".
// openDirectory opens a directory by its path, of any length (a link is
// followed), and gives OS_OK and the handle; or NO_DIRECTORY and OS_GONE
// when nothing is there or no directory (a file), OS_REFUSED when it is
// there but cannot be read (permissions, a failing drive). What lies below
// an open directory is opened by name token only (openChildDirectory).
QUORVA_SYSTEM_CALL(openDirectory, OpenDirectory, OsResult, (const char* path, DirectoryHandle* opened))
// The next entries into batch: OS_OK with at least one record
// (batch->count > 0), OS_OK without any (count 0) at the end of the
// directory, or the failure of the read with the system's error (what
// came before is no complete listing then).
QUORVA_SYSTEM_CALL(readDirectoryBatch, ReadDirectoryBatch, OsResult, (DirectoryHandle directory, DirectoryBatch* batch))
// closes a directory of openDirectory or openChildDirectory
QUORVA_SYSTEM_CALL(closeDirectory, CloseDirectory, void, (DirectoryHandle directory))

// ---- Handles: how the tree engine acts inside a tree. A name is a
// token as a batch read gave it (handle_operations.h), never a path; no
// call follows a link in that name. Results are OS_OK or an OS_* code.
//
// The directory below parent called name. A link there (of any kind, a
// junction included) is not entered: OS_IS_LINK; a file or anything else
// that is no directory: OS_WRONG_KIND.
QUORVA_SYSTEM_CALL(openChildDirectory, OpenChildDirectory, OsResult, (DirectoryHandle parent, NameToken name, DirectoryHandle* opened))
// The status of name below parent, the entry itself and never a link's
// target.
QUORVA_SYSTEM_CALL(statusAt, StatusAt, OsResult, (DirectoryHandle parent, NameToken name, EntryStatus* status))
// The status of an open directory (its identity above all).
QUORVA_SYSTEM_CALL(directoryStatus, DirectoryStatus, OsResult, (DirectoryHandle directory, EntryStatus* status))
// Removes name below parent: REMOVE_ENTRY or REMOVE_DIRECTORY, with
// REMOVE_FORCED as that constant says. REMOVE_ENTRY of a directory and
// REMOVE_DIRECTORY of anything else give OS_WRONG_KIND and remove nothing.
QUORVA_SYSTEM_CALL(removeAt, RemoveAt, OsResult, (DirectoryHandle parent, NameToken name, int how))
// A new directory name below parent (OS_EXISTS when the name is taken),
// private to its owner (POSIX 0700 less the umask) until its maker gives
// it its mode.
QUORVA_SYSTEM_CALL(makeDirectoryAt, MakeDirectoryAt, OsResult, (DirectoryHandle parent, NameToken name))
// Opens name below parent for reading, only when it is a regular file
// and still the very object expected describes (device and identity):
// OS_IS_LINK for a link, OS_WRONG_KIND for a pipe, socket, device or
// directory, or when another object now stands under the name. A pipe
// is never opened in a way that could wait for a writer. expected is
// the caller's statusAt of name just before: that look is what keeps a
// pipe or device from being opened at all.
QUORVA_SYSTEM_CALL(openFileAt, OpenFileAt, OsResult, (DirectoryHandle parent, NameToken name, const EntryStatus* expected, FileHandle* opened))
// Creates name below parent as a new, empty file for writing; OS_EXISTS
// when the name is taken (nothing is replaced, no link followed).
QUORVA_SYSTEM_CALL(createFileAt, CreateFileAt, OsResult, (DirectoryHandle parent, NameToken name, FileHandle* created))
// Opens name below parent to append text to ("a": line ends translated
// on Windows), made when missing (POSIX: mode 0666 less the umask), and
// never waits: OS_OK and the stream; OS_WRONG_KIND for what is no regular
// file (a pipe, with or without a reader, a device, a socket, a
// directory), which is never written. A link there is followed only when
// its owner is the caller or parent's owner; one that anyone else planted
// gives OS_IS_LINK. Windows follows no link here.
QUORVA_SYSTEM_CALL(openAppendAt, OpenAppendAt, OsResult, (DirectoryHandle parent, NameToken name, std::FILE** stream))
// A new file for writing in parent that has no name yet, so that no one
// sees it before linkFileAt gives it one; gone with its close if never
// named. It carries the permission bits of a POSIX mode from the start
// (0777 of them, less the process's umask; a read-only file among them),
// yet stays open for writing. OS_UNSUPPORTED where the system or the file
// system has no such files, or cannot name them afterwards.
QUORVA_SYSTEM_CALL(createUnnamedFileAt, CreateUnnamedFileAt, OsResult, (DirectoryHandle parent, uint32_t permissions, FileHandle* created))
// Gives a file from createUnnamedFileAt the name below parent (the
// directory it was created in): OS_EXISTS when the name is taken
// (nothing is replaced).
QUORVA_SYSTEM_CALL(linkFileAt, LinkFileAt, OsResult, (FileHandle file, DirectoryHandle parent, NameToken name))
// Moves bytes from the current position of one open file to the other,
// the fastest way the system offers: OS_OK once exactly bytes moved, or
// what failed (OS_GONE when the source ended early). block, of
// blockBytes, may be used on the way.
QUORVA_SYSTEM_CALL(copyFileData, CopyFileData, OsResult, (FileHandle from, FileHandle to, uint64_t bytes, void* block, size_t blockBytes))
// The first range of data at or after from in an open file: OS_OK with
// [start, end) and the file's position at start; OS_GONE when nothing
// but a hole follows from to the end; OS_UNSUPPORTED where the system
// cannot tell (the position stays). Windows tells for a file with the
// sparse attribute only.
QUORVA_SYSTEM_CALL(fileDataRange, FileDataRange, OsResult, (FileHandle file, uint64_t from, uint64_t* start, uint64_t* end))
// Moves the position of an open file.
QUORVA_SYSTEM_CALL(seekFile, SeekFile, OsResult, (FileHandle file, uint64_t offset))
// Sets the size of an open file; what it grows by is a hole where the
// file system keeps holes.
QUORVA_SYSTEM_CALL(setFileSize, SetFileSize, OsResult, (FileHandle file, uint64_t size))
// Makes an open file one whose ranges never written stay holes: Windows
// gives it the sparse attribute (OS_UNSUPPORTED where the file system
// has none); nothing to do on POSIX.
QUORVA_SYSTEM_CALL(makeFileSparse, MakeFileSparse, OsResult, (FileHandle file))
// Sets the times (UTC; a null time stays) and the attribute word of an
// open file through its handle. On POSIX only read-only counts, as the
// owner's write permission, and no creation time is kept.
QUORVA_SYSTEM_CALL(setFileTimesAt, SetFileTimesAt, OsResult, (FileHandle file, const FileTime* creation, const FileTime* access, const FileTime* write))
// OS_OK or the OS_* why not
QUORVA_SYSTEM_CALL(setFileAttributesAt, SetFileAttributesAt, OsResult, (FileHandle file, uint32_t attributes))
// Gives an open file or directory the permission bits of a POSIX mode
// (0777 of permissions: set-user-ID, set-group-ID and sticky are
// dropped) less the process's umask. Nothing to do on Windows, where the
// attribute word stands for them.
QUORVA_SYSTEM_CALL(setFilePermissions, SetFilePermissions, OsResult, (FileHandle file, uint32_t permissions))
// the same for an open directory
QUORVA_SYSTEM_CALL(setDirectoryPermissions, SetDirectoryPermissions, OsResult, (DirectoryHandle directory, uint32_t permissions))
// Closes an open file: what writing it left unreported comes out here.
QUORVA_SYSTEM_CALL(closeFile, CloseFile, OsResult, (FileHandle file))
// Opens an existing file below parent for writing where it stands, for a
// copy that may not make a new entry there: only when it is a regular file
// and still the very object expected describes (OS_IS_LINK, OS_WRONG_KIND
// as openFileAt), never through a link, a pipe never waited for. Nothing
// is truncated: the caller sets the size.
QUORVA_SYSTEM_CALL(openFileForWritingAt, OpenFileForWritingAt, OsResult, (DirectoryHandle parent, NameToken name, const EntryStatus* expected, FileHandle* opened))
// Sets the attribute word of name below parent on the entry itself, never
// through a link (POSIX: only read-only counts, as the owner's write
// permission; OS_UNSUPPORTED for a link, which has no mode of its own;
// Windows: the reparse point itself).
QUORVA_SYSTEM_CALL(setAttributesAt, SetAttributesAt, OsResult, (DirectoryHandle parent, NameToken name, uint32_t attributes))
// The owner, group and whole mode (07777) of an open file. OS_UNSUPPORTED
// on Windows, whose files have no such owner.
QUORVA_SYSTEM_CALL(ownerOfFile, OwnerOfFile, OsResult, (FileHandle file, FileOwner* owner))
// Gives an open file the owner, group and mode, set-user-ID and
// set-group-ID only where the owner and group they belong to could be
// kept (dropped otherwise). OS_OK when all was kept; OS_REFUSED when the
// owner or group could not be (the mode is set without those bits then);
// OS_UNSUPPORTED on Windows.
QUORVA_SYSTEM_CALL(setFileOwner, SetFileOwner, OsResult, (FileHandle file, const FileOwner* owner))
// Carries the extended attributes of one open file to another (access
// control lists among them), the file capabilities only when capabilities
// is true. Those the destination's file system or the caller's rights do
// not take are left out; OS_OK then. Nothing to do on Windows.
QUORVA_SYSTEM_CALL(copyExtendedAttributes, CopyExtendedAttributes, OsResult, (FileHandle from, FileHandle to, bool capabilities))
// The target text of the symbolic link name below parent, as it stands
// (OS_WRONG_KIND for anything else). OS_UNSUPPORTED on Windows.
QUORVA_SYSTEM_CALL(readLinkAt, ReadLinkAt, OsResult, (DirectoryHandle parent, NameToken name, std::string* target))
// Makes a symbolic link name below parent with that target text
// (OS_EXISTS when the name is taken). OS_UNSUPPORTED on Windows.
QUORVA_SYSTEM_CALL(makeLinkAt, MakeLinkAt, OsResult, (DirectoryHandle parent, NameToken name, const std::string* target))
// Renames from below fromParent to to below toParent, replacing a file
// (never a directory) that stands there.
QUORVA_SYSTEM_CALL(renameAt, RenameAt, OsResult, (DirectoryHandle fromParent, NameToken from, DirectoryHandle toParent, NameToken to))
// The caller's own path text, parsed once at the door: opens the
// directory that holds its last element (following links on the way, as
// the caller named it) and gives that element as a token. A trailing
// separator names the directory itself. OS_WRONG_KIND for a text without
// a last element to name (a drive or file-system root, an empty text).
QUORVA_SYSTEM_CALL(openParentOf, OpenParentOf, OsResult, (const char* path, DirectoryHandle* parent, NameTokenBuffer* last))
// The directory that holds child, open, for a walk on its way back up
// where it let the parent's handle go: device and identity are the
// parent's as the walk recorded them. POSIX opens ".." of child; Windows
// opens by the recorded identity on child's volume, OS_UNSUPPORTED where
// the volume opens nothing by identity (or child lies on another). What
// comes back may be another directory (child moved, a mount): the
// caller checks its identity before it trusts it.
QUORVA_SYSTEM_CALL(openParentDirectory, OpenParentDirectory, OsResult, (DirectoryHandle child, uint64_t device, uint64_t identity, DirectoryHandle* opened))
// The directory that holds an open directory, reached from the directory
// itself, never from a text it was opened by (a link on the way is no
// detour): OS_OK and an open handle, OS_GONE at a file system's root.
QUORVA_SYSTEM_CALL(openDirectoryAbove, OpenDirectoryAbove, OsResult, (DirectoryHandle directory, DirectoryHandle* parent))
// Where a deleting walk stops: whether an open directory is the root of
// a mounted file system or volume, decided on the handle itself. True
// for a mount point of any kind (a bind mount of a directory on the same
// device included, which device numbers alone do not show), the
// system's own root, a drive or share root on Windows. OS_OK and
// *mountRoot, or the OS_* of the failing look (then *mountRoot is true:
// what cannot be told is no place to delete in).
QUORVA_SYSTEM_CALL(mountBorder, MountBorder, OsResult, (DirectoryHandle directory, bool* mountRoot))
// The pseudo file systems (pseudo_mounts.h) mounted anywhere strictly
// below an open directory, told by their type in the system's mount table
// (Linux: /proc/self/mountinfo; devtmpfs shares tmpfs's magic number, so
// no status of the directory tells it), never by opening them: an autofs
// mount point is not triggered. The directory itself may lie on one; it is
// not among them. OS_OK and found (empty on Windows, which has none);
// OS_UNSUPPORTED when the table cannot be read.
QUORVA_SYSTEM_CALL(pseudoMountsBelow, PseudoMountsBelow, OsResult, (DirectoryHandle directory, PseudoMounts* found))

// ---- Drives: their kinds, space, file systems and network connections.

// Drive texts are "C:" or "C:\".
QUORVA_SYSTEM_CALL(driveType, DriveType, int, (const char* root))
// Bytes available to the caller on the drive or directory.
QUORVA_SYSTEM_CALL(diskFreeBytes, DiskFreeBytes, OsResult, (const char* directory, uint64_t* availableToCaller))
// The layout of the volume that holds directory (a drive text "C:\" or
// any directory on it): its format, the unit it allocates in and what the
// format's count of a copy needs (volume_layout.h). Windows: the file
// system's name and the cluster size. POSIX: the file system's type, and
// for a FUSE mount or a type the library does not know, the volume's own
// boot sector or superblock, read from the block device the mount's device
// number names, where the caller may read it. OS_OK also where the format
// stays UNKNOWN (the unit is then what the system reports).
QUORVA_SYSTEM_CALL(volumeLayout, VolumeLayoutOf, OsResult, (const char* directory, VolumeLayout* layout))
// True when path names the root of a drive or of a file system, however
// the text spells it: on Windows a drive root or the root of a network
// share; on POSIX "/", a directory a drive letter maps to, or a mount
// point. False for anything else, a missing path included.
QUORVA_SYSTEM_CALL(isVolumeRoot, IsVolumeRoot, bool, (const char* path))
// The remote name of a drive text's network connection (NET_* results),
// into size bytes. Windows: read in UTF-16 and narrowed exactly; a name the
// process code page cannot carry is no result (the platform's "no Unicode
// translation"), never a best-fit look-alike of another share.
QUORVA_SYSTEM_CALL(getConnection, GetConnection, uint32_t, (const char* localName, char* remoteName, uint32_t* size))
// Connects a remote name to a drive text and keeps it in the user's profile.
QUORVA_SYSTEM_CALL(addConnection, AddConnection, uint32_t, (const char* localName, const char* remoteName))
// POSIX, where a drive letter names the directory an environment variable
// gives: true, the variable for letter (A to Z, either case;
// "QUORVA_DRIVE_D") and whether letter names a directory now (its variable
// is set, or it is C:, which is "/" without one). False on Windows, whose
// drive letters are the system's, and for a character that is no letter.
QUORVA_SYSTEM_CALL(driveMappingOf, DriveMappingOf, bool, (char letter, std::string* variable, bool* mapped))
// POSIX: true for a letter (either case) that names a directory which is
// there, with that directory, where it stands (drive_mapping.h) and, for
// INSIDE, the root of the file system it lies in (whose space the drive
// reports). The look never triggers an automount point (one counts as
// ROOT: the mount of the automounter stands there). False on Windows and
// otherwise.
QUORVA_SYSTEM_CALL(driveMountOf, DriveMountOf, bool, (char letter, std::string* directory, DriveMount* mount, std::string* measuredRoot))

// ---- Console: towards the person who runs the tool.

// True when stream (stdout or stderr) is a console or terminal a person
// sees, false when it goes to a file or a pipe.
QUORVA_SYSTEM_CALL(isConsole, IsConsole, bool, (std::FILE* stream))
// Writes a message of the process code page to stderr: on a console so
// that every character shows as it is meant (Windows: in UTF-16, line
// ends as the C runtime writes them); to a file or a pipe as its bytes on
// POSIX, on Windows in the console's output code page (else the OEM code
// page) without best fit, the encoding cmd writes a batch log in.
QUORVA_SYSTEM_CALL(writeMessage, WriteMessage, void, (const char* text))
// Waits for one key on the console or terminal; without one, reads one
// byte of standard input and goes on at its end.
QUORVA_SYSTEM_CALL(waitForKey, WaitForKey, void, ())
// What decides whether a person could answer a key wait. POSIX: a visible
// desktop, not hidden, a console with a window (the terminal decides there).
QUORVA_SYSTEM_CALL(keyWaitAudienceOf, KeyWaitAudienceOf, void, (KeyWaitAudience* audience))
// Asks the system for failures instead of boxes a person must click away
// (a drive without a medium, a failed open), for the whole process and
// its children. Nothing to do on POSIX.
QUORVA_SYSTEM_CALL(quietErrorBoxes, QuietErrorBoxes, void, ())
// A write to a pipe whose reader has gone fails (EPIPE; Windows errors
// 109 and 232) instead of ending the process without a word: POSIX
// ignores SIGPIPE from here on. Nothing to do on Windows, where such a
// write always fails.
QUORVA_SYSTEM_CALL(quietClosedPipes, QuietClosedPipes, void, ())
// The columns of the console or terminal stream (stdout or stderr)
// shows, asked anew at each call (a window resized meanwhile included;
// Windows: the width of the console's screen buffer); 0 when stream is
// none or the system does not tell.
QUORVA_SYSTEM_CALL(consoleColumns, ConsoleColumns, int, (std::FILE* stream))

// ---- Process: its arguments and folders, memory, text, clock and calendar.

// The arguments as the user typed them, in the process code page
// (process_context.h). POSIX: argv as given, each one exact. Windows: the
// UTF-16 command line, each argument converted without any best-fit
// look-alike; argc and argv serve only when the command line cannot be
// read.
QUORVA_SYSTEM_CALL(programArgumentsOf, ProgramArgumentsOf, void, (int argc, const char* const* argv, ProgramArguments* arguments))
// The folder redirection this process is subject to; inactive everywhere
// but for a 32-bit program on 64-bit Windows.
QUORVA_SYSTEM_CALL(folderRedirectionOf, FolderRedirectionOf, void, (FolderRedirection* redirection))
// The most descriptors the process may hold open at once (POSIX: the soft
// RLIMIT_NOFILE); 0 where the system sets no such bound (Windows).
QUORVA_SYSTEM_CALL(openHandleLimit, OpenHandleLimit, size_t, ())
// Zero-filled memory.
QUORVA_SYSTEM_CALL(allocateZeroed, AllocateZeroed, void*, (size_t bytes))
// gives back a block of allocateZeroed
QUORVA_SYSTEM_CALL(freeBlock, FreeBlock, void, (void* block))
// UTF-16 text to the single-byte code page; characters without a byte
// become the code page's default character. Gives the bytes written.
QUORVA_SYSTEM_CALL(wideToAnsi, WideToAnsi, int, (const uint16_t* wide, int wideLength, char* out, int capacity))
// How the process code page writes a text, as far as control characters
// go (text_encoding.h); asked of the system once, it does not change.
QUORVA_SYSTEM_CALL(textEncodingOf, TextEncodingOf, void, (TextEncoding* encoding))
// seconds since 1970 UTC
QUORVA_SYSTEM_CALL(currentTime, CurrentTime, int64_t, ())
// false when not convertible
QUORVA_SYSTEM_CALL(localTime, LocalTime, bool, (int64_t time, std::tm* fields))
// mktime: local fields to seconds, -1 on failure
QUORVA_SYSTEM_CALL(makeTime, MakeTime, int64_t, (std::tm* fields))
// waits that long
QUORVA_SYSTEM_CALL(sleep, Sleep, void, (uint32_t milliseconds))
// Milliseconds from some fixed moment, never going back.
QUORVA_SYSTEM_CALL(monotonicMilliseconds, MonotonicMilliseconds, uint64_t, ())
// Processor time this process has used so far, all its threads (and on
// Linux the kernel's workers for its io_uring reads) together, user and
// system, in microseconds; 0 where it cannot be read. A walk compares it
// with the time passed to tell waiting for a drive from computing.
QUORVA_SYSTEM_CALL(processorMicroseconds, ProcessorMicroseconds, uint64_t, ())
// Calendar conversions without any time-zone change. systemTimeToFileTime
// rejects fields that are no real moment (month 13, day 0, year < 1601).
QUORVA_SYSTEM_CALL(fileTimeToSystemTime, FileTimeToSystemTime, bool, (const FileTime* fileTime, SystemTime* systemTime))
// false for no real moment
QUORVA_SYSTEM_CALL(systemTimeToFileTime, SystemTimeToFileTime, bool, (const SystemTime* systemTime, FileTime* fileTime))

// clang-format on
