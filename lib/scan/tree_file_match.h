/// \file
/// Which entries of a tree walk a scanner's tree operation takes as its files:
/// the extension slots of its list and its filter bits, applied to the
/// entries the tree engine hands out. Internal to lib/scan.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quorva/engine/tree_walk.h"
#include "quorva/values/date_time.h"

namespace quorva {
class DirScanner;
}

namespace quorva::listing {

/// The scanner's extension slots and file filters, as the tree operations match the files of a walk against them.
class FileMatch {
public:
    /// The extension slots the scanner holds now ("*" every name, "" the
    /// names without extension; none matches nothing) and its filter bits.
    explicit FileMatch(const DirScanner& scanner);

    int SlotCount() const { return static_cast<int>(patterns_.size()); }  ///< the extension slots taken over
    /// Whether name matches "*.<slot>" as the directory search matches it.
    bool InSlot(int slot, const char* name) const;
    /// How many slots name matches: a file is taken once per slot.
    int SlotsOf(const char* name) const;
    /// A single slot "*": every name.
    bool EveryName() const { return everyName_; }
    /// Whether the filter bits let a file pass (SKIP_HIDDEN and SKIP_SYSTEM
    /// read the entry's attributes through its directory's handle, and only
    /// then; an entry whose status cannot be read is left out under them).
    bool Passes(const engine::WalkEntry& entry) const;
    /// The same rule on a status already read (the entry's size there).
    bool PassesWith(const char* name, const platform::EntryStatus& status) const;
    /// Whether any filter bit needs more than the name and size.
    bool ReadsAttributes() const;

private:
    std::vector<std::string> patterns_;
    uint32_t filterFlags_;
    bool everyName_ = false;
};

/// The last write of an entry in local time, read through its directory's
/// handle; the empty value when it cannot be read.
DateTime ModifiedOf(const engine::WalkEntry& entry);

}  // namespace quorva::listing
