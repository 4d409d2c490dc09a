#include "quorva/trees/recursive_listing.h"

#include <cstring>
#include <string>
#include <vector>

#include "quorva/engine/tree_walk.h"
#include "quorva/trees/directory_tables.h"
#include "quorva/trees/extension_groups.h"
#include "quorva/trees/listing_core.h"

namespace quorva {

namespace {

using engine::WalkEntry;
using engine::WalkStep;

// The walk hands each directory's files over before its subdirectories
// (filesFirst), so a directory's files are complete at the next directory
// entered, at the end of a directory, or at the end of the walk: there they
// go into the tables as one sorted batch.
class TableListing : public engine::TreeVisitor {
public:
    TableListing(const std::vector<std::string>& groups, int start, const char* dir)
        : patterns_(GroupPatterns(groups)), start_(start) {
        texts_.push_back(Text{dir, FitsDirectoryField(std::strlen(dir)), false});
    }

    WalkStep Before(const WalkEntry& entry) override {
        if (engine::IsEnterable(entry)) {
            Flush();
            if (Done()) return WalkStep::STOP;
            Enter(entry);
            return WalkStep::GO_ON;
        }
        // Directory links are neither listed nor entered.
        if (entry.kind == platform::LISTED_FILE) {
            pending_.push_back(Pending{entry.name, entry.flags, entry.size});
            pendingDepth_ = static_cast<size_t>(entry.level);
        }
        return WalkStep::GO_ON;
    }

    WalkStep After(const WalkEntry&) override {
        Flush();
        return Done() ? WalkStep::STOP : WalkStep::GO_ON;
    }

    // The files of the last directory, when it had no subdirectory to enter.
    void Finish() { Flush(); }

    int Total() const { return total_; }

private:
    struct Text {
        std::string text;
        bool named;  // the text fits fileDirectories and names this directory
        bool unnameable;  // no text names it (or a directory above it): already counted
    };
    struct Pending {
        std::string name;
        uint8_t flags;
        uint64_t size;
    };

    static bool FitsDirectoryField(size_t length) { return length < static_cast<size_t>(TABLE_PATH_SIZE); }

    void Enter(const WalkEntry& entry) {
        const size_t depth = static_cast<size_t>(entry.level) + 1;
        texts_.resize(depth);
        const Text& parent = texts_.back();
        Text text;
        // A directory whose text is too long for the table is still walked:
        // its matching files, left out, set tableOverflow. One that no text
        // names is counted once, for itself and everything below it.
        text.named = parent.named && IsTextName(entry.name, entry.flags, static_cast<size_t>(TABLE_NAME_SIZE));
        const bool nameable =
            IsNameableElement(entry.name, (entry.flags & platform::LISTED_NAME_UNCARRIED) != 0, false);
        text.unnameable = parent.unnameable || !nameable;
        if (!parent.unnameable && !nameable) NoteUnnameableEntry();
        if (text.named) {
            text.text = parent.text + "\\" + entry.name;
            text.named = FitsDirectoryField(text.text.size());
        }
        texts_.push_back(std::move(text));
    }

    void Flush() {
        if (pending_.empty()) return;
        const Text& directory = texts_[pendingDepth_];
        if (directory.unnameable) {
            pending_.clear();
            return;
        }
        FileTableBatch batch(directory.named ? start_ : TABLE_CAPACITY);
        // As the table listing of one directory: a full table ends a group
        // at its first file left out, and each later group at its first.
        for (const std::string& pattern : patterns_) {
            for (const Pending& file : pending_) {
                if (!MatchesGroupPattern(pattern, file.name.c_str())) continue;
                if (!batch.Offer(file.name.c_str(), file.flags, file.size)) break;
            }
        }
        pending_.clear();
        const int written = batch.Write();
        for (int i = start_; i < start_ + written; ++i) {
            std::memcpy(fileDirectories[i], directory.text.c_str(), directory.text.size() + 1);
        }
        start_ += written;
        total_ += written;
        if (start_ >= TABLE_CAPACITY && TableOverflowCount() != overflowsBefore_) full_ = true;
    }

    // A full table that has already left a file out: the rest of the tree
    // can tell nobody more.
    bool Done() const { return full_; }

    std::vector<std::string> patterns_;
    int start_;
    int total_ = 0;
    bool full_ = false;
    uint32_t overflowsBefore_ = TableOverflowCount();
    std::vector<Text> texts_;
    std::vector<Pending> pending_;
    size_t pendingDepth_ = 0;
};

int ListRecursive(const char* dir, const std::vector<std::string>& groups, int start) {
    int total = 0;
    if (start >= 0 && start <= TABLE_CAPACITY) {
        if (start == 0) {
            listedSize = 0;
            RestartUnnameableEntries();
        }
        engine::KeptRoot root;
        if (OpenListingRoot(dir, &root) == platform::OS_OK) {
            TableListing listing(groups, start, dir);
            engine::WalkOptions options;
            options.directoryBefore = PlainUpperBefore;
            if (engine::WalkTree(root.Handle(), listing, options)) listing.Finish();
            total = listing.Total();
        }
    }
    lastCount = total;
    return total;
}

}  // namespace

int ListFilesRecursive(const char* dir, const char* extensions, int start) {
    return ListRecursive(dir, ExtensionGroups(extensions), start);
}

int ListFilesRecursiveWithExtension(const char* dir, const char* extension, int start) {
    const std::string group = extension[0] == '\0' ? "*" : extension;
    return ListRecursive(dir, {group}, start);
}

}  // namespace quorva
