/// \file
/// The directory scanner: a cursor over one directory's files or
/// subdirectories, and a container of ScanEntry records for the listings.
///
/// A search starts with a First call on a directory text and goes on with the
/// matching Next call; each returns true when the current entry holds a new
/// entry. Starting a search closes the open one; a scanner owns at most one
/// open search and its record store, both released by Reset and the
/// destructor.
///
/// Directory texts:
/// - A bare drive ("C:") is completed to its root in the caller's buffer
///   ("C:\"), which needs room for one more character; paths below a root then
///   hold two backslashes in a row ("C:\\a.txt"), relative paths are right.
/// - An empty text is the working directory; paths are then bare names.
/// - A text longer than SCAN_DIRECTORY_LIMIT (259) characters does not fit the
///   records: the First call refuses it (false, no search, nothing probed) and
///   DirectoryReachable() is false. Callers that walk deeper search relative
///   to a nearer working directory, or by whole paths with the platform's
///   search.
///
/// Before each search the directory is probed with the all-entries pattern; if
/// the probe finds nothing, the drive of the directory is reconnected once
/// (a remembered network drive) and the real search is the one further try.
/// A search of every entry (all files, subdirectories, FirstEntry) simply goes
/// on with the probe's search when the probe found something.
///
/// The cursor hands out only names a text can name: an entry whose name
/// holds a separator, is "." or "..", is a stand-in for a name the code page
/// cannot carry or, in a search of the working directory (an empty text),
/// has a colon second (it would read as a drive) is passed over, as the
/// listings pass it over, so that CurrentPath never names another file than
/// the one read. Each one passed over is counted in UnnameableEntries
/// (paths/unnameable_entries.h), which every First call sets to 0 first.
/// CountFiles and CountDirectories still count every entry.
#pragma once

#include <cstdint>

#include "quorva/platform/os_types.h"
#include "quorva/records/record_store.h"
#include "quorva/scan/scan_entry.h"

namespace quorva {

/// filterFlags
constexpr uint32_t SKIP_HIDDEN = 1;  ///< files and subdirectories
constexpr uint32_t SKIP_SYSTEM = 2;  ///< files and subdirectories
constexpr uint32_t SKIP_EMPTY_FILES = 4;  ///< files of size 0
constexpr uint32_t SKIP_DOT_NAMES = 8;  ///< files whose name begins with a dot

/// sortOrder of the listings (see "Listings of one directory" below).
constexpr int32_t SORT_BY_NAME = 0;
constexpr int32_t SORT_BY_EXTENSION = 1;  ///< extension, then base name
constexpr int32_t SORT_BY_DATE = 2;  ///< last write, older first
constexpr int32_t SORT_BY_SIZE = 3;  ///< size, then base name and extension
/// Keep the order of the platform's search.
constexpr int32_t SORT_AS_FOUND = 4;

constexpr int EXTENSION_SLOTS = 100;  ///< extension slots of the file cursor
constexpr int EXTENSION_SLOT_SIZE = 10;  ///< up to 9 characters
constexpr int SCAN_BASE_DIRECTORY_SIZE = 300;  ///< characters of the base directory with its terminator
constexpr int SCAN_CURRENT_DIRECTORY_SIZE = 600;  ///< characters of the cursor's directory with its terminator

/// The directory scanner: a cursor over the entries of one directory, listings of one directory into its record store, and walks, counts, clearing and copying of whole trees.
class DirScanner {
public:
    DirScanner();
    ~DirScanner();
    DirScanner(const DirScanner&) = delete;
    DirScanner& operator=(const DirScanner&) = delete;

    /// Closes the search, empties the store (record size SCAN_ENTRY_SIZE) and
    /// puts the settings back: filterFlags 0, sortOrder SORT_AS_FOUND,
    /// filesFirst false, reservedCount 0, totalSize 0. The base directory and
    /// the extension slots stay.
    void Reset();
    /// Closes the open search, if any. Always 0.
    int CloseSearch();

