// The scanner's walks over whole trees: listing files, directories or both
// with their levels, and counting files and directories. The tree engine
// walks; the names it hands out become the library's texts here, for the
// records only.
#include <cstring>
#include <string>
#include <vector>

#include "quorva/engine/tree_walk.h"
#include "quorva/paths/path_names.h"
#include "quorva/paths/unnameable_entries.h"
#include "quorva/platform/system_calls.h"
#include "quorva/scan/dir_scanner.h"
#include "quorva/scan/scanner_listing.h"
#include "quorva/scan/tree_file_match.h"
#include "quorva/scan/tree_roots.h"
#include "quorva/values/saturating_sum.h"

namespace quorva {

namespace {

enum class Collect { FILES, DIRECTORIES, BOTH };

// The cursor counts every name while a count runs it, and goes back to
// handing out only nameable ones afterwards, on every way out.
class CountingEveryName {
public:
    explicit CountingEveryName(bool* flag) : flag_(flag) { *flag_ = true; }
    ~CountingEveryName() { *flag_ = false; }
    CountingEveryName(const CountingEveryName&) = delete;
    CountingEveryName& operator=(const CountingEveryName&) = delete;

private:
    bool* flag_;
};

// Turns a walk of the engine into the records of a tree listing. The engine
// hands out the entries of one directory that are not entered (files and
// directory links) as one run, before or after its subdirectories as
// filesFirst says; the run is gathered and stored in one piece when it ends,
// its files slot by slot in the scanner's order, its links with the
// subdirectories (after the entered ones when filesFirst is false, before
// them when it is true).
class ListingVisitor : public engine::TreeVisitor {
public:
    ListingVisitor(DirScanner& scanner, listing::EntrySink& sink, const char* dir, Collect collect, int32_t level)
        : scanner_(scanner),
          sink_(sink),
          match_(scanner),
          collect_(collect),
          baseLevel_(level),
          settings_(listing::SettingsOf(scanner)) {
        directories_.emplace_back(dir);
        slotHits_.resize(static_cast<size_t>(match_.SlotCount()));
    }

    int Count() const { return n_; }

    engine::WalkStep Before(const engine::WalkEntry& entry) override {
        if (!engine::IsEnterable(entry)) {
            Take(entry);
            return engine::WalkStep::GO_ON;
        }
        EndRun();
        if (!Nameable(entry)) {
            // Neither it nor anything below it can be named by a path.
            NoteUnnameableEntry();
            directories_.push_back(std::string());
            named_.push_back(false);
            return engine::WalkStep::SKIP;
        }
        if (collect_ == Collect::BOTH || (collect_ == Collect::DIRECTORIES && !scanner_.filesFirst)) {
            AppendDirectory(entry);
        }
        named_.push_back(true);
        std::string below = directories_.back();
        below += '\\';
        below += entry.name;
        directories_.push_back(std::move(below));
        // What lies deeper than a directory text holds has no record to go
        // into.
        return directories_.back().size() > static_cast<size_t>(SCAN_DIRECTORY_LIMIT) ? engine::WalkStep::SKIP
                                                                                      : engine::WalkStep::GO_ON;
    }

    engine::WalkStep After(const engine::WalkEntry& entry) override {
        EndRun();
        directories_.pop_back();
        const bool named = named_.back();
        named_.pop_back();
        if (named && collect_ == Collect::DIRECTORIES && scanner_.filesFirst) AppendDirectory(entry);
        return engine::WalkStep::GO_ON;
    }

    void Finish() { EndRun(); }

private:
    const std::string& Directory() const { return directories_.back(); }

    // The entry's path (the directory text, a backslash, its name) and its
    // path below the root name it and nothing else.
    static bool Nameable(const engine::WalkEntry& entry) {
        return IsNameableElement(entry.name, (entry.flags & platform::LISTED_NAME_UNCARRIED) != 0, entry.level == 0);
    }

    void Take(const engine::WalkEntry& entry) {
        if (!inRun_) {
            inRun_ = true;
            runLevel_ = entry.level;
        }
        if (entry.kind == platform::LISTED_DIRECTORY_LINK) {
            if (collect_ == Collect::FILES) return;
            if (Nameable(entry)) {
                links_.push_back(Record(entry, true));
            } else {
                NoteUnnameableEntry();
            }
            return;
        }
        if (collect_ == Collect::DIRECTORIES || match_.SlotCount() == 0) return;
        bool read = false;
        DateTime modified{};
        for (int slot = 0; slot < match_.SlotCount(); ++slot) {
            if (!match_.InSlot(slot, entry.name)) continue;
            if (!read) {
                if (!Nameable(entry)) {
                    NoteUnnameableEntry();
                    return;
                }
                if (!match_.Passes(entry)) return;
                modified = listing::ModifiedOf(entry);
                read = true;
            }
            slotHits_[static_cast<size_t>(slot)].Add(entry.name, std::strlen(entry.name), entry.size, modified);
        }
    }

    ScanEntry Record(const engine::WalkEntry& entry, bool directory) const {
        ScanEntry record{};
        const DateTime modified = entry.parent != platform::NO_DIRECTORY ? listing::ModifiedOf(entry) : DateTime{};
        listing::FillEntry(&record, Directory().c_str(), entry.name, directory, 0, baseLevel_ + entry.level, modified);
        return record;
    }

