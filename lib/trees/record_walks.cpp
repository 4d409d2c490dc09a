#include "quorva/trees/record_walks.h"

#include <cstring>
#include <string>
#include <vector>

#include "quorva/engine/tree_walk.h"
#include "quorva/trees/directory_tables.h"
#include "quorva/trees/extension_groups.h"
#include "quorva/trees/listing_core.h"
#include "quorva/trees/record_lists.h"

namespace quorva {

namespace {

using engine::WalkEntry;
using engine::WalkStep;

bool FitsText(size_t length) { return length < static_cast<size_t>(RECORD_TEXT_SIZE); }

bool IsRecordName(const WalkEntry& entry) {
    return IsTextName(entry.name, entry.flags, static_cast<size_t>(RECORD_TEXT_SIZE));
}

// The walk hands a directory's files over before its subdirectories, so
// they are complete at its first subdirectory, at its end, or at the end of
// the walk: there they are written, group by group.
class RecordWalk : public engine::TreeVisitor {
public:
    RecordWalk(const char* dir, const char* extensions, bool withDirectories, int start, int32_t level)
        : patterns_(GroupPatterns(ExtensionGroups(extensions))),
          withDirectories_(withDirectories),
          next_(start),
          level_(level) {
        directories_.emplace_back(dir);
    }

    WalkStep Before(const WalkEntry& entry) override {
        if (engine::IsEnterable(entry)) {
            // The held files go out first, since Directory cuts and extends directories_ and may
            // write the subdirectory's own record, which would then stand before them.
            Flush();
            return Directory(entry);
        }
        // Directory links are neither listed nor entered.
        if (entry.kind != platform::LISTED_FILE) return WalkStep::GO_ON;
        if (!IsRecordName(entry)) {
            // Joined to its directory, the name would say another path.
            if (MatchesAny(entry.name)) NoteNameLeftOut(entry.name, entry.flags);
            return WalkStep::GO_ON;
        }
        pending_.push_back(Pending{entry.name, entry.size});
        // One depth serves all held files, because pending_ is emptied before the walk changes
        // directory.
        pendingDepth_ = static_cast<size_t>(entry.level);
        return WalkStep::GO_ON;
    }

    WalkStep After(const WalkEntry&) override {
        Flush();
        return WalkStep::GO_ON;
    }

    // The files of the last directory, when no subdirectory followed them.
    void Finish() { Flush(); }

    int Count() const { return count_; }

private:
    struct Pending {
        std::string name;
        uint64_t size;
    };

    bool MatchesAny(const char* name) const {
        for (const std::string& pattern : patterns_) {
            if (MatchesGroupPattern(pattern, name)) return true;
        }
        return false;
    }

    WalkStep Directory(const WalkEntry& entry) {
        const size_t depth = static_cast<size_t>(entry.level);
        // Index n holds the directory whose entries have level n. Coming back from level 2 to an
        // entry of level 0 shrinks the vector to 1, the root text alone.
        directories_.resize(depth + 1);
        if (!IsRecordName(entry)) {
            // No text names it or anything below it.
            NoteNameLeftOut(entry.name, entry.flags);
            return WalkStep::SKIP;
        }
        // The record needs only the directory above, so it is written even when the path of the
        // directory itself proves too long and its contents are skipped.
        if (withDirectories_) Write(entry.name, depth, 0, true);
        std::string text = directories_[depth] + "\\" + entry.name;
        if (!FitsText(text.size())) {
            NoteTableOverflow();
            return WalkStep::SKIP;
        }
        directories_.push_back(std::move(text));
        return WalkStep::GO_ON;
    }

    void Flush() {
        if (pending_.empty()) return;
        // Patterns form the outer loop: with "TXTDOC" the TXT files come before the DOC files, and
        // a file matching two patterns is written twice.
        for (const std::string& pattern : patterns_) {
            for (const Pending& file : pending_) {
                if (MatchesGroupPattern(pattern, file.name.c_str()))
                    Write(file.name.c_str(), pendingDepth_, file.size, false);
            }
        }
        pending_.clear();
    }

    void Write(const char* name, size_t depth, uint64_t size, bool isDirectory) {
        if (next_ == 0 || recordList.EntrySize() != sizeof(TreeRecord)) recordList.StartAnew(sizeof(TreeRecord));
        auto* record = static_cast<TreeRecord*>(recordList.Write(next_));
        if (record == nullptr) {
            NoteTableOverflow();
            return;
        }
        const std::string& directory = directories_[depth];
        // Both copies fit: IsRecordName limited the name, and directory texts passed FitsText, the
        // start directory in Collect and the others in Directory.
        std::memcpy(record->name, name, std::strlen(name) + 1);
        std::memcpy(record->directory, directory.c_str(), directory.size() + 1);
        std::memcpy(record->root, recordListRoot, sizeof(record->root));
        record->size = static_cast<uint32_t>(size & 0xFFFFFFFFu);
        record->isDirectory = isDirectory ? 1 : 0;
        // level_ is the caller's base level: base 1 and depth 2 give 3.
        record->level = level_ + static_cast<int32_t>(depth);
        if (!isDirectory) {
            // A 5 GiB file adds 1073741824 here, its low 32 bits, but the full 5368709120 to
            // listedSizeExact.
            listedSize += record->size;
            listedSizeExact += static_cast<double>(size);
        }
        ++next_;
        ++count_;
    }

    std::vector<std::string> patterns_;
    bool withDirectories_;
    int next_;
    int count_ = 0;
    int32_t level_;
    // The text of each directory from the root down to where the walk stands.
    std::vector<std::string> directories_;
    std::vector<Pending> pending_;
    size_t pendingDepth_ = 0;
};

int Collect(const char* dir, const char* extensions, int start, int32_t& level, bool withDirectories) {
    if (start == 0) {
        listedSize = 0;
        listedSizeExact = 0.0;
        level = 0;
        RestartUnnameableEntries();
        std::memset(recordListRoot, 0, sizeof(recordListRoot));
        std::strncpy(recordListRoot, dir, sizeof(recordListRoot) - 1);
    }
    int count = 0;
    if (start >= 0 && !FitsText(std::strlen(dir))) {
        NoteTableOverflow();
    } else if (start >= 0) {
        engine::KeptRoot root;
        if (OpenListingRoot(dir, &root) == platform::OS_OK) {
            RecordWalk walk(dir, extensions, withDirectories, start, level);
            // The walk's records are the result, however far it came.
            (void)engine::WalkTree(root.Handle(), walk);
            walk.Finish();
            count = walk.Count();
        }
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
