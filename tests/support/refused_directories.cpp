/*
 * Puts its own functions in place of four directory calls of the platform's table, to refuse
 * chosen directories and to count the open ones. Batch reads and opens of children work on handles
 * and tokens, so the path of each open handle and the text of each listed subdirectory are
 * remembered, and a child's path is put together from them and searched for the marker. All of it
 * lives in one shared state with one saved table, so only one scope may be active at a time, set
 * up before the walk's threads start and ended after they finish.
 */
#include "support/refused_directories.h"

#include <atomic>
#include <map>
#include <mutex>

#include "quorva/platform/system_calls.h"

namespace quorva::testing {

namespace {

using platform::DirectoryHandle;

struct Faults {
    std::mutex lock;
    std::string marker;  // "" counts only
    RefusedDirectories::Refuses refuses = RefusedDirectories::Refuses::OPENING;
    std::map<DirectoryHandle, std::string> paths;  // open handles and what they name
    std::map<DirectoryHandle, int> reads;
    // The text of each subdirectory a read listed, by its directory's path and
    // its token: a token is the file system's own form of the name.
    std::map<std::string, std::string> names;
    std::atomic<int> open{0};
    std::atomic<int> mostOpen{0};
    std::atomic<int> opens{0};  // every open that succeeded
    platform::SystemCalls saved;
};

Faults& State() {
    static Faults faults;
    return faults;
}

// The empty marker needs its own check, since find would match it at the start of every path. A
// child's path begins with its directory's, so everything below a marked directory is marked too.
bool Marked(const std::string& path) {
    const Faults& f = State();
    return !f.marker.empty() && path.find(f.marker) != std::string::npos;
}

platform::OsResult Opened(const std::string& path, const platform::OsResult& result, DirectoryHandle* opened) {
    Faults& f = State();
    if (result != platform::OS_OK) return result;
    ++f.opens;
    const int now = ++f.open;
    int most = f.mostOpen.load();
    // Raises the peak without a lock. When another thread changes it first, the exchange reloads
    // most and the test runs again: with now 5 and most 3, a peak of 4 set meanwhile is still
    // replaced by 5, while a 6 ends the loop.
    while (now > most && !f.mostOpen.compare_exchange_weak(most, now)) {
    }
    std::lock_guard<std::mutex> guard(f.lock);
    f.paths[*opened] = path;
    f.reads[*opened] = 0;
    return result;
}

platform::OsResult OpenDirectory(const char* path, DirectoryHandle* opened) {
    if (State().refuses == RefusedDirectories::Refuses::OPENING && Marked(path)) {
        *opened = platform::NO_DIRECTORY;
        return platform::Failure(platform::OsCode::REFUSED, ACCESS_DENIED_ERROR);
    }
    return Opened(path, platform::RealSystemCalls().openDirectory(path, opened), opened);
}

std::string NameKey(const std::string& directory, platform::NameToken token) {
    // The zero character ends the path, which cannot contain one, so two different pairs never
    // give the same key.
    return directory + '\0' + std::string(static_cast<const char*>(token.data), token.bytes);
}

platform::OsResult OpenChildDirectory(DirectoryHandle parent, platform::NameToken name, DirectoryHandle* opened) {
    std::string path;
    {
        // Held only while the path is put together: Opened takes the same lock, which is not
        // recursive. A name that no read has listed falls back to the token's raw bytes.
        std::lock_guard<std::mutex> guard(State().lock);
        const std::string& directory = State().paths[parent];
        const auto listed = State().names.find(NameKey(directory, name));
        path = directory + "\\" +
               (listed != State().names.end() ? listed->second
                                              : std::string(static_cast<const char*>(name.data), name.bytes));
    }
    if (State().refuses == RefusedDirectories::Refuses::OPENING && Marked(path)) {
        *opened = platform::NO_DIRECTORY;
        return platform::Failure(platform::OsCode::REFUSED, ACCESS_DENIED_ERROR);
    }
    const platform::OsResult result = platform::RealSystemCalls().openChildDirectory(parent, name, opened);
    return result == platform::OsCode::OK ? Opened(path, platform::OsCode::OK, opened) : result;
}

platform::OsResult ReadDirectoryBatch(DirectoryHandle directory, platform::DirectoryBatch* batch) {
    Faults& f = State();
    int reads = 0;
    std::string path;
    {
        std::lock_guard<std::mutex> guard(f.lock);
        path = f.paths[directory];
        // Takes the count before this read: the first batch sees 0 and passes under
        // READING_PART_WAY, the second sees 1 and fails.
        reads = f.reads[directory]++;
    }
    const bool fails = f.refuses == RefusedDirectories::Refuses::READING ||
                       (f.refuses == RefusedDirectories::Refuses::READING_PART_WAY && reads > 0);
    // Fails before the real call, so the batch is left untouched.
    if (fails && Marked(path)) return platform::Failure(platform::OsCode::IO_ERROR, INPUT_OUTPUT_ERROR);
    const platform::OsResult result = platform::RealSystemCalls().readDirectoryBatch(directory, batch);
    if (result.Ok()) {
        std::lock_guard<std::mutex> guard(f.lock);
        const auto* entry = static_cast<const platform::ListedEntry*>(batch->buffer);
        for (size_t i = 0; i < batch->count; ++i, entry = platform::NextListed(entry)) {
            if (entry->kind != platform::LISTED_DIRECTORY) continue;
            // Stored under the path of the directory read, so that OpenChildDirectory can turn the
            // same token back into text.
            f.names[NameKey(path, platform::ListedToken(entry))] = platform::ListedName(entry);
        }
    }
    return result;
}

void CloseDirectory(DirectoryHandle directory) {
    Faults& f = State();
    {
        // Forgotten before the real close: once closed, the same handle value may be given to an
        // open on another thread, whose new entry would then be erased.
        std::lock_guard<std::mutex> guard(f.lock);
        f.paths.erase(directory);
        f.reads.erase(directory);
    }
    --f.open;
    platform::RealSystemCalls().closeDirectory(directory);
}

void Install(const std::string& marker, RefusedDirectories::Refuses refuses) {
    Faults& f = State();
    // Must come before the entries are replaced, as Uninstall puts this copy back.
    f.saved = platform::Os();
    f.marker = marker;
    f.refuses = refuses;
    f.open = 0;
    f.mostOpen = 0;
    f.opens = 0;
    auto& os = platform::Os();
    os.openDirectory = OpenDirectory;
    os.openChildDirectory = OpenChildDirectory;
    os.readDirectoryBatch = ReadDirectoryBatch;
    os.closeDirectory = CloseDirectory;
}

// The counters stay as they are until the next Install, so the static MostOpen can still be asked
// after the scope has ended.
void Uninstall() {
    platform::Os() = State().saved;
    std::lock_guard<std::mutex> guard(State().lock);
    State().paths.clear();
    State().reads.clear();
    State().names.clear();
}

}  // namespace

RefusedDirectories::RefusedDirectories(const std::string& marker, Refuses refuses) { Install(marker, refuses); }

RefusedDirectories::~RefusedDirectories() { Uninstall(); }

int RefusedDirectories::MostOpen() { return State().mostOpen.load(); }

std::string RefusedDirectories::Describe(Refuses refuses) {
    switch (refuses) {
    case Refuses::OPENING: return "opening";
    case Refuses::READING: return "reading";
    case Refuses::READING_PART_WAY: return "reading part-way";
    }
    return "";
}

// With an empty marker the choice of OPENING has no effect, as Marked is false for every path.
CountedDirectories::CountedDirectories() { Install("", RefusedDirectories::Refuses::OPENING); }

CountedDirectories::~CountedDirectories() { Uninstall(); }

int CountedDirectories::MostOpen() const { return State().mostOpen.load(); }

int CountedDirectories::OpenNow() const { return State().open.load(); }

int CountedDirectories::Opens() const { return State().opens.load(); }

}  // namespace quorva::testing
