#include "trees/record_walks.h"

#include <cstring>
#include <string>
#include <vector>

#include "trees/directory_tables.h"
#include "trees/directory_walk.h"
#include "trees/extension_groups.h"
#include "trees/record_lists.h"

namespace quorva {

namespace {

bool FitsText(size_t length) { return length < static_cast<size_t>(RECORD_TEXT_SIZE); }

class RecordWalk {
public:
    RecordWalk(const char* extensions, bool withDirectories, int32_t& level)
        : groups_(ExtensionGroups(extensions)), withDirectories_(withDirectories), level_(level) {}

    int Visit(const std::string& directory, int start) {
        if (!FitsText(directory.size())) {
            NoteTableOverflow();
            return 0;
        }
        int count = 0;
        std::vector<std::string> subdirectories;
        bool subdirectoriesRead = false;
        for (const std::string& group : groups_) {
            // The pattern that lists every file lists the subdirectories as
            // well: one read of the directory serves both.
            const bool alsoSubdirectories = MatchesEveryName(group) && !subdirectoriesRead;
            subdirectoriesRead = subdirectoriesRead || alsoSubdirectories;
            WalkDirectory(FilePattern(directory, group), [&](const platform::DirectoryEntry& entry) {
                if (!IsDirectoryEntry(entry)) {
                    if (Write(start + count, entry.name, directory, entry.size, false)) {
                        ++count;
                        listedSize += entry.size;
                        listedSizeExact += static_cast<double>(entry.fullSize);
                    }
                } else if (alsoSubdirectories && !IsDotOrDotDot(entry.name) && !IsDirectoryLink(entry)) {
                    subdirectories.emplace_back(entry.name);
                }
                return true;
            });
        }
        if (!subdirectoriesRead) {
            WalkDirectory(FilePattern(directory, "*"), [&](const platform::DirectoryEntry& entry) {
                if (IsDirectoryEntry(entry) && !IsDotOrDotDot(entry.name) && !IsDirectoryLink(entry)) {
                    subdirectories.emplace_back(entry.name);
                }
                return true;
            });
        }
        for (const std::string& name : subdirectories) {
            if (withDirectories_) {
                if (!Write(start + count, name.c_str(), directory, 0, true)) continue;
                ++count;
            }
            ++level_;
            count += Visit(directory + "\\" + name, start + count);
            --level_;
        }
        return count;
    }

private:
    bool Write(int index, const char* name, const std::string& directory, uint32_t size, bool isDirectory) {
        if (index == 0 || recordList.EntrySize() != sizeof(TreeRecord)) recordList.StartAnew(sizeof(TreeRecord));
        auto* record = static_cast<TreeRecord*>(recordList.Write(index));
        if (record == nullptr) {
            NoteTableOverflow();
            return false;
        }
        std::memcpy(record->name, name, std::strlen(name) + 1);
        std::memcpy(record->directory, directory.c_str(), directory.size() + 1);
        std::memcpy(record->root, recordListRoot, sizeof(record->root));
        record->size = size;
        record->isDirectory = isDirectory ? 1 : 0;
        record->level = level_;
        return true;
    }

    std::vector<std::string> groups_;
    bool withDirectories_;
    int32_t& level_;
};

int Collect(const char* dir, const char* extensions, int start, int32_t& level, bool withDirectories) {
    if (start == 0) {
        listedSize = 0;
        listedSizeExact = 0.0;
        level = 0;
        std::memset(recordListRoot, 0, sizeof(recordListRoot));
        std::strncpy(recordListRoot, dir, sizeof(recordListRoot) - 1);
    }
    int count = 0;
    if (start >= 0) {
        RecordWalk walk(extensions, withDirectories, level);
        count = walk.Visit(dir, start);
    }
    lastCount = count;
    return count;
}

}  // namespace

int CollectTreeRecords(const char* dir, const char* extensions, int start, int32_t& level) {
    return Collect(dir, extensions, start, level, true);
}

int CollectFileRecords(const char* dir, const char* extensions, int start, int32_t& level) {
    return Collect(dir, extensions, start, level, false);
}

}  // namespace quorva