    void AppendDirectory(const engine::WalkEntry& entry) { Append(Record(entry, true)); }

    void Append(const ScanEntry& record) {
        ScanEntry* stored = sink_.Reserve(1);
        if (stored == nullptr) return;
        std::memcpy(stored, &record, sizeof(record));
        ++n_;
    }

    void EndRun() {
        if (!inRun_) return;
        inRun_ = false;
        if (!scanner_.filesFirst) AppendLinks();
        for (listing::Hits& hits : slotHits_) {
            n_ += listing::StoreOrdered(sink_, Directory().c_str(), hits, false, baseLevel_ + runLevel_,
                                        settings_.sortOrder, &scanner_.totalSize);
            hits.Clear();
        }
        if (scanner_.filesFirst) AppendLinks();
    }

    void AppendLinks() {
        for (const ScanEntry& link : links_) Append(link);
        links_.clear();
    }

    DirScanner& scanner_;
    listing::EntrySink& sink_;
    listing::FileMatch match_;
    Collect collect_;
    int32_t baseLevel_;
    listing::Settings settings_;
    int n_ = 0;
    // The directory texts from the root down to where the walk stands, and
    // whether each below the root was named (entered and listed).
    std::vector<std::string> directories_;
    std::vector<bool> named_;
    bool inRun_ = false;
    int runLevel_ = 0;
    std::vector<listing::Hits> slotHits_;
    std::vector<ScanEntry> links_;
};

// Walks dir (a completed text) into sink. The list (for files) must be
// parsed into the scanner's slots already.
int WalkInto(DirScanner& scanner, listing::EntrySink& sink, const char* dir, Collect collect, int32_t level) {
    if (std::strlen(dir) > static_cast<size_t>(SCAN_DIRECTORY_LIMIT)) return 0;
    engine::KeptRoot root;
    if (listing::OpenKeptRoot(dir, &root) != platform::OS_OK) return 0;
    ListingVisitor visitor(scanner, sink, dir, collect, level);
    engine::WalkOptions options;
    options.filesFirst = scanner.filesFirst;
    // A listing of directories looks at no file: the status read of each
    // file, which only its size and flags need, is spared.
    options.kindsOnly = collect == Collect::DIRECTORIES;
    // The visitor's count is the result, however far the walk came.
    (void)engine::WalkTree(root.Handle(), visitor, options);
    visitor.Finish();
    return visitor.Count();
}

// Counts the files of a tree as the scanner's file cursor would count them
// directory by directory: once per slot they match, past the filter bits.
class CountingVisitor : public engine::TreeVisitor {
public:
    explicit CountingVisitor(const DirScanner& scanner) : match_(scanner) {}

    engine::WalkStep Before(const engine::WalkEntry& entry) override {
        if (entry.kind != platform::LISTED_FILE || engine::IsEnterable(entry)) return engine::WalkStep::GO_ON;
        const int slots = match_.SlotsOf(entry.name);
        if (slots > 0 && match_.Passes(entry)) {
            files += static_cast<uint64_t>(slots);
            bytes = SaturatingAdd(bytes, SaturatingMultiply(entry.size, static_cast<uint64_t>(slots)));
        }
        return engine::WalkStep::GO_ON;
    }

    uint64_t files = 0;
    uint64_t bytes = 0;

private:
    listing::FileMatch match_;
};

// Hands what a walk gathered to the store in one piece; the count is what
// the store really got.
int Deliver(const listing::GatherSink& gathered, RecordStore& entries) {
    return gathered.AppendTo(entries) ? gathered.Count() : 0;
}

}  // namespace

int DirScanner::WalkFiles(char* dir, const char* list, int start, int32_t& level) {
    AppendBackslash(dir);
    if (start == 0) {
        totalSize = 0.0;
        RestartUnnameableEntries();
    }
    if (!ParseExtensionList(list)) return 0;
    listing::GatherSink gathered;
    WalkInto(*this, gathered, dir, Collect::FILES, level);
    return Deliver(gathered, entries);
}

int DirScanner::WalkTree(char* dir, const char* list, int start, int32_t& level) {
    AppendBackslash(dir);
    if (start == 0) {
        totalSize = 0.0;
        RestartUnnameableEntries();
    }
    // A list that does not fit takes no file; the directories are listed.
    if (!ParseExtensionList(list)) extensionCount_ = 0;
    listing::GatherSink gathered;
    WalkInto(*this, gathered, dir, Collect::BOTH, level);
    return Deliver(gathered, entries);
}

int DirScanner::WalkDirectories(char* dir, int32_t& level) {
    AppendBackslash(dir);
    RestartUnnameableEntries();
    listing::GatherSink gathered;
    WalkInto(*this, gathered, dir, Collect::DIRECTORIES, level);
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
    const CountingEveryName every(&countsEveryName_);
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
    const CountingEveryName every(&countsEveryName_);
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
    CloseSearch();
    if (!ParseExtensionList(list)) return 0;
    engine::KeptRoot root;
    if (listing::OpenKeptRoot(dir, &root) != platform::OS_OK) return 0;
    CountingVisitor visitor(*this);
    // The visitor never stops the walk; its sums are the result.
    (void)engine::WalkTree(root.Handle(), visitor);
    totalSize += static_cast<double>(visitor.bytes);
    return static_cast<int>(visitor.files);
}

}  // namespace quorva
