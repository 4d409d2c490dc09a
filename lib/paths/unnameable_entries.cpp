#include "quorva/paths/unnameable_entries.h"

#include <atomic>
#include <cstring>

namespace quorva {

namespace {
// Atomic only so that a listing on one thread and a reader on another do
// not race; the listings themselves run on one thread.
std::atomic<uint32_t> leftOut{0};
}  // namespace

uint32_t UnnameableEntries() { return leftOut.load(std::memory_order_relaxed); }

void RestartUnnameableEntries() { leftOut.store(0, std::memory_order_relaxed); }

void NoteUnnameableEntry() { leftOut.fetch_add(1, std::memory_order_relaxed); }

bool IsNameableElement(const char* name, bool uncarried, bool beginsText) {
    if (uncarried || name[0] == '\0') return false;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) return false;
    if (std::strpbrk(name, "\\/") != nullptr) return false;
    return !(beginsText && name[1] == ':');
}

}  // namespace quorva
