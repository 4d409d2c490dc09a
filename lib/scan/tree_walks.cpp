// The scanner's walks over whole trees: listing files, directories or both
// with their levels, and counting files and directories.
#include <cstring>
#include <string>
#include <vector>

#include "paths/network_drives.h"
#include "paths/path_names.h"
#include "platform/system_calls.h"
#include "scan/dir_scanner.h"
#include "scan/listing_core.h"

namespace quorva {

namespace {

// The subdirectories a walk step descends into come from a listing of their
// own, unsorted and unfiltered, so every one is visited.
void Subdirectories(const char* dir, listing::GatherSink* subdirectories) {
    listing::ListSubdirectories(*subdirectories, dir, listing::Settings());
}

// The files of one directory for a walk. index is where they start among
// all entries listed, so that a walk that starts empty clears totalSize.
int FilesOf(DirScanner& scanner, listing::EntrySink& sink, const char* dir, const char* list, int index,
            int32_t level) {
    if (index == 0) scanner.totalSize = 0.0;
    if (!scanner.ParseExtensionList(list)) return 0;
    const listing::Settings settings = listing::SettingsOf(scanner);
    int n = 0;
    for (int slot = 0; slot < scanner.ExtensionCount(); ++slot) {
        n += listing::ListFiles(sink, dir, scanner.ExtensionSlot(slot), level, settings, &scanner.totalSize);
    }
    return n;
}

bool Append(listing::EntrySink& sink, const ScanEntry& entry, int32_t level) {
    ScanEntry* record = sink.Reserve(1);
    if (record == nullptr) return false;
    std::memcpy(record, &entry, sizeof(entry));
    record->level = level;
    return true;
}

// withDirectories false: the files of the tree; true: its directories and
// files (ListTree).
int WalkInto(DirScanner& scanner, listing::EntrySink& sink, const char* dir, const char* list, int start,
             int32_t& level, bool withDirectories) {
    int n = 0;
    if (scanner.filesFirst) n += FilesOf(scanner, sink, dir, list, start + n, level);
    listing::GatherSink subdirectories;
    Subdirectories(dir, &subdirectories);
    for (int i = 0; i < subdirectories.Count(); ++i) {
        const ScanEntry& subdirectory = *subdirectories.At(i);
        if (withDirectories && Append(sink, subdirectory, level)) ++n;
        // A link is an entry of the tree, never a way out of it.
        if (!listing::Enterable(subdirectory.path)) continue;
        ++level;
        n += WalkInto(scanner, sink, subdirectory.path, list, start + n, level, withDirectories);
        --level;
    }
    if (!scanner.filesFirst) n += FilesOf(scanner, sink, dir, list, start + n, level);
    return n;
}

int WalkDirectoriesInto(DirScanner& scanner, listing::EntrySink& sink, const char* dir, int32_t& level) {
    int n = 0;
    listing::GatherSink subdirectories;
    Subdirectories(dir, &subdirectories);
    for (int i = 0; i < subdirectories.Count(); ++i) {
        const ScanEntry& subdirectory = *subdirectories.At(i);
        if (!scanner.filesFirst && Append(sink, subdirectory, level)) ++n;
        if (listing::Enterable(subdirectory.path)) {
            ++level;
            n += WalkDirectoriesInto(scanner, sink, subdirectory.path, level);
            --level;
        }
        if (scanner.filesFirst && Append(sink, subdirectory, level)) ++n;
    }
    return n;
}

// Every file of the tree below dir, without attribute lookups: one read of
// each directory gives its files and its subdirectories alike, straight from
// the platform's search, as the fit check reads a tree. The order of the
// directories does not change a count.
int CountEveryFile(const char* dir, uint32_t filterFlags, uint64_t* bytes) {
    auto& os = platform::Os();
    int n = 0;
    std::vector<std::string> waiting{dir};
    std::string directory;
    std::string pattern;
    platform::DirectoryEntry found;
    while (!waiting.empty()) {
        directory = std::move(waiting.back());
        waiting.pop_back();
        if (directory.size() > static_cast<size_t>(SCAN_DIRECTORY_LIMIT)) continue;
        pattern = directory.empty() ? "*.*" : directory + "\\*.*";
        platform::SearchHandle search = os.findFirst(pattern.c_str(), &found);
        if (search == platform::NO_SEARCH) {
            ReconnectDriveOfPath(pattern.c_str());
            search = os.findFirst(pattern.c_str(), &found);
            if (search == platform::NO_SEARCH) continue;
        }
        do {
            if ((found.attributes & platform::ATTRIBUTE_DIRECTORY) != 0) {
                const bool dot = found.name[0] == '.' &&
                                 (found.name[1] == '\0' || (found.name[1] == '.' && found.name[2] == '\0'));
                // A link is an entry of the tree, never a way out of it.
                if (dot || (found.attributes & platform::ATTRIBUTE_REPARSE_POINT) != 0) continue;
                waiting.push_back(directory.empty() ? std::string(found.name) : directory + "\\" + found.name);
            } else {
                if ((filterFlags & SKIP_EMPTY_FILES) != 0 && found.fullSize == 0) continue;
                if ((filterFlags & SKIP_DOT_NAMES) != 0 && found.name[0] == '.') continue;
                ++n;
                *bytes += found.fullSize;
            }
        } while (os.findNext(search, &found) == 0);
        os.findClose(search);
    }
    return n;
}

// Hands what a walk gathered to the store in one piece; the count is what
// the store really got.
int Deliver(const listing::GatherSink& gathered, RecordStore& entries) {
    return gathered.AppendTo(entries) ? gathered.Count() : 0;
}

}  // namespace

int DirScanner::WalkFiles(char* dir, const char* list, int start, int32_t& level) {
    AppendBackslash(dir);
    listing::GatherSink gathered;
    WalkInto(*this, gathered, dir, list, start, level, false);
    return Deliver(gathered, entries);
}

int DirScanner::WalkTree(char* dir, const char* list, int start, int32_t& level) {
    AppendBackslash(dir);
    listing::GatherSink gathered;
    WalkInto(*this, gathered, dir, list, start, level, true);
    return Deliver(gathered, entries);
}

int DirScanner::WalkDirectories(char* dir, int32_t& level) {
    AppendBackslash(dir);
    listing::GatherSink gathered;
    WalkDirectoriesInto(*this, gathered, dir, level);
    return Deliver(gathered, entries);
}

void DirScanner::BeginTree(char* dir) {
    AppendBackslash(dir);
    std::strncpy(baseDirectory_, dir, sizeof(baseDirectory_) - 1);
    baseDirectory_[sizeof(baseDirectory_) - 1] = '\0';
}

int DirScanner::ListFilesInTree(char* dir, const char* list) {
    BeginTree(dir);
    int32_t level = 0;
    return WalkFiles(dir, list, 0, level);
}

int DirScanner::ListDirectoriesInTree(char* dir) {
    BeginTree(dir);
    int32_t level = 0;
    return WalkDirectories(dir, level);
}

int DirScanner::ListTree(char* dir, const char* list) {
    BeginTree(dir);
    int32_t level = 0;
    return WalkTree(dir, list, 0, level);
}

int DirScanner::CountDirectories(char* dir) {
    int n = 0;
    if (FirstSubdirectory(dir)) {
        do {
            ++n;
        } while (NextSubdirectory());
    }
    CloseSearch();
    return n;
}

int DirScanner::CountFilesOfExtension(char* dir, const char* extension) {
    int n = 0;
    if (FirstFile(dir, extension)) {
        do {
            ++n;
            totalSize += static_cast<double>(CurrentFullSize());
        } while (NextFile());
    }
    CloseSearch();
    return n;
}

int DirScanner::CountFiles(char* dir, const char* list) {
    if (!ParseExtensionList(list)) return 0;
    // The cursor parses its own list into the same slots.
    char slots[EXTENSION_SLOTS][EXTENSION_SLOT_SIZE];
    std::memcpy(slots, extensionFilters_, sizeof(slots));
    const int count = extensionCount_;
    int n = 0;
    for (int slot = 0; slot < count; ++slot) {
        // An empty slot stands for the names without extension, as in the
        // listings; handed over as "" it would be read as every file.
        n += CountFilesOfExtension(dir, slots[slot][0] != '\0' ? slots[slot] : ",");
    }
    return n;
}

int DirScanner::CountFilesInTree(char* dir, const char* list) {
    AppendBackslash(dir);
    if (!ParseExtensionList(list)) return 0;
    const bool everyFile = extensionCount_ == 1 && std::strcmp(extensionFilters_[0], "*") == 0;
    if (everyFile && (filterFlags & (SKIP_HIDDEN | SKIP_SYSTEM)) == 0) {
        uint64_t bytes = 0;
        CloseSearch();
        const int n = CountEveryFile(dir, filterFlags, &bytes);
        totalSize += static_cast<double>(bytes);
        return n;
    }
    int n = CountFiles(dir, list);
    listing::GatherSink subdirectories;
    Subdirectories(dir, &subdirectories);
    char text[SCAN_PATH_SIZE + 2];
    for (int i = 0; i < subdirectories.Count(); ++i) {
        const ScanEntry& subdirectory = *subdirectories.At(i);
        if (!listing::Enterable(subdirectory.path)) continue;
        std::memcpy(text, subdirectory.path, sizeof(subdirectory.path));
        text[sizeof(subdirectory.path)] = '\0';
        n += CountFilesInTree(text, list);
    }
    return n;
}

}  // namespace quorva
