/*
 * Answers from sets of identities which entries a copy placed and which directories it entered;
 * for kinds other than FOUND nothing is noted as placed and every entry counts as the copy's own.
 */
#include "quorva/engine/own_entries.h"

namespace quorva::engine {

size_t OwnEntries::IdentityHash::operator()(const Identity& id) const {
    // Identities within one directory differ mostly in their low bits.
    uint64_t mixed = id.identity ^ (id.identityHigh * 0x9E3779B97F4A7C15ull) ^ (id.device << 17);
    // Folds bits 29 and up onto the low ones, so that differences high up can show there too.
    mixed ^= mixed >> 29;
    return static_cast<size_t>(mixed);
}

bool OwnEntries::Holds(const platform::EntryStatus& status) const {
    if (kind_ != FOUND) return true;
    return placed_.count(Of(status)) != 0;
}

void OwnEntries::Add(const platform::EntryStatus& status) {
    if (kind_ == FOUND) placed_.insert(Of(status));
}

// Unlike Add this notes the directory for every kind.
bool OwnEntries::EnterFound(const platform::EntryStatus& status) { return entered_.insert(Of(status)).second; }

}  // namespace quorva::engine
