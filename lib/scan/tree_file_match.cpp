#include "quorva/scan/tree_file_match.h"

#include <cstring>

#include "quorva/platform/calendar.h"
#include "quorva/platform/system_calls.h"
#include "quorva/platform/wildcard.h"
#include "quorva/scan/dir_scanner.h"
#include "quorva/scan/entry_filter.h"

namespace quorva::listing {

FileMatch::FileMatch(const DirScanner& scanner) : filterFlags_(scanner.filterFlags) {
    const int count = scanner.ExtensionCount();
    for (int slot = 0; slot < count; ++slot) patterns_.push_back(std::string("*.") + scanner.ExtensionSlot(slot));
    // Only a lone "*" takes the shortcut in SlotsOf; with the slots "*" and "txt", a.txt counts 2.
    everyName_ = count == 1 && std::strcmp(scanner.ExtensionSlot(0), "*") == 0;
}

bool FileMatch::InSlot(int slot, const char* name) const {
    // The slot is not checked here: it must lie from 0 to SlotCount() - 1.
    return platform::WildcardMatch(patterns_[static_cast<size_t>(slot)].c_str(), name);
}

int FileMatch::SlotsOf(const char* name) const {
    if (everyName_) return 1;
    int n = 0;
    for (int slot = 0; slot < SlotCount(); ++slot) {
        if (InSlot(slot, name)) ++n;
    }
    return n;
}

bool FileMatch::ReadsAttributes() const { return (filterFlags_ & (SKIP_HIDDEN | SKIP_SYSTEM)) != 0; }

// The walk's size and the name decide most files without a status read; the
// status, once read, decides on its own size too.
bool FileMatch::Passes(const engine::WalkEntry& entry) const {
    const uint32_t byName = filterFlags_ & (SKIP_EMPTY_FILES | SKIP_DOT_NAMES);
    if (!PassesFilter(byName, entry.name, true, entry.size, [] { return uint32_t{0}; })) return false;
    if (!ReadsAttributes()) return true;
    platform::EntryStatus status{};
    if (platform::Os().statusAt(entry.parent, entry.token, &status) != platform::OS_OK) return false;
    return PassesWith(entry.name, status);
}

bool FileMatch::PassesWith(const char* name, const platform::EntryStatus& status) const {
    return PassesFilter(filterFlags_, name, true, status.size, [&status] { return status.attributes; });
}

DateTime ModifiedOf(const engine::WalkEntry& entry) {
    platform::EntryStatus status{};
    TimeValue seconds = platform::NO_TIME;
    // A write time with both halves zero is treated like a failed read: seconds stays NO_TIME.
    if (platform::Os().statusAt(entry.parent, entry.token, &status) == platform::OS_OK &&
        (status.writeTime.lowDateTime != 0 || status.writeTime.highDateTime != 0)) {
        seconds = platform::UnixSecondsFromFileTime(status.writeTime);
    }
    DateTime modified{};
    DateTimeFromTimeT(&modified, seconds);
    return modified;
}

}  // namespace quorva::listing