    /// Fills the extension slots from a comma-separated list: "txt,doc" two
    /// slots, "txt," one, ",txt" an empty slot (names without extension) and
    /// txt, "" the single slot "*". Blanks and dots are ordinary characters.
    /// A list with an extension of more than 9 characters or more than 100
    /// extensions does not fit: false, and the slots hold nothing usable.
    bool ParseExtensionList(const char* extensionList);

    /// Files of directory with one of the extensions (all files for ""), slot
    /// by slot: a file matching two slots comes once per slot. Subdirectories
    /// are never returned. False when there is none, and for a list that does
    /// not fit (see ParseExtensionList); then no search stays open and
    /// NextFile keeps returning false.
    bool FirstFile(char* directory, const char* extensionList = "");
    bool NextFile();  ///< the next file; false when there is none

    /// Subdirectories of directory, never "." or "..". Only SKIP_HIDDEN and
    /// SKIP_SYSTEM apply.
    bool FirstSubdirectory(char* directory);
    bool NextSubdirectory();  ///< the next subdirectory; false when there is none

    /// Files and subdirectories of directory in one search, in the platform's
    /// order, never "." or ".."; CurrentIsDirectory() tells them apart. Files
    /// pass the file filters, subdirectories the subdirectory filters. One
    /// directory read serves both kinds, which is what a tree walk wants.
    bool FirstEntry(char* directory);
    bool NextEntry();  ///< the next entry; false when there is none

    /// Whether the probe of the last First call found anything in its
    /// directory: false for a directory that is missing, not a directory, or
    /// cannot be read (and for a refused text); true for an empty directory
    /// that can be read, a drive root without any entry among them.
    bool DirectoryReachable() const { return probeFound_; }

    /// The entry at the cursor. current keeps the last accepted entry when a
    /// cursor call returns false. A link to a file (any link but one to a
    /// directory, a dangling one included) that a list's wildcard meets is
    /// the link itself: its own size and times, as the listings, the tree
    /// operations and the fit check give it. Paths are in the library's form, the directory as given and the
    /// name joined with a backslash ("/srv/x\\a.txt" on POSIX);
    /// platform::PlatformPathForm (platform/path_style.h) gives the
    /// platform's.
    const char* CurrentName() const { return current_.name; }
    const char* CurrentDirectory() const {
        return current_.directory;
    }  ///< the searched directory of the entry at the cursor
    const char* CurrentPath() const { return current_.path; }  ///< its directory, "\\" and name
    uint32_t CurrentSize() const { return current_.size; }  ///< the low 32 bits of its size; 0 for directories
    /// The whole size of the current file, beyond 4 GiB too; 0 for directories.
    uint64_t CurrentFullSize() const { return currentFullSize_; }
    bool CurrentIsDirectory() const { return current_.isDirectory != 0; }  ///< true for a subdirectory
    /// The attribute word the search reported; a link to a directory (a
    /// symbolic link, a junction) carries ATTRIBUTE_DIRECTORY and
    /// ATTRIBUTE_REPARSE_POINT.
    uint32_t CurrentAttributes() const { return currentAttributes_; }
    /// The last write in local time. Read on first use: a walk that never asks
    /// pays no time lookup or conversion per entry.
    DateTime CurrentModified();
    const char* CurrentRelativePath() const;  ///< the entry's path below the base directory
    /// The whole record, its time filled in.
    const ScanEntry& CurrentEntry();

    /// Stored entries, i in 0 .. EntryCount() - 1. Another index gives "" or 0.
    int EntryCount() const { return entries.Count(); }
    const char* EntryName(int index) const;  ///< the entry's name
    const char* EntryDirectory(int index) const;  ///< the directory it was found in
    const char* EntryPath(int index) const;  ///< its directory, "\\" and name
    uint32_t EntrySize(int index) const;  ///< the low 32 bits of its size; 0 for directories
    DateTime EntryModified(int index) const;  ///< the last write, local time
    const char* EntryRelativePath(int index) const;  ///< the path below the base directory
    /// Nesting level written by the tree listings (0 in the start directory).
    int32_t EntryLevel(int index) const;
    bool EntryIsDirectory(int index) const;  ///< true for a subdirectory

