#include "quorva/scan/dir_scanner.h"

#include <cstring>

#include "quorva/basics/bounded_text.h"
#include "quorva/paths/network_drives.h"
#include "quorva/paths/path_names.h"
#include "quorva/paths/unnameable_entries.h"
#include "quorva/platform/system_calls.h"
#include "quorva/platform/path_style.h"
#include "quorva/scan/entry_filter.h"

namespace quorva {

namespace {

constexpr const char* ALL_ENTRIES = "*";  // with the pattern's own ".": "*.*"

using platform::IsDotOrDotDot;

}  // namespace

// Every text the scanner builds is cut to fit its buffer, which each is sized
// for the longest texts a search admits.

DirScanner::DirScanner() { Reset(); }

DirScanner::~DirScanner() {
    CloseSearch();
    entries.Free();
}

void DirScanner::Reset() {
    CloseSearch();
    entries.Free();
    entries.SetRecordSize(SCAN_ENTRY_SIZE);
    totalSize = 0.0;
    filesFirst = false;
    sortOrder = SORT_AS_FOUND;
    filterFlags = 0;
    reservedCount = 0;
}

int DirScanner::CloseSearch() {
    // The search is over either way: its handle is gone with the close.
    if (searchHandle_ != platform::NO_SEARCH) (void)platform::Os().findClose(searchHandle_);
    searchHandle_ = platform::NO_SEARCH;
    search_ = Search::NONE;
    return 0;
}

void DirScanner::PatternFor(const char* extension, char* pattern, int size) const {
    const size_t capacity = static_cast<size_t>(size);
    if (currentDirectory_[0] != '\0') {
        ComposeText(pattern, capacity, TextOverflow::CUT_TO_FIT, {currentDirectory_, "\\*.", extension});
    } else {
        ComposeText(pattern, capacity, TextOverflow::CUT_TO_FIT, {"*.", extension});
    }
}

bool DirScanner::BeginSearch(char* directory) {
    CloseSearch();
    if (!countsEveryName_) RestartUnnameableEntries();
    probeFound_ = false;
    AppendBackslash(directory);
    const size_t length = strnlen(directory, SCAN_DIRECTORY_LIMIT + 1);
    if (length > static_cast<size_t>(SCAN_DIRECTORY_LIMIT)) return false;
    std::memcpy(currentDirectory_, directory, length + 1);
    std::memcpy(baseDirectory_, directory, length + 1);
    return true;
}

// The real pattern may rightly match nothing, so reachability is asked with
// the all-entries pattern; only a miss costs a reconnection attempt. When the
// real search would run that same pattern, the probe's own search is kept as
// the real one (true): repeating it would read the directory twice for the
// same answer.
bool DirScanner::Probe(const char* extension) {
    char pattern[SCAN_CURRENT_DIRECTORY_SIZE];
    PatternFor(ALL_ENTRIES, pattern, sizeof(pattern));
    platform::DirectoryEntry scratch;
    const platform::SearchHandle probe = platform::Os().findFirst(pattern, &scratch);
    if (probe == platform::NO_SEARCH) {
        // A directory without any entry (a drive root has no "." or "..")
        // was read all the same.
        probeFound_ = platform::Os().searchMatchedNothing(pattern);
        ReconnectDriveOfPath(pattern);
        return false;
    }
    probeFound_ = true;
    if (std::strcmp(extension, ALL_ENTRIES) == 0) {
        searchHandle_ = probe;
        findData_ = scratch;
        return true;
    }
    // Only the probe's answer counts; its close has nothing to add.
    (void)platform::Os().findClose(probe);
    return false;
}

// A slot without a match leaves searchHandle_ at NO_SEARCH, which AdvanceSlot relies on when it
// decides whether to close.
bool DirScanner::OpenSlot(int slot) {
    char pattern[SCAN_CURRENT_DIRECTORY_SIZE];
    PatternFor(extensionFilters_[slot], pattern, sizeof(pattern));
    searchHandle_ = platform::Os().findFirst(pattern, &findData_);
    return searchHandle_ != platform::NO_SEARCH;
}

bool DirScanner::AdvanceSlot() {
    // The slot's entries are all read: its close has nothing to add.
    if (searchHandle_ != platform::NO_SEARCH) (void)platform::Os().findClose(searchHandle_);
    searchHandle_ = platform::NO_SEARCH;
    while (++extensionIndex_ < extensionCount_) {
        if (OpenSlot(extensionIndex_)) return true;
    }
    return false;
}

// The hidden and system tests read the attributes afresh: the search's own
// word may be stale or, on some platforms, not carry these bits at all.
bool DirScanner::PassesFilters(bool isFile) {
    return listing::PassesFilter(filterFlags, findData_.name, isFile, findData_.fullSize, [this] {
        char path[SCAN_CURRENT_DIRECTORY_SIZE + SCAN_NAME_SIZE + 1];
        if (currentDirectory_[0] != '\0') {
            ComposeText(path, sizeof(path), TextOverflow::CUT_TO_FIT, {currentDirectory_, "\\", findData_.name});
        } else {
            ComposeText(path, sizeof(path), TextOverflow::CUT_TO_FIT, {findData_.name});
        }
        return GetFileAttributesLong(path);
    });
}

// Looked at before the filters, which read attributes by the joined path: a
// name no text can name would have them read of another entry, and its
// CurrentPath would name another file (or none) to the caller.
bool DirScanner::Nameable() {
    if (countsEveryName_) return true;
    if (IsNameableElement(findData_.name, (findData_.attributes & platform::ATTRIBUTE_NAME_UNCARRIED) != 0,
                          currentDirectory_[0] == '\0')) {
        return true;
    }
    NoteUnnameableEntry();
    return false;
}

bool DirScanner::AcceptFile() {
    if ((findData_.attributes & platform::ATTRIBUTE_DIRECTORY) != 0) return false;
    return Nameable() && PassesFilters(true);
}

bool DirScanner::AcceptSubdirectory() {
    if ((findData_.attributes & platform::ATTRIBUTE_DIRECTORY) == 0) return false;
    if (IsDotOrDotDot(findData_.name)) return false;
    return Nameable() && PassesFilters(false);
}

void DirScanner::WriteCurrent(bool isDirectory) {
    std::memset(&current_, 0, sizeof(current_));
    ComposeText(current_.name, sizeof(current_.name), TextOverflow::CUT_TO_FIT, {findData_.name});
    ComposeText(current_.directory, sizeof(current_.directory), TextOverflow::CUT_TO_FIT, {currentDirectory_});
    if (current_.directory[0] != '\0') {
        ComposeText(current_.path, sizeof(current_.path), TextOverflow::CUT_TO_FIT,
                    {current_.directory, "\\", current_.name});
    } else {
        ComposeText(current_.path, sizeof(current_.path), TextOverflow::CUT_TO_FIT, {current_.name});
    }
    current_.isDirectory = isDirectory ? 1 : 0;
    current_.size = isDirectory ? 0 : findData_.size;
    currentFullSize_ = isDirectory ? 0 : findData_.fullSize;
    currentAttributes_ = findData_.attributes;
    currentWriteTime_ = findData_.writeTime;
    modifiedPending_ = true;
}

bool DirScanner::ParseExtensionList(const char* extensionList) {
    std::memset(extensionFilters_, 0, sizeof(extensionFilters_));
    extensionCount_ = 0;
    int position = 0;
    bool fits = true;
    for (const char* c = extensionList; fits && *c != '\0'; ++c) {
        // A comma ends a slot even when nothing was written to it, so ",txt" leaves slot 0 empty
        // and puts "txt" into slot 1.
        if (*c == ',') {
            if (extensionCount_ == EXTENSION_SLOTS) fits = false;
            else ++extensionCount_;
            position = 0;
        } else if (extensionCount_ == EXTENSION_SLOTS || position == EXTENSION_SLOT_SIZE - 1) {
            fits = false;
        } else {
            extensionFilters_[extensionCount_][position++] = *c;
        }
    }
    if (!fits) {
        std::memset(extensionFilters_, 0, sizeof(extensionFilters_));
        extensionCount_ = 0;
        return false;
    }
    // Text after the last comma still needs counting. After "txt," position is 0 and the count
    // stays 1.
    if (position > 0) ++extensionCount_;
    // Only an empty list gets here with no slot; a lone "," has already counted one empty slot.
    if (extensionCount_ == 0) {
        extensionFilters_[0][0] = '*';
        extensionCount_ = 1;
    }
    return true;
}

bool DirScanner::FirstFile(char* directory, const char* extensionList) {
    CloseSearch();
    if (!countsEveryName_) RestartUnnameableEntries();
    if (!ParseExtensionList(extensionList)) {
        probeFound_ = false;
        return false;
    }
    if (!BeginSearch(directory)) return false;
    extensionIndex_ = 0;
    if (!Probe(extensionFilters_[0]) && !OpenSlot(0) && !AdvanceSlot()) {
        CloseSearch();
        return false;
    }
    search_ = Search::FILES;
    if (AcceptFile()) {
        WriteCurrent(false);
        return true;
    }
    return NextOfFiles();
}

bool DirScanner::NextFile() { return search_ == Search::FILES && NextOfFiles(); }

bool DirScanner::NextOfFiles() {
    for (;;) {
        // A nonzero findNext means the slot is used up. AdvanceSlot then loads the next slot's
        // first entry, which goes through the same test below.
        if (platform::Os().findNext(searchHandle_, &findData_) != 0 && !AdvanceSlot()) {
            CloseSearch();
            return false;
        }
        if (AcceptFile()) {
            WriteCurrent(false);
            return true;
        }
    }
}

// The start of the searches of every entry: the probe's search or, after a
// miss and a reconnection attempt, the one further try.
bool DirScanner::StartAllEntries() {
    if (Probe(ALL_ENTRIES)) return true;
    char pattern[SCAN_CURRENT_DIRECTORY_SIZE];
    PatternFor(ALL_ENTRIES, pattern, sizeof(pattern));
    searchHandle_ = platform::Os().findFirst(pattern, &findData_);
    if (searchHandle_ == platform::NO_SEARCH) {
        probeFound_ = platform::Os().searchMatchedNothing(pattern);  // the final word
        return false;
    }
    probeFound_ = true;  // the reconnection reached what the probe did not
    return true;
}

bool DirScanner::FirstSubdirectory(char* directory) {
    // On failure search_ is still NONE from the close in BeginSearch, so a following Next call
    // returns false.
    if (!BeginSearch(directory) || !StartAllEntries()) return false;
    search_ = Search::SUBDIRECTORIES;
    if (AcceptSubdirectory()) {
        WriteCurrent(true);
        return true;
    }
    return NextOfKind(Search::SUBDIRECTORIES);
}

bool DirScanner::NextSubdirectory() { return NextOfKind(Search::SUBDIRECTORIES); }

bool DirScanner::FirstEntry(char* directory) {
    if (!BeginSearch(directory) || !StartAllEntries()) return false;
    search_ = Search::ENTRIES;
    const bool isDirectory = (findData_.attributes & platform::ATTRIBUTE_DIRECTORY) != 0;
    if (isDirectory ? AcceptSubdirectory() : AcceptFile()) {
        WriteCurrent(isDirectory);
        return true;
    }
    return NextOfKind(Search::ENTRIES);
}

bool DirScanner::NextEntry() { return NextOfKind(Search::ENTRIES); }

bool DirScanner::NextOfKind(Search kind) {
    // A Next call of another kind returns false and leaves the open search where it is.
    if (search_ != kind) return false;
    while (platform::Os().findNext(searchHandle_, &findData_) == 0) {
        const bool isDirectory = (findData_.attributes & platform::ATTRIBUTE_DIRECTORY) != 0;
        // Without this skip a subdirectory search would return files, since AcceptFile would let
        // them pass.
        if (kind == Search::SUBDIRECTORIES && !isDirectory) continue;
        if (isDirectory ? AcceptSubdirectory() : AcceptFile()) {
            WriteCurrent(isDirectory);
            return true;
        }
    }
    // Closing sets search_ to NONE, so later Next calls return false without touching the closed
    // handle; current_ is kept.
    CloseSearch();
    return false;
}

}  // namespace quorva
