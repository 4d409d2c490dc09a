// The scanner's listings of one directory: files (all, of one extension, of
// an extension list) and subdirectories, filtered and ordered.
#include <cstring>

#include "quorva/paths/path_names.h"
#include "quorva/paths/unnameable_entries.h"
#include "quorva/scan/dir_scanner.h"
#include "quorva/scan/scanner_listing.h"

namespace quorva {

// The extension goes on as a plain text without list parsing, so the slots in extensionFilters_
// stay as they are; ListFilesOfExtension works the same way.
int DirScanner::ListFiles(char* dir, int start) { return ListFilesOfExtension(dir, start, "*", 0); }

int DirScanner::ListFilesOfExtension(char* dir, int start, const char* extension, int32_t level) {
    AppendBackslash(dir);
    // A caller summing several directories passes a nonzero start from the second one on,
    // otherwise the sum so far is lost.
    if (start == 0) {
        totalSize = 0.0;
        RestartUnnameableEntries();
    }
    listing::StoreSink sink(entries);
    return listing::ListFiles(sink, dir, extension, level, listing::SettingsOf(*this), &totalSize);
}

int DirScanner::ListFilesByExtensions(char* dir, const char* list, int start, int32_t level) {
    AppendBackslash(dir);
    if (start == 0) {
        totalSize = 0.0;
        RestartUnnameableEntries();
    }
    // The reset comes before the parse, so a refused list with start 0 still leaves totalSize at
    // 0.
    if (!ParseExtensionList(list)) return 0;
    listing::StoreSink sink(entries);
    const listing::Settings settings = listing::SettingsOf(*this);
    int n = 0;
    // A successful parse leaves at least one slot, so "" still makes one pass, with "*". With 3
    // matches for the first extension and 2 for the second, n ends at 5.
    for (int slot = 0; slot < extensionCount_; ++slot) {
        n += listing::ListFiles(sink, dir, extensionFilters_[slot], level, settings, &totalSize);
    }
    return n;
}

int DirScanner::ListDirectories(char* dir, int start) {
    AppendBackslash(dir);
    if (start == 0) {
        totalSize = 0.0;
        RestartUnnameableEntries();
    }
    listing::StoreSink sink(entries);
    // No total is handed over, so subdirectories add nothing to totalSize, though start 0 has
    // cleared it.
    return listing::ListSubdirectories(sink, dir, listing::SettingsOf(*this));
}

int DirScanner::CompareEntriesByName(const void* a, const void* b) {
    const auto* left = static_cast<const ScanEntry*>(a);
    const auto* right = static_cast<const ScanEntry*>(b);
    char leftKey[listing::FILE_KEY_SIZE];
    char rightKey[listing::FILE_KEY_SIZE];
    listing::FileKey(left->name, SORT_BY_NAME, *left, leftKey);
    listing::FileKey(right->name, SORT_BY_NAME, *right, rightKey);
    const int result = std::strcmp(leftKey, rightKey);
    // strcmp promises only the sign of its result, so it is folded to exactly -1, 0 or 1.
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

}  // namespace quorva
