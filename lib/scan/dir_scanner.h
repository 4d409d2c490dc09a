// The directory scanner: a cursor over one directory's files or
// subdirectories, and a container of ScanEntry records for the listings.
//
// A search starts with a First call on a directory text and goes on with the
// matching Next call; each returns true when the current entry holds a new
// entry. Starting a search closes the open one; a scanner owns at most one
// open search and its record store, both released by Reset and the
// destructor.
//
// Directory texts:
// - A bare drive ("C:") is completed to its root in the caller's buffer
//   ("C:\"), which needs room for one more character; paths below a root then
//   hold two backslashes in a row ("C:\\a.txt"), relative paths are right.
// - An empty text is the working directory; paths are then bare names.
// - A text longer than SCAN_DIRECTORY_LIMIT (259) characters does not fit the
//   records: the First call refuses it (false, no search, nothing probed) and
//   DirectoryReachable() is false. Callers that walk deeper search relative
//   to a nearer working directory, or by whole paths with the platform's
//   search.
//
// Before each search the directory is probed with the all-entries pattern; if
// the probe finds nothing, the drive of the directory is reconnected once
// (a remembered network drive) and the real search is the one further try.
// A search of every entry (all files, subdirectories, FirstEntry) simply goes
// on with the probe's search when the probe found something.
#pragma once

#include <cstdint>

#include "platform/system_calls.h"
#include "scan/record_store.h"
#include "scan/scan_entry.h"

namespace quorva {

// filterFlags
constexpr uint32_t SKIP_HIDDEN = 1;       // files and subdirectories
constexpr uint32_t SKIP_SYSTEM = 2;       // files and subdirectories
constexpr uint32_t SKIP_EMPTY_FILES = 4;  // files of size 0
constexpr uint32_t SKIP_DOT_NAMES = 8;    // files whose name begins with a dot

// sortOrder: keep the order of the platform's search.
constexpr int32_t SORT_AS_FOUND = 4;

constexpr int EXTENSION_SLOTS = 100;
constexpr int EXTENSION_SLOT_SIZE = 10;  // up to 9 characters
constexpr int SCAN_BASE_DIRECTORY_SIZE = 300;
constexpr int SCAN_CURRENT_DIRECTORY_SIZE = 600;

class DirScanner {
public:
    DirScanner();
    ~DirScanner();
    DirScanner(const DirScanner&) = delete;
    DirScanner& operator=(const DirScanner&) = delete;

    // Closes the search, empties the store (record size SCAN_ENTRY_SIZE) and
    // puts the settings back: filterFlags 0, sortOrder SORT_AS_FOUND,
    // filesFirst false, reservedCount 0, totalSize 0. The base directory and
    // the extension slots stay.
    void Reset();
    // Closes the open search, if any. Always 0.
    int CloseSearch();

    // Fills the extension slots from a comma-separated list: "txt,doc" two
    // slots, "txt," one, ",txt" an empty slot (names without extension) and
    // txt, "" the single slot "*". Blanks and dots are ordinary characters.
    // A list with an extension of more than 9 characters or more than 100
    // extensions does not fit: false, and the slots hold nothing usable.
    bool ParseExtensionList(const char* extensionList);

    // Files of directory with one of the extensions (all files for ""), slot
    // by slot: a file matching two slots comes once per slot. Subdirectories
    // are never returned. False when there is none, and for a list that does
    // not fit (see ParseExtensionList); then no search stays open and
    // NextFile keeps returning false.
    bool FirstFile(char* directory, const char* extensionList = "");
    bool NextFile();

    // Subdirectories of directory, never "." or "..". Only SKIP_HIDDEN and
    // SKIP_SYSTEM apply.
    bool FirstSubdirectory(char* directory);
    bool NextSubdirectory();

    // Files and subdirectories of directory in one search, in the platform's
    // order, never "." or ".."; CurrentIsDirectory() tells them apart. Files
    // pass the file filters, subdirectories the subdirectory filters. One
    // directory read serves both kinds, which is what a tree walk wants.
    bool FirstEntry(char* directory);
    bool NextEntry();

    // Whether the probe of the last First call found anything in its
    // directory: false for a directory that is missing, not a directory, or
    // cannot be read (and for a refused text); true for an empty directory
    // that can be read, a drive root without any entry among them.
    bool DirectoryReachable() const { return probeFound_; }

    // The entry at the cursor. current keeps the last accepted entry when a
    // cursor call returns false.
    const char* CurrentName() const { return current_.name; }
    const char* CurrentDirectory() const { return current_.directory; }
    const char* CurrentPath() const { return current_.path; }
    uint32_t CurrentSize() const { return current_.size; }
    // The whole size of the current file, beyond 4 GiB too; 0 for directories.
    uint64_t CurrentFullSize() const { return currentFullSize_; }
    bool CurrentIsDirectory() const { return current_.isDirectory != 0; }
    // The attribute word the search reported; a link to a directory (a
    // symbolic link, a junction) carries ATTRIBUTE_DIRECTORY and
    // ATTRIBUTE_REPARSE_POINT.
    uint32_t CurrentAttributes() const { return currentAttributes_; }
    // The last write in local time. Read on first use: a walk that never asks
    // pays no time lookup or conversion per entry.
    DateTime CurrentModified();
    const char* CurrentRelativePath() const;
    // The whole record, its time filled in.
    const ScanEntry& CurrentEntry();

    // Stored entries, i in 0 .. EntryCount() - 1. Another index gives "" or 0.
    int EntryCount() const { return entries.Count(); }
    const char* EntryName(int index) const;
    const char* EntryDirectory(int index) const;
    const char* EntryPath(int index) const;
    uint32_t EntrySize(int index) const;
    DateTime EntryModified(int index) const;
    const char* EntryRelativePath(int index) const;

    const char* BaseDirectory() const { return baseDirectory_; }
    int ExtensionCount() const { return extensionCount_; }
    const char* ExtensionSlot(int index) const;

    // Records collected by the listings (record size SCAN_ENTRY_SIZE).
    RecordStore entries;
    // Sum of the file sizes the listings and counting operations took in.
    double totalSize = 0.0;

    // Settings, read by the searches and listings; nothing in the scanner
    // writes them except Reset.
    bool filesFirst = false;
    int32_t sortOrder = SORT_AS_FOUND;
    uint32_t filterFlags = 0;
    int32_t reservedCount = 0;

private:
    enum class Search { None, Files, Subdirectories, Entries };

    // Common start of every First call: closes the open search, completes a
    // bare drive, refuses a text that does not fit and records the directory.
    // False when the text was refused.
    bool BeginSearch(char* directory);
    bool Probe(const char* extension);
    bool StartAllEntries();
    void PatternFor(const char* extension, char* pattern, int size) const;
    bool OpenSlot(int slot);
    bool AdvanceSlot();
    bool AcceptFile();
    bool AcceptSubdirectory();
    bool PassesAttributeFilters();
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

    Search search_ = Search::None;
    bool probeFound_ = false;
    bool modifiedPending_ = false;
    uint64_t currentFullSize_ = 0;
    int64_t currentWriteTime_ = 0;
    uint32_t currentAttributes_ = 0;
};

}  // namespace quorva