    /// ---- Listings of one directory -------------------------------------
    /// Each appends the accepted entries of one directory to entries, ordered
    /// by sortOrder, and returns their number. Files pass all four filter
    /// bits, subdirectories SKIP_HIDDEN and SKIP_SYSTEM only; a subdirectory
    /// listing never holds "." or "..". A directory link (symbolic link,
    /// junction) is listed as the subdirectory it looks like; a link to a file
    /// as the link itself, with its own size and times (POSIX: the length of
    /// its target's name; Windows: 0), as the tree operations and the fit
    /// check count it. EntryPath and EntryDirectory are in the library's form
    /// (directory, a backslash, name: PlatformPathForm gives the platform's).
    ///
    /// - dir: completed in place as the cursor does ("C:" becomes "C:\");
    ///   "" is the working directory. A text of more than SCAN_DIRECTORY_LIMIT
    ///   characters, a directory that is missing or cannot be read gives 0.
    /// - start: the number of entries held. The entries always go after those
    ///   held, whatever start says; start 0 sets totalSize to 0 first, and the
    ///   sizes of the listed files are added to it (whole 64-bit sizes).
    /// - reservedCount is a hint for the expected number only: a directory
    ///   that holds more or fewer accepted files gives all of them, never a
    ///   record more than the store holds.
    /// - Orders: SORT_BY_NAME (base name, then extension), SORT_BY_EXTENSION
    ///   (extension, then base name), SORT_BY_DATE (last write, older first,
    ///   then base name and extension), SORT_BY_SIZE (size as ten digits, then
    ///   base name and extension), SORT_AS_FOUND (the search's order); any
    ///   other code as SORT_BY_NAME. Names compare upper-cased (ToUpperGerman)
    ///   as padded texts, byte by byte; entries whose keys are equal stay in
    ///   the order read. Subdirectories order by their whole upper-cased name,
    ///   by date and name under SORT_BY_DATE, as found under SORT_AS_FOUND.
    /// - No memory for the entries: 0, and entries and totalSize as before.
    /// - Names no text can name are left out: a name the caller's code page
    ///   cannot carry (the platform's text is a stand-in), one holding a
    ///   separator, "." or "..", and with an empty dir one whose second
    ///   character is a colon (the path would read as a drive). Each is
    ///   counted in UnnameableEntries (paths/unnameable_entries.h), which
    ///   start 0 sets to 0 first.
    int ListFiles(char* dir, int start = 0);
    /// The extensions of the comma-separated list one after the other: all
    /// matches of the first, then of the second; a file matching two is listed
    /// twice. An empty slot (",," or a leading comma) lists the names without
    /// extension; "" lists every file. A list that ParseExtensionList refuses
    /// gives 0. Overwrites the extension slots the file cursor uses.
    int ListFilesByExtensions(char* dir, const char* list, int start = 0, int32_t level = 0);
    /// Files whose names match "*.<extension>", each with the given level.
    int ListFilesOfExtension(char* dir, int start, const char* extension, int32_t level);
    int ListDirectories(char* dir, int start = 0);  ///< the subdirectories of dir, as the listings above
    /// For qsort over ScanEntry records: -1, 0 or 1 by upper-cased base name,
    /// then extension.
    static int CompareEntriesByName(const void* a, const void* b);

