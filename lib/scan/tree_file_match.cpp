#include "quorva/scan/tree_file_match.h"

#include <cstring>

#include "quorva/platform/calendar.h"
#include "quorva/platform/system_calls.h"
#include "quorva/platform/wildcard.h"
#include "quorva/scan/dir_scanner.h"

namespace quorva::listing {

FileMatch::FileMatch(const DirScanner& scanner) : filterFlags_(scanner.filterFlags) {
    const int count = scanner.ExtensionCount();
    for (int slot = 0; slot < count; ++slot) patterns_.push_back(std::string("*.") + scanner.ExtensionSlot(slot));
    everyName_ = count == 1 && std::strcmp(scanner.ExtensionSlot(0), "*") == 0;
}

bool FileMatch::InSlot(int slot, const char* name) const {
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

bool FileMatch::Passes(const engine::WalkEntry& entry) const {
    if ((filterFlags_ & SKIP_EMPTY_FILES) != 0 && entry.size == 0) return false;
    if ((filterFlags_ & SKIP_DOT_NAMES) != 0 && entry.name[0] == '.') return false;
    if (!ReadsAttributes()) return true;
    platform::EntryStatus status{};
    if (platform::Os().statusAt(entry.parent, entry.token, &status) != platform::OS_OK) return false;
    return PassesWith(entry.name, status);
}

bool FileMatch::PassesWith(const char* name, const platform::EntryStatus& status) const {
    if ((filterFlags_ & SKIP_EMPTY_FILES) != 0 && status.size == 0) return false;
    if ((filterFlags_ & SKIP_DOT_NAMES) != 0 && name[0] == '.') return false;
    if ((filterFlags_ & SKIP_HIDDEN) != 0 && (status.attributes & platform::ATTRIBUTE_HIDDEN) != 0) return false;
    if ((filterFlags_ & SKIP_SYSTEM) != 0 && (status.attributes & platform::ATTRIBUTE_SYSTEM) != 0) return false;
    return true;
}

DateTime ModifiedOf(const engine::WalkEntry& entry) {
    platform::EntryStatus status{};
    TimeValue seconds = platform::NO_TIME;
    if (platform::Os().statusAt(entry.parent, entry.token, &status) == platform::OS_OK &&
        (status.writeTime.lowDateTime != 0 || status.writeTime.highDateTime != 0)) {
        seconds = platform::UnixSecondsFromFileTime(status.writeTime);
    }
    DateTime modified{};
    DateTimeFromTimeT(&modified, seconds);
    return modified;
}

}  // namespace quorva::listing
