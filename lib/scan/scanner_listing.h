/// \file
/// The reading, filtering and ordering behind the scanner's listings, shared
/// by the one-directory listings and the tree walks. Internal to lib/scan.
#pragma once

#include <cstdint>
#include <vector>

#include "quorva/records/record_store.h"
#include "quorva/scan/scan_entry.h"

namespace quorva::listing {

/// Where a listing puts its records: room for count zero-filled records in a
/// row, or null when no memory can be had.
class EntrySink {
public:
    /// Room for count zero-filled records in a row, or null when no memory can be had.
    virtual ScanEntry* Reserve(int count) = 0;

protected:
    ~EntrySink() = default;
};

/// Straight into a scanner's store, one Extend per call.
class StoreSink final : public EntrySink {
public:
    explicit StoreSink(RecordStore& store) : store_(store) {}  ///< the sink fills store
    ScanEntry* Reserve(int count) override;

private:
    RecordStore& store_;
};

/// A walk gathers here: the store copies its whole block on every Extend, so
/// a walk over many directories fills this growing array and hands it over
/// once (AppendTo).
class GatherSink final : public EntrySink {
public:
    ScanEntry* Reserve(int count) override;
    int Count() const { return static_cast<int>(records_.size()); }  ///< records gathered
    ScanEntry* At(int index) {
        return &records_[static_cast<size_t>(index)];
    }  ///< the gathered record at index, below Count()
    /// Appends every gathered record to store; false (store unchanged) when no
    /// memory can be had.
    bool AppendTo(RecordStore& store) const;

private:
    std::vector<ScanEntry> records_;
};

/// The scanner's settings a listing reads.
struct Settings {
    uint32_t filterFlags = 0;  ///< SKIP_* bits
    int32_t sortOrder = 4;  ///< SORT_* order; 4 is SORT_AS_FOUND
};

/// The settings a scanner holds at the moment (a template, so that this header
/// need not know the scanner).
template <class Scanner>
Settings SettingsOf(const Scanner& scanner) {
    Settings settings;
    settings.filterFlags = scanner.filterFlags;
    settings.sortOrder = scanner.sortOrder;
    return settings;
}

/// Entries of one directory gathered before they are ordered and stored: the
/// names live in one arena, each hit keeps its whole size and last write.
struct Hit {
    size_t nameOffset;  ///< into Hits::names
    uint64_t fullSize;  ///< the whole size; 0 for a subdirectory
    DateTime modified;  ///< the last write, local time
};

/// The hits of one directory and the arena their names live in.
struct Hits {
    std::vector<Hit> list;  ///< the hits, in the order found
    std::vector<char> names;  ///< their names, zero-terminated one after the other
    const char* Name(const Hit& hit) const {
        return names.data() + hit.nameOffset;
    }  ///< the hit's name, zero-terminated
    /// May throw std::bad_alloc.
    void Add(const char* name, size_t length, uint64_t fullSize, const DateTime& modified);
    void Clear();  ///< empties both
};

/// Writes one entry (zero-filled before): name, dir, the path joined with a
/// backslash (the name alone for an empty dir), texts cut to their fields.
void FillEntry(ScanEntry* entry, const char* dir, const char* name, bool directory, uint64_t fullSize, int32_t level,
               const DateTime& modified);

/// Orders hits by sortOrder (as the one-directory listings order files, or
/// subdirectories when directories is set) and stores them as entries of dir
/// with level (files only; subdirectories get 0). Adds the stored files'
/// whole sizes to *sizeSum (when not null). Returns the number stored: all of
/// them, or 0 when no memory can be had.
int StoreOrdered(EntrySink& sink, const char* dir, const Hits& hits, bool directories, int32_t level, int32_t sortOrder,
                 double* sizeSum);

/// Files of dir matching "*.<extension>", each with level; dir is a completed
/// directory text ("" the working directory). Adds the whole sizes of the
/// files to *sizeSum once they are stored. Returns the number stored.
int ListFiles(EntrySink& sink, const char* dir, const char* extension, int32_t level, const Settings& settings,
              double* sizeSum);

/// Subdirectories of dir other than "." and "..", level 0.
int ListSubdirectories(EntrySink& sink, const char* dir, const Settings& settings);

/// The key text that orders a file under order (neither 0 nor 4 gives the
/// name key) from its name, into key; returns its length. key holds at least
/// FILE_KEY_SIZE characters.
constexpr int FILE_KEY_SIZE = 600;
/// Writes the key text that orders a file under order, as said above.
int FileKey(const char* name, int32_t order, const ScanEntry& entry, char* key);

}  // namespace quorva::listing