    /// ---- Tree operations -----------------------------------------------
    /// Depth first over dir and every directory below it. dir is the one text
    /// parsed: below it the tree engine walks by directory handles and names
    /// as read, so names holding "\", "..", "*", "?", a newline or bytes of
    /// no code page are names, and a directory swapped for a link meanwhile is
    /// not entered. Directory links met below dir are never entered (a link
    /// loop ends, nothing outside the tree is reached); dir itself may be a
    /// link, and is followed. Subdirectories are visited in the order read,
    /// hidden and system ones included; sortOrder, filterFlags and the list
    /// apply to the files of each directory. The records hold texts of the
    /// library ("sub\\a.txt" below dir): a directory whose text grows beyond
    /// SCAN_DIRECTORY_LIMIT characters has no record for what it holds, so the
    /// listings leave its content out; counting, clearing and copying go to
    /// any depth. Mount points are entered as every directory; a directory
    /// already on the way from dir (a bind mount of an ancestor: the same
    /// device and identity) is listed but not entered again.
    ///
    /// No listed path names anything but the entry listed: an entry whose
    /// name no text can name (as for the one-directory listings; below dir a
    /// colon as the second character counts on the first level, where the
    /// path below dir begins) is left out, a directory with everything below
    /// it, and counted once in UnnameableEntries, which the listings set to 0
    /// first (the Walk forms when start is 0). Counting takes every name.
    ///
    /// Walk order for D holding files f1, f2 and subdirectories A (with a1)
    /// and B:
    ///   ListFilesInTree        filesFirst: f1 f2 a1        else: a1 f1 f2
    ///   ListDirectoriesInTree  filesFirst: subdirectories after what they
    ///                          hold;                       else: before
    ///   ListTree               filesFirst: f1 f2 A a1 B    else: A a1 B f1 f2
    /// Levels: 0 for what lies directly in D, 1 one level down, and so on.
    /// Directory links are listed with the subdirectories, next to the files
    /// of their directory: after the entered subdirectories when filesFirst
    /// is false, before them when it is true.
    ///
    /// The List forms set the base directory to dir (EntryRelativePath gives
    /// the path below it) and expect an empty scanner; the Walk forms append
    /// after the start entries held and keep level as the running depth.
    int ListFilesInTree(char* dir, const char* list = "");
    int WalkFiles(char* dir, const char* list, int start,
                  int32_t& level);  ///< the files of dir's tree after the start entries, levels from level on
    /// Every directory below dir, dir itself not, links included (not entered).
    int ListDirectoriesInTree(char* dir);
    int WalkDirectories(char* dir, int32_t& level);  ///< the directories of dir's tree, levels from level on
    int ListTree(char* dir, const char* list = "");  ///< files and directories of dir's tree
    int WalkTree(
        char* dir, const char* list, int start,
        int32_t& level);  ///< files and directories of dir's tree after the start entries, levels from level on

    /// Counting (all filter bits apply); the sizes are added to totalSize,
    /// which counting never clears. CountDirectories and CountFiles count one
    /// directory through the cursor; CountFilesInTree walks the tree as the
    /// listings do. The cursor is closed afterwards.
    int CountDirectories(char* dir);
    /// One count per extension of the list ("*" every file; an empty slot the
    /// names without extension, as in the listings).
    int CountFiles(char* dir, const char* list = "*");
    int CountFilesOfExtension(char* dir,
                              const char* extension);  ///< the files of dir whose names match "*.<extension>"
    /// The files of dir's tree that match the list. Its walk holds at most a
    /// quarter of the process's descriptors (at most 64 levels) and, where an
    /// open still fails for want of one, lets go of its shallowest level and
    /// tries again (engine/handle_chain.h); a directory that cannot be opened
    /// even then (or at all) is left out with what lies below it, and the
    /// count is that of the rest.
    int CountFilesInTree(char* dir, const char* list = "*");

