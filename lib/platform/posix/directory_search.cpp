// POSIX backend: generic UNIX code only.
//
// The directory search takes names and types from the directory read itself
// (d_type) and asks for metadata once per file; directories get their times
// only when someone asks for them (ReadEntryTimes), so a walk that only needs
// names and sizes costs one stat per file.
//
// Every directory holds "." and "..". A search whose pattern matches "." is
// answered with "." as soon as the directory is open and reads it only when
// it is stepped: a caller that merely asks whether a directory can be
// searched (and closes the search again) costs an open, not a read. Nothing
// read from a directory is kept between searches, so no search can see a
// listing older than its own start.
//
// A directory is opened as "<dir>/.", which needs search permission as well
// as read permission: a directory whose names could be read but whose
// entries could not be examined is not searchable at all, instead of one
// whose files silently go missing.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "quorva/platform/backend.h"
#include "quorva/platform/path_style.h"
#include "quorva/platform/search_outcome.h"
#include "quorva/platform/posix/name_token.h"
#include "quorva/platform/posix/native_path.h"
#include "quorva/platform/posix/stat_entry.h"
#include "quorva/platform/wildcard.h"

namespace quorva::platform::backend {

namespace {

// The directory is read with getdents64 into a buffer of the search's own:
// opendir would add a status call per directory that nothing here needs.
constexpr size_t READ_BUFFER_SIZE = size_t{32} * 1024;

struct Search {
    std::string namePattern;
    int directory = -1;
    bool dotReported = false;  // "." went out before the first read
    size_t position = 0;
    size_t filled = 0;
    bool exhausted = false;
    alignas(struct dirent64) char buffer[READ_BUFFER_SIZE];
};

// The next entry of the directory, or none at its end (or on a read error).
const struct dirent64* ReadEntry(Search* search) {
    if (search->position >= search->filled) {
        if (search->exhausted) return nullptr;
        const ssize_t read = getdents64(search->directory, search->buffer, sizeof(search->buffer));
        if (read <= 0) {
            search->exhausted = true;
            return nullptr;
        }
        search->filled = static_cast<size_t>(read);
        search->position = 0;
    }
    const auto* found = reinterpret_cast<const struct dirent64*>(search->buffer + search->position);
    search->position += found->d_reclen;
    return found;
}

// Splits a library pattern into its directory text and its name pattern.
void SplitPattern(const char* pattern, std::string* directory, std::string* name) {
    const char* lastSeparator = nullptr;
    for (const char* c = pattern; *c != '\0'; ++c) {
        if (*c == '\\' || *c == '/') lastSeparator = c;
    }
    if (lastSeparator == nullptr) {
        if (pattern[0] != '\0' && pattern[1] == ':') {
            directory->assign(pattern, 2);
            *name = pattern + 2;
        } else {
            directory->clear();
            *name = pattern;
        }
        return;
    }
    if (lastSeparator == pattern) {
        *directory = "/";
    } else {
        directory->assign(pattern, static_cast<size_t>(lastSeparator - pattern));
        // "C:\*.*" searches the root of C:, not the drive-relative "C:".
        if (directory->size() == 2 && (*directory)[1] == ':') directory->push_back('\\');
    }
    *name = lastSeparator + 1;
}

bool IsDot(const char* name) { return name[0] == '.' && name[1] == '\0'; }

void FillDirectory(const char* name, DirectoryEntry* entry) {
    std::memset(entry, 0, sizeof(*entry));
    std::strncpy(entry->name, name, ENTRY_NAME_LENGTH);
    entry->attributes = ATTRIBUTE_DIRECTORY | (name[0] == '.' && !IsDotOrDotDot(name) ? ATTRIBUTE_HIDDEN : 0u);
    entry->creationTime = entry->accessTime = entry->writeTime = TIME_NOT_READ;
}

// A pattern with a wildcard lists what it meets, a link as itself; one
// without names a file the caller spelled out (FileSize, a copy's source),
// a link as what it leads to.
posix::LinkAs LinkAsFor(const std::string& namePattern) {
    return namePattern.find_first_of("*?") != std::string::npos ? posix::LinkAs::ITSELF : posix::LinkAs::TARGET;
}

bool FillEntry(int directory, const struct dirent64* found, posix::LinkAs linkAs, DirectoryEntry* entry) {
    if (found->d_type == DT_DIR) {
        FillDirectory(found->d_name, entry);
        return true;
    }
    std::memset(entry, 0, sizeof(*entry));
    std::strncpy(entry->name, found->d_name, ENTRY_NAME_LENGTH);
    return posix::StatEntry(directory, found->d_name, entry, linkAs);
}

bool ReadMatching(Search* search, DirectoryEntry* entry) {
    while (const struct dirent64* found = ReadEntry(search)) {
        if (std::strlen(found->d_name) > static_cast<size_t>(ENTRY_NAME_LENGTH)) continue;
        if (search->dotReported && IsDot(found->d_name)) continue;
        if (!WildcardMatch(search->namePattern.c_str(), found->d_name)) continue;
        // An entry that vanished between the read and the stat is passed over.
        if (FillEntry(search->directory, found, LinkAsFor(search->namePattern), entry)) return true;
    }
    return false;
}

}  // namespace

SearchHandle FindFirst(const char* pattern, DirectoryEntry* entry) {
    NoteSearchStarted(pattern);
    std::string directoryText;
    std::string namePattern;
    SplitPattern(pattern, &directoryText, &namePattern);
    if (namePattern.empty()) return NO_SEARCH;
    std::string native;
    if (directoryText.empty()) {
        native = ".";
    } else if (!posix::NativePath(directoryText.c_str(), &native)) {
        return NO_SEARCH;
    }
    if (native.empty()) native = ".";
    native += native.back() == '/' ? "." : "/.";
    const int directory = open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) return NO_SEARCH;
    auto* search = new Search;
    search->namePattern = namePattern;
    search->directory = directory;
    search->dotReported = false;
    if (WildcardMatch(namePattern.c_str(), ".")) {
        search->dotReported = true;
        FillDirectory(".", entry);
        return reinterpret_cast<SearchHandle>(search);
    }
    if (ReadMatching(search, entry)) return reinterpret_cast<SearchHandle>(search);
    close(directory);
    delete search;
    NoteSearchMatchedNothing();
    return NO_SEARCH;
}

bool SearchMatchedNothing(const char* pattern) { return LastSearchMatchedNothing(pattern); }

int FindNext(SearchHandle handle, DirectoryEntry* entry) {
    if (handle == NO_SEARCH) return -1;
    return ReadMatching(reinterpret_cast<Search*>(handle), entry) ? 0 : -1;
}

OsResult FindClose(SearchHandle handle) {
    if (handle == NO_SEARCH) return posix::ResultOfError(EBADF);
    auto* search = reinterpret_cast<Search*>(handle);
    // The descriptor is gone whatever close says; the search goes with it.
    const int error = close(search->directory) == 0 ? 0 : errno;
    delete search;
    return error == 0 ? OsCode::OK : posix::ResultOfError(error);
}

bool ReadEntryTimes(const char* directory, DirectoryEntry* entry) {
    std::string path = directory;
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path.push_back('\\');
    path += entry->name;
    std::string native;
    if (!posix::NativePath(path.c_str(), &native)) return false;
    DirectoryEntry fresh;
    if (!posix::StatEntry(AT_FDCWD, native.c_str(), &fresh, posix::LinkAs::TARGET)) return false;
    entry->creationTime = fresh.creationTime;
    entry->accessTime = fresh.accessTime;
    entry->writeTime = fresh.writeTime;
    return true;
}

}  // namespace quorva::platform::backend
