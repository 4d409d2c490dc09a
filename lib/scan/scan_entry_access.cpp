// The scanner's accessors: the entry at the cursor and the stored entries.
#include <cstring>

#include "quorva/platform/system_calls.h"
#include "quorva/scan/dir_scanner.h"

namespace quorva {

namespace {

// path without the base directory and its separator; the whole path without
// a base. Never reads past the path, whatever base it is measured against.
const char* RelativeTo(const char* base, const char* path) {
    if (base[0] == '\0') return path;
    // The extra 1 skips the separator: base "C:\a" gives 5, so "C:\a\b.txt" becomes "b.txt".
    const size_t skip = std::strlen(base) + 1;
    const size_t length = std::strlen(path);
    // A path shorter than the skip yields its own terminator, an empty string inside the same
    // buffer.
    return skip <= length ? path + skip : path + length;
}

}  // namespace

DateTime DirScanner::CurrentModified() {
    // The time is converted on first request and kept in current_.modified, so later calls for the
    // same entry cost no lookup.
    if (modifiedPending_) {
        platform::DirectoryEntry asked = {};
        asked.writeTime = currentWriteTime_;
        if (asked.writeTime == platform::TIME_NOT_READ) {
            // The copy takes sizeof(asked.name) bytes, so ScanEntry::name must be at least as long
            // as that field. A failed lookup becomes NO_TIME, and since the pending flag is
            // cleared anyway, it is not tried again for this entry.
            std::memcpy(asked.name, current_.name, sizeof(asked.name));
            if (!platform::Os().readEntryTimes(current_.directory, &asked)) asked.writeTime = platform::NO_TIME;
        }
        DateTimeFromTimeT(&current_.modified, asked.writeTime);
        modifiedPending_ = false;
    }
    return current_.modified;
}

const ScanEntry& DirScanner::CurrentEntry() {
    // Settles a pending time first, because the caller gets a reference to current_ itself and
    // would otherwise read an unset modified field.
    CurrentModified();
    return current_;
}

const char* DirScanner::CurrentRelativePath() const { return RelativeTo(baseDirectory_, current_.path); }

const ScanEntry* DirScanner::Stored(const RecordStore& store, int index) {
    return static_cast<const ScanEntry*>(store.At(index));
}

const char* DirScanner::EntryName(int index) const {
    const ScanEntry* entry = Stored(entries, index);
    // An index without a record gives "" rather than null, so callers can use the text unchecked.
    // Otherwise the pointer leads into the stored record and is no copy.
    return entry != nullptr ? entry->name : "";
}

const char* DirScanner::EntryDirectory(int index) const {
    const ScanEntry* entry = Stored(entries, index);
    return entry != nullptr ? entry->directory : "";
}

const char* DirScanner::EntryPath(int index) const {
    const ScanEntry* entry = Stored(entries, index);
    return entry != nullptr ? entry->path : "";
}

uint32_t DirScanner::EntrySize(int index) const {
    const ScanEntry* entry = Stored(entries, index);
    return entry != nullptr ? entry->size : 0;
}

DateTime DirScanner::EntryModified(int index) const {
    const ScanEntry* entry = Stored(entries, index);
    return entry != nullptr ? entry->modified : DateTime{};
}

const char* DirScanner::EntryRelativePath(int index) const {
    const ScanEntry* entry = Stored(entries, index);
    return entry != nullptr ? RelativeTo(baseDirectory_, entry->path) : "";
}

int32_t DirScanner::EntryLevel(int index) const {
    const ScanEntry* entry = Stored(entries, index);
    return entry != nullptr ? entry->level : 0;
}

bool DirScanner::EntryIsDirectory(int index) const {
    const ScanEntry* entry = Stored(entries, index);
    return entry != nullptr && entry->isDirectory != 0;
}

const char* DirScanner::ExtensionSlot(int index) const {
    // The slots are a plain array, so the range is checked here.
    if (index < 0 || index >= EXTENSION_SLOTS) return "";
    return extensionFilters_[index];
}

}  // namespace quorva