    /// Deletes the files of the tree that match the list (read-only ones
    /// too), each as the entry itself: a link to a file goes as the link, a
    /// pipe, socket or device as its name, and nothing is ever changed through
    /// a link. Then removes the directories left empty; with removeRoot dir as
    /// well when it is left empty, and when dir is itself a link only that
    /// link (nothing through it). Directory links in the tree are removed as
    /// links when the list takes every file, and left otherwise. A directory
    /// that keeps something is never changed (its attributes stay). Returns
    /// the number of files listed for deletion (once per slot they match).
    /// 0 and nothing deleted for a missing directory, "C:", "C:", "/" and a
    /// text with a "." or ".." element; 1 and nothing deleted for the root of
    /// a drive or file system (a drive letter's directory, a mount point,
    /// "\\server\\share") and for "C:x"-like texts on a fixed drive. Ends
    /// with Reset().
    int ClearTree(char* dir, const char* list = "", bool removeRoot = false);
    int ClearTree(char* dir, bool removeRoot) {
        return ClearTree(dir, "", removeRoot);
    }  ///< ClearTree(dir, "", removeRoot)
    /// Copies the matching regular files of the tree src, with their times and
    /// attributes, to the same relative places below dst (created as needed;
    /// an empty dst is the working directory). Only directories that receive
    /// a file are made; each copy is written without a name where the system
    /// has such files (else under a temporary name) and named when whole.
    /// Links of any kind, pipes, sockets and devices are never opened: they
    /// are left out like files that could not be copied.
    /// Failures to create or copy are passed over, names a destination that
    /// folds case takes as one among them: the first in byte order is copied,
    /// a copy never overwrites one it wrote. When dst lies inside src,
    /// it is not copied into itself. 1 when src is no directory, else 0. Ends
    /// with Reset().
    int CopyFilesInTree(char* src, char* dst, const char* list = "");

    const char* BaseDirectory() const { return baseDirectory_; }  ///< the base directory the List forms set
    int ExtensionCount() const { return extensionCount_; }  ///< the extension slots in use
    const char* ExtensionSlot(int index) const;  ///< the extension of slot index

    /// Records collected by the listings (record size SCAN_ENTRY_SIZE).
    RecordStore entries;
    /// Sum of the file sizes the listings and counting operations took in.
    double totalSize = 0.0;

    /// Settings, read by the searches and listings; nothing in the scanner
    /// writes them except Reset.
    bool filesFirst = false;
    int32_t sortOrder = SORT_AS_FOUND;  ///< SORT_* order of the listings
    uint32_t filterFlags = 0;  ///< SKIP_* bits
    int32_t reservedCount = 0;  ///< expected number of entries, a hint

private:
    enum class Search { NONE, FILES, SUBDIRECTORIES, ENTRIES };

    /// Common start of every First call: closes the open search, completes a
    /// bare drive, refuses a text that does not fit and records the directory.
    /// False when the text was refused.
    bool BeginSearch(char* directory);
    /// Common start of the tree listings: completes dir and makes it the
    /// base of the entries' relative paths.
    void BeginTree(char* dir);
    bool Probe(const char* extension);
    bool StartAllEntries();
    void PatternFor(const char* extension, char* pattern, int size) const;
    bool OpenSlot(int slot);
    bool AdvanceSlot();
    bool Nameable();
    bool AcceptFile();
    bool AcceptSubdirectory();
    bool PassesFilters(bool isFile);
    void WriteCurrent(bool isDirectory);
    bool NextOfFiles();
    bool NextOfKind(Search kind);
    static const ScanEntry* Stored(const RecordStore& store, int index);

    char baseDirectory_[SCAN_BASE_DIRECTORY_SIZE] = {};
    char extensionFilters_[EXTENSION_SLOTS][EXTENSION_SLOT_SIZE] = {};
    char currentDirectory_[SCAN_CURRENT_DIRECTORY_SIZE] = {};
    int32_t extensionCount_ = 0;
    int32_t extensionIndex_ = 0;
    platform::SearchHandle searchHandle_ = platform::NO_SEARCH;
    platform::DirectoryEntry findData_ = {};
    ScanEntry current_ = {};

    Search search_ = Search::NONE;
    bool probeFound_ = false;
    /// Set while CountFiles and CountDirectories run the cursor: they count
    /// every entry, names no text can name among them.
    bool countsEveryName_ = false;
    bool modifiedPending_ = false;
    uint64_t currentFullSize_ = 0;
    int64_t currentWriteTime_ = 0;
    uint32_t currentAttributes_ = 0;
};

}  // namespace quorva
