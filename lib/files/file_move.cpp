#include "quorva/files/file_move.h"

#include <cstdio>
#include <cstring>

#include "quorva/engine/move_across.h"
#include "quorva/files/file_tests.h"
#include "quorva/files/long_path.h"
#include "quorva/platform/handle_owners.h"
#include "quorva/platform/system_calls.h"

namespace quorva {

namespace {

constexpr int ASIDE_ATTEMPTS = 100;
// A destination named by its whole path may take all of PATH_TEXT_SIZE; the
// name beside it is longer by ".99.qmv".
constexpr int ASIDE_SIZE = PATH_TEXT_SIZE + 8;

// Renames an existing destination to a free name beside it; aside (ASIDE_SIZE
// characters) gets that name. False when no free name could be taken.
bool SetAside(const char* destination, char* aside) {
    auto& os = platform::Os();
    for (int attempt = 0; attempt < ASIDE_ATTEMPTS; ++attempt) {
        const int length = std::snprintf(aside, ASIDE_SIZE, "%s.%d.qmv", destination, attempt);
        if (length < 0 || length >= ASIDE_SIZE) return false;
        if (os.getAttributes(aside) != platform::INVALID_ATTRIBUTES) continue;
        // renameFile never replaces, so a name taken meanwhile just fails.
        if (os.renameFile(destination, aside) == 0) return true;
        if (os.getAttributes(aside) == platform::INVALID_ATTRIBUTES) return false;
    }
    return false;
}

// Another file system: the entry itself is moved by the tree engine, by
// handles on both sides.
int MoveToOtherFileSystem(const char* source, const char* destination) {
    auto& os = platform::Os();
    platform::OwnedDirectory sourceParent;
    platform::OwnedDirectory destinationParent;
    platform::NameTokenBuffer sourceName{};
    platform::NameTokenBuffer destinationName{};
    platform::OsResult code = os.openParentOf(source, sourceParent.Receive(), &sourceName);
    if (code == platform::OS_OK) code = os.openParentOf(destination, destinationParent.Receive(), &destinationName);
    if (code == platform::OS_OK) {
        code = engine::MoveAcross(sourceParent.Get(), sourceName.Token(), destinationParent.Get(),
                                  destinationName.Token());
    }
    return code.Code();
}

// A rename, or where it would cross file systems the move by copy.
int Rename(const char* source, const char* destination) {
    const platform::OsResult code = platform::Os().renameFile(source, destination);
    return code.Is(platform::OsCode::CROSS_DEVICE) ? MoveToOtherFileSystem(source, destination) : code.Code();
}

int MoveNamed(const char* source, const char* destination) {
    auto& os = platform::Os();
    const uint32_t attributes = os.getAttributes(source);
    if (attributes == platform::INVALID_ATTRIBUTES) return 1;
    // A destination may name the source itself: another case of its name
    // where the file system ignores case. (Hard links of one file are two
    // names, and the destination is replaced as any other.)
    const bool sameFile = os.namesSameFile(source, destination);
    if (sameFile && std::strcmp(source, destination) == 0) return 1;
    (void)os.setAttributes(source, 0);
    char aside[ASIDE_SIZE];
    aside[0] = '\0';
    // The name itself, not a search: a search matches without regard to case
    // also where the file system tells "a.txt" from "A.TXT".
    const uint32_t existing = os.getAttributes(destination);
    const bool replaces = existing != platform::INVALID_ATTRIBUTES && (existing & platform::ATTRIBUTE_DIRECTORY) == 0;
    if (replaces && !SetAside(destination, aside)) {
        (void)os.setAttributes(source, attributes);
        return 1;
    }
    if (sameFile && aside[0] != '\0' && os.getAttributes(source) == platform::INVALID_ATTRIBUTES) {
        // Setting the destination aside took the source with it: one entry
        // under two spellings, and its way back under the destination's
        // spelling is the rename asked for. (A rename straight to another case
        // of the same name may keep the old one: wine does.)
        if (os.renameFile(aside, destination) != 0) {
            (void)os.renameFile(aside, source);
            (void)os.setAttributes(source, attributes);
            return 1;
        }
        (void)os.setAttributes(destination, attributes);
        return 0;
    }
    if (Rename(source, destination) != platform::OS_OK) {
        if (aside[0] != '\0') (void)os.renameFile(aside, destination);
        (void)os.setAttributes(source, attributes);
        return 1;
    }
    (void)os.setAttributes(destination, attributes);
    if (aside[0] != '\0') {
        // Named like the destination, by its bare or its whole path.
        (void)os.setAttributes(aside, 0);
        (void)os.removeFile(aside);
    }
    return 0;
}

}  // namespace

int MoveFileLong(const char* source, const char* destination) {
    if (destination[0] == '\0' || !FitsPathText(destination)) return 1;
    if (!FileExistsLong(source)) return 1;
    const bool sourceLong = IsLongPath(source);
    const bool destinationLong = IsLongPath(destination);
    if (!sourceLong && !destinationLong) return MoveNamed(source, destination);
    WorkingDirectoryGuard guard;
    char name[PATH_TEXT_SIZE];
    if (sourceLong) {
        // The destination is named in full; the platform takes any length, so
        // the file goes there in one rename and never rests anywhere else.
        if (!guard.EnterDirectoryOf(source, name)) return 1;
        return MoveNamed(name, destination);
    }
    if (!guard.EnterDirectoryOf(destination, name)) return 1;
    return MoveNamed(source, name);
}

}  // namespace quorva
