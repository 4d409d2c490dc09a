#include "quorva/scan/scanner_listing.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "quorva/basics/bounded_text.h"
#include "quorva/basics/path_split.h"
#include "quorva/paths/network_drives.h"
#include "quorva/paths/path_names.h"
#include "quorva/paths/unnameable_entries.h"
#include "quorva/platform/path_style.h"
#include "quorva/platform/system_calls.h"
#include "quorva/scan/dir_scanner.h"
#include "quorva/scan/entry_filter.h"
#include "quorva/values/date_text.h"
#include "quorva/values/umlauts.h"

namespace quorva::listing {

namespace {

using platform::IsDotOrDotDot;

// Appends text and then blanks up to width, as "%-<width>s" writes it.
char* PadRight(char* out, const char* text, size_t length, size_t width) {
    // Text longer than width is written whole, not cut, and no terminator is added, so the
    // caller's buffer must have room for both cases.
    std::memcpy(out, text, length);
    out += length;
    if (length < width) {
        std::memset(out, ' ', width - length);
        out += width - length;
    }
    return out;
}

// Blanks up to width and then text, as "%<width>s" writes it.
char* PadLeft(char* out, const char* text, size_t width) {
    const size_t length = std::strlen(text);
    if (length < width) {
        std::memset(out, ' ', width - length);
        out += width - length;
    }
    return std::copy_n(text, length, out);
}

// The 14-digit stamp of a time; entries of one directory often share their
// stamp, so the last one is kept.
const char* StampOf(const DateTime& modified) {
    static DateTime last;
    static char stamp[32];
    static bool filled = false;
    if (!filled || std::memcmp(&last, &modified, sizeof(last)) != 0) {
        const char* text = FormatDateTimeStamp(&modified);
        // The static buffer starts zeroed and its last byte is never written, so the text stays
        // terminated. Callers must copy the result before asking for another time, which
        // overwrites it.
        std::strncpy(stamp, text, sizeof(stamp) - 1);
        last = modified;
        filled = true;
    }
    return stamp;
}

// The upper-cased name (ToUpperGerman) into upper, SCAN_NAME_SIZE characters.
void UpperName(const char* name, char* upper) {
    // Keys are compared byte by byte, so upper-casing here is what makes the order ignore case.
    char work[SCAN_NAME_SIZE];
    std::strncpy(work, name, sizeof(work) - 1);
    work[sizeof(work) - 1] = '\0';
    const char* result = ToUpperGerman(work);
    std::strncpy(upper, result, SCAN_NAME_SIZE - 1);
    upper[SCAN_NAME_SIZE - 1] = '\0';
}

// Only SORT_BY_DATE puts something before the name; size and extension orders fall back to the
// name for directories. Returns the key's length without its terminator.
int DirectoryKey(const char* name, int32_t order, const DateTime& modified, char* key) {
    char upper[SCAN_NAME_SIZE];
    UpperName(name, upper);
    char* out = key;
    if (order == SORT_BY_DATE) {
        out = PadLeft(out, StampOf(modified), 14);
        *out++ = ' ';
    }
    out = PadRight(out, upper, std::strlen(upper), 255);
    *out = '\0';
    return static_cast<int>(out - key);
}

int FileKeyOf(const char* name, int32_t order, uint32_t size, const DateTime& modified, char* key) {
    char upper[SCAN_NAME_SIZE];
    UpperName(name, upper);
    // Base name and extension as the path functions split them: the name
    // after the last separator, cut at its last dot.
    const NameParts parts = SplitAtLastDot(SplitAtLastSeparator(upper).name);
    const char* base = parts.base.data();
    const size_t baseLength = parts.base.size();
    const char* extension = parts.extension.data();
    const size_t extensionLength = parts.extension.size();

    char* out = key;
    switch (order) {
    case SORT_BY_EXTENSION:
        out = PadRight(out, extension, extensionLength, 8);
        *out++ = ' ';
        out = PadRight(out, base, baseLength, 255);
        break;
    case SORT_BY_DATE:
    case SORT_BY_SIZE:
        if (order == SORT_BY_DATE) {
            out = PadLeft(out, StampOf(modified), 14);
        } else {
            // Ten digits with leading zeros, as "%010u" writes a 32-bit size.
            uint32_t rest = size;
            for (int digit = 9; digit >= 0; --digit) {
                out[digit] = static_cast<char>('0' + rest % 10);
                rest /= 10;
            }
            out += 10;
        }
        *out++ = ' ';
        out = PadRight(out, base, baseLength, 255);
        *out++ = ' ';
        out = PadRight(out, extension, extensionLength, 8);
        break;
    default:
        out = PadRight(out, base, baseLength, 255);
        *out++ = ' ';
        out = PadRight(out, extension, extensionLength, 8);
        break;
    }
    *out = '\0';
    return static_cast<int>(out - key);
}

// The hidden and system tests read the attributes afresh by path; a lookup
// that fails gives every bit and so leaves the entry out.
bool Accept(const platform::DirectoryEntry& found, const char* dir, bool directories, uint32_t flags) {
    const bool isDirectory = (found.attributes & platform::ATTRIBUTE_DIRECTORY) != 0;
    if (isDirectory != directories || (isDirectory && IsDotOrDotDot(found.name))) return false;
    return PassesFilter(flags, found.name, !isDirectory, found.fullSize, [&] {
        std::string path = dir;
        if (!path.empty()) path += '\\';
        path += found.name;
        return GetFileAttributesLong(path.c_str());
    });
}

// One read of the directory: the first search that finds nothing costs one
// reconnection attempt of the drive and one more try. The hits are taken in
// whatever number the directory holds at that moment, so nothing can change
// between counting and filling.
bool Read(const char* dir, const char* extension, bool directories, uint32_t flags, Hits* hits) {
    std::string pattern = dir;
    if (!pattern.empty()) pattern += '\\';
    pattern += "*.";
    pattern += extension;
    auto& os = platform::Os();
    platform::DirectoryEntry found;
    platform::SearchHandle search = os.findFirst(pattern.c_str(), &found);
    if (search == platform::NO_SEARCH) {
        ReconnectDriveOfPath(pattern.c_str());
        search = os.findFirst(pattern.c_str(), &found);
        if (search == platform::NO_SEARCH) return true;
    }
    try {
        do {
            // Looked at before the filters, which read attributes by the
            // joined path: a name that no text can carry would have them
            // read of another entry.
            if (!IsNameableElement(found.name, (found.attributes & platform::ATTRIBUTE_NAME_UNCARRIED) != 0,
                                   dir[0] == '\0')) {
                const bool isDirectory = (found.attributes & platform::ATTRIBUTE_DIRECTORY) != 0;
                if (isDirectory == directories && !IsDotOrDotDot(found.name)) NoteUnnameableEntry();
                continue;
            }
            if (!Accept(found, dir, directories, flags)) continue;
            if (found.writeTime == platform::TIME_NOT_READ && !os.readEntryTimes(dir, &found)) {
                found.writeTime = platform::NO_TIME;
            }
            DateTime modified;
            DateTimeFromTimeT(&modified, found.writeTime);
            hits->Add(found.name, strnlen(found.name, platform::ENTRY_NAME_LENGTH), directories ? 0 : found.fullSize,
                      modified);
        } while (os.findNext(search, &found) == 0);
    } catch (const std::bad_alloc&) {
        // The listing failed already; the close only gives the handle back.
        (void)os.findClose(search);
        return false;
    }
    // Every entry is read: a failing close takes nothing of them back.
    (void)os.findClose(search);
    return true;
}

// The positions of the hits in their listed order: each hit's key is built
// once, and entries with equal keys keep the order read.
bool Order(const Hits& hits, bool directories, int32_t order, std::vector<uint32_t>* positions) {
    const size_t n = hits.list.size();
    try {
        positions->resize(n);
        for (size_t i = 0; i < n; ++i) (*positions)[i] = static_cast<uint32_t>(i);
        // The positions already run 0, 1, 2 and so on, which is the order read, so no keys are
        // needed.
        if (order == SORT_AS_FOUND || n < 2) return true;
        std::vector<char> keys;
        // Every key holds a field padded to 255: room for them all at once,
        // touched only as far as written.
        keys.reserve(n * 300);
        std::vector<size_t> offsets(n);
        char key[FILE_KEY_SIZE];
        for (size_t i = 0; i < n; ++i) {
            const Hit& hit = hits.list[i];
            const int length = directories
                                   ? DirectoryKey(hits.Name(hit), order, hit.modified, key)
                                   : FileKeyOf(hits.Name(hit), order, static_cast<uint32_t>(hit.fullSize & 0xFFFFFFFFu),
                                               hit.modified, key);
            // Offsets are kept instead of pointers because a growing vector may move its buffer;
            // base is taken only once all keys are in. The extra byte copied below is the
            // terminator that strcmp stops at.
            offsets[i] = keys.size();
            keys.insert(keys.end(), key, key + length + 1);
        }
        const char* base = keys.data();
        std::stable_sort(positions->begin(), positions->end(),
                         [&](uint32_t a, uint32_t b) { return std::strcmp(base + offsets[a], base + offsets[b]) < 0; });
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

int Store(EntrySink& sink, const char* dir, const Hits& hits, const std::vector<uint32_t>& positions, bool directories,
          int32_t level, double* sizeSum) {
    const int n = static_cast<int>(positions.size());
    if (n == 0) return 0;
    // All records are reserved in one call, so a refusal stores nothing and leaves the caller's
    // sum unchanged.
    ScanEntry* out = sink.Reserve(n);
    if (out == nullptr) return 0;
    double sum = 0.0;
    for (int k = 0; k < n; ++k) {
        const Hit& hit = hits.list[positions[static_cast<size_t>(k)]];
        FillEntry(&out[k], dir, hits.Name(hit), directories, hit.fullSize, directories ? 0 : level, hit.modified);
        // The sum uses the full size, while the record keeps its low 32 bits: a file of 5368709120
        // bytes adds all of them here but is stored with size 1073741824.
        sum += static_cast<double>(hit.fullSize);
    }
    // Added to what the caller already holds, so one total can run over many directories; it must
    // be initialised beforehand.
    if (sizeSum != nullptr) *sizeSum += sum;
    return n;
}

int List(EntrySink& sink, const char* dir, const char* extension, bool directories, int32_t level,
         const Settings& settings, double* sizeSum) {
    // Refused before any search, since Compose would cut a longer text to fit the record and the
    // entry would then name another directory. Exactly 259 characters still pass.
    if (strnlen(dir, SCAN_DIRECTORY_LIMIT + 1) > static_cast<size_t>(SCAN_DIRECTORY_LIMIT)) return 0;
    Hits hits;
    if (!Read(dir, extension, directories, settings.filterFlags, &hits)) return 0;
    return StoreOrdered(sink, dir, hits, directories, level, settings.sortOrder, sizeSum);
}

}  // namespace

void FillEntry(ScanEntry* entry, const char* dir, const char* name, bool directory, uint64_t fullSize, int32_t level,
               const DateTime& modified) {
    ComposeText(entry->name, sizeof(entry->name), TextOverflow::CUT_TO_FIT, {name});
    ComposeText(entry->directory, sizeof(entry->directory), TextOverflow::CUT_TO_FIT, {dir});
    if (dir[0] != '\0') {
        ComposeText(entry->path, sizeof(entry->path), TextOverflow::CUT_TO_FIT, {dir, "\\", name});
    } else {
        ComposeText(entry->path, sizeof(entry->path), TextOverflow::CUT_TO_FIT, {name});
    }
    entry->isDirectory = directory ? 1 : 0;
    entry->size = static_cast<uint32_t>(fullSize & 0xFFFFFFFFu);
    entry->level = level;
    entry->modified = modified;
}

void Hits::Add(const char* name, size_t length, uint64_t fullSize, const DateTime& modified) {
    Hit hit;
    // An offset stays valid when names grows and moves. Adding "a.txt" and then "b" gives offsets
    // 0 and 6, the terminator included.
    hit.nameOffset = names.size();
    hit.fullSize = fullSize;
    hit.modified = modified;
    names.insert(names.end(), name, name + length);
    names.push_back('\0');
    // Added last, so if memory runs out while the name is stored, no hit refers to an incomplete
    // name.
    list.push_back(hit);
}

void Hits::Clear() {
    // Clearing a vector keeps its capacity, so a reused Hits can fill up again without allocating
    // at first.
    list.clear();
    names.clear();
}

int StoreOrdered(EntrySink& sink, const char* dir, const Hits& hits, bool directories, int32_t level, int32_t sortOrder,
                 double* sizeSum) {
    std::vector<uint32_t> positions;
    // The hits themselves are not moved, only their positions are sorted; on failure nothing
    // reaches the sink.
    if (!Order(hits, directories, sortOrder, &positions)) return 0;
    return Store(sink, dir, hits, positions, directories, level, sizeSum);
}

ScanEntry* StoreSink::Reserve(int count) {
    // Read before Extend, because the old count is the index of the first new record.
    const int held = store_.Count();
    if (count < 1 || !store_.Extend(count, SCAN_ENTRY_SIZE)) return nullptr;
    return static_cast<ScanEntry*>(store_.At(held));
}

ScanEntry* GatherSink::Reserve(int count) {
    if (count < 1) return nullptr;
    const size_t held = records_.size();
    try {
        records_.resize(held + static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // Zeroes whole records, including bytes no field covers, such as 1045 to 1047 after
    // isDirectory, because AppendTo copies them as raw bytes. The returned pointer holds only
    // until the next Reserve, whose resize may move the records.
    std::memset(&records_[held], 0, sizeof(ScanEntry) * static_cast<size_t>(count));
    return &records_[held];
}

bool GatherSink::AppendTo(RecordStore& store) const {
    if (records_.empty()) return true;
    const int held = store.Count();
    const int n = static_cast<int>(records_.size());
    if (!store.Extend(n, SCAN_ENTRY_SIZE)) return false;
    // The gathered records go over as one block in their order. The sink keeps its own copy, so a
    // second call would append them again.
    std::memcpy(store.At(held), records_.data(), sizeof(ScanEntry) * records_.size());
    return true;
}

int ListFiles(EntrySink& sink, const char* dir, const char* extension, int32_t level, const Settings& settings,
              double* sizeSum) {
    return List(sink, dir, extension, false, level, settings, sizeSum);
}

int ListSubdirectories(EntrySink& sink, const char* dir, const Settings& settings) {
    return List(sink, dir, "*", true, 0, settings, nullptr);
}

int FileKey(const char* name, int32_t order, const ScanEntry& entry, char* key) {
    // The record holds the same low 32 bits of the size that Order uses, so the same name and time
    // give the same key.
    return FileKeyOf(name, order, entry.size, entry.modified, key);
}

}  // namespace quorva::listing
