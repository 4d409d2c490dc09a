/*
 * Puts a folding layer between callers and the real system calls. The constructor records the
 * identity of one directory and replaces the calls that take an entry name; each replacement finds
 * the live object through active_, has NameIn fold the name if the parent is a recorded directory,
 * and hands the result to the saved real call. Successful directory creation below a recorded
 * parent adds to the record, so folding spreads downwards. Only one object may be alive at a time,
 * as all replacements share active_.
 */
#include "engine/folding_names.h"

#include <cstring>

namespace quorva::testing {

// The replacements are static functions with no object parameter, so this is their only way to the
// saved calls and the recorded directories.
FoldingDestination* FoldingDestination::active_ = nullptr;

namespace {

using platform::NAME_TOKEN_UNIT;

// Two-byte units are read low byte first: 0x41 0x00 gives 0x0041. The caller makes sure a whole
// unit is left at this offset.
uint32_t UnitAt(const unsigned char* bytes, size_t at) {
    uint32_t unit = bytes[at];
    if (NAME_TOKEN_UNIT == 2) unit |= static_cast<uint32_t>(bytes[at + 1]) << 8;
    return unit;
}

// Appends at out->bytes and moves it on. A fold drops or replaces units but never adds one, so the
// result is no longer than the name given.
void PutUnit(uint32_t unit, platform::NameTokenBuffer* out) {
    out->data[out->bytes++] = static_cast<unsigned char>(unit & 0xFF);
    if (NAME_TOKEN_UNIT == 2) out->data[out->bytes++] = static_cast<unsigned char>(unit >> 8);
}

// 0xD7 is the multiplication sign, which lies among the capitals but has no small letter; adding
// 0x20 would turn it into the division sign.
bool IsLatinCapital(uint32_t low) { return low >= 0xC0 && low <= 0xDE && low != 0xD7; }

}  // namespace

// real_ is filled before any call is replaced; otherwise the replacements would end up calling
// themselves. If the directory can't be opened, nothing is replaced and Ready() stays false.
FoldingDestination::FoldingDestination(const std::string& directory) : real_(platform::Os()) {
    platform::DirectoryHandle root = platform::NO_DIRECTORY;
    if (real_.openDirectory(directory.c_str(), &root) != platform::OS_OK) return;
    platform::EntryStatus status{};
    if (real_.directoryStatus(root, &status) == platform::OS_OK) {
        // Kept by identity, not by handle, since a caller reaches the same directory through
        // handles of its own.
        folding_.insert(Identity{status.device, status.identity, status.identityHigh});
    }
    real_.closeDirectory(root);
    active_ = this;
    scope_->statusAt = StatusAt;
    scope_->openChildDirectory = OpenChild;
    scope_->removeAt = RemoveAt;
    scope_->makeDirectoryAt = MakeDirectoryAt;
    scope_->openFileAt = OpenFileAt;
    scope_->createFileAt = CreateFileAt;
    scope_->linkFileAt = LinkFileAt;
    scope_->renameAt = RenameAt;
}

FoldingDestination::~FoldingDestination() { active_ = nullptr; }

// Asks the real calls each time. If the status can't be had, the parent counts as not folding and
// the name goes on unchanged.
bool FoldingDestination::Folds(platform::DirectoryHandle parent) const {
    platform::EntryStatus status{};
    if (real_.directoryStatus(parent, &status) != platform::OS_OK) return false;
    return folding_.count(Identity{status.device, status.identity, status.identityHigh}) != 0;
}

// The result may rest on the folded buffer, so the caller keeps that buffer until the real call
// has returned. "A_B" and "ab" both come out as "ab"; a name of underscores alone comes out empty.
platform::NameToken FoldingDestination::NameIn(platform::DirectoryHandle parent, platform::NameToken name,
                                               platform::NameTokenBuffer* folded) const {
    if (!Folds(parent)) return name;
    const auto* bytes = static_cast<const unsigned char*>(name.data);
    folded->bytes = 0;
    uint32_t previous = 0;
    for (size_t at = 0; at + NAME_TOKEN_UNIT <= name.bytes; at += NAME_TOKEN_UNIT) {
        uint32_t unit = UnitAt(bytes, at);
        if (unit == '_') continue;
        if (unit >= 'A' && unit <= 'Z') unit += 'a' - 'A';
        // A capital of Latin-1: a UTF-16 unit of its own, or the second
        // byte after 0xC3 in UTF-8.
        if (NAME_TOKEN_UNIT == 2 && IsLatinCapital(unit)) unit += 0x20;
        // Adding 0x40 to the second byte gives the Latin-1 code: 0xC3 0x84 is tested as 0xC4, a
        // capital, and 0x84 becomes 0xA4, the small letter's second byte.
        if (NAME_TOKEN_UNIT == 1 && previous == 0xC3 && IsLatinCapital(unit + 0x40)) unit += 0x20;
        previous = UnitAt(bytes, at);
        PutUnit(unit, folded);
    }
    return folded->Token();
}

platform::OsResult FoldingDestination::StatusAt(platform::DirectoryHandle parent, platform::NameToken name,
                                                platform::EntryStatus* status) {
    platform::NameTokenBuffer folded{};
    return active_->real_.statusAt(parent, active_->NameIn(parent, name, &folded), status);
}

platform::OsResult FoldingDestination::OpenChild(platform::DirectoryHandle parent, platform::NameToken name,
                                                 platform::DirectoryHandle* opened) {
    platform::NameTokenBuffer folded{};
    return active_->real_.openChildDirectory(parent, active_->NameIn(parent, name, &folded), opened);
}

platform::OsResult FoldingDestination::RemoveAt(platform::DirectoryHandle parent, platform::NameToken name, int how) {
    platform::NameTokenBuffer folded{};
    return active_->real_.removeAt(parent, active_->NameIn(parent, name, &folded), how);
}

// A directory made below a folding one folds too.
platform::OsResult FoldingDestination::MakeDirectoryAt(platform::DirectoryHandle parent, platform::NameToken name) {
    platform::NameTokenBuffer folded{};
    const platform::NameToken real = active_->NameIn(parent, name, &folded);
    const platform::OsResult code = active_->real_.makeDirectoryAt(parent, real);
    // Only a directory made just now is added; one that already existed below a folding parent is
    // not. The lookup uses the folded name, as that is the one on disk.
    if (code == platform::OS_OK && active_->Folds(parent)) {
        platform::EntryStatus status{};
        if (active_->real_.statusAt(parent, real, &status) == platform::OS_OK) {
            active_->folding_.insert(Identity{status.device, status.identity, status.identityHigh});
        }
    }
    return code;
}

platform::OsResult FoldingDestination::OpenFileAt(platform::DirectoryHandle parent, platform::NameToken name,
                                                  const platform::EntryStatus* expected, platform::FileHandle* opened) {
    platform::NameTokenBuffer folded{};
    return active_->real_.openFileAt(parent, active_->NameIn(parent, name, &folded), expected, opened);
}

platform::OsResult FoldingDestination::CreateFileAt(platform::DirectoryHandle parent, platform::NameToken name,
                                                    platform::FileHandle* created) {
    platform::NameTokenBuffer folded{};
    return active_->real_.createFileAt(parent, active_->NameIn(parent, name, &folded), created);
}

platform::OsResult FoldingDestination::LinkFileAt(platform::FileHandle file, platform::DirectoryHandle parent,
                                                  platform::NameToken name) {
    platform::NameTokenBuffer folded{};
    return active_->real_.linkFileAt(file, parent, active_->NameIn(parent, name, &folded));
}

// Each name is folded by its own parent, so a move between a folding and a plain directory folds
// one side only. Both tokens are in use at once, hence two buffers.
platform::OsResult FoldingDestination::RenameAt(platform::DirectoryHandle fromParent, platform::NameToken from,
                                                platform::DirectoryHandle toParent, platform::NameToken to) {
    platform::NameTokenBuffer foldedFrom{};
    platform::NameTokenBuffer foldedTo{};
    return active_->real_.renameAt(fromParent, active_->NameIn(fromParent, from, &foldedFrom), toParent,
                                   active_->NameIn(toParent, to, &foldedTo));
}

}  // namespace quorva::testing
