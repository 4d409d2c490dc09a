// The scanner's tree operations that change files: clearing a tree and
// copying a tree's files into another tree. The caller's texts are opened
// once; inside the trees the tree engine acts by handles and names as read,
// the copy with the engine's one copy walk.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "quorva/engine/copy_walk.h"
#include "quorva/engine/mount_border.h"
#include "quorva/engine/root_opener.h"
#include "quorva/files/directory_create.h"
#include "quorva/files/file_tests.h"
#include "quorva/paths/path_names.h"
#include "quorva/platform/handle_owners.h"
#include "quorva/platform/system_calls.h"
#include "quorva/scan/dir_scanner.h"
#include "quorva/scan/tree_clearing.h"
#include "quorva/scan/tree_file_match.h"
#include "quorva/scan/tree_roots.h"

namespace quorva {

namespace {

// The roots a clearing must never empty. The bare drive forms ("C:", "C:\")
// never get here: they name no directory. A three-character text on a
// fixed drive ("C:x") is refused as well, as it always was.
bool IsProtectedRoot(const char* dir) {
    auto& os = platform::Os();
    if (os.isVolumeRoot(dir)) return true;
    if (std::strlen(dir) <= 3 && dir[0] != '\0' && dir[1] == ':') {
        const char drive[3] = {dir[0], ':', '\0'};
        if (os.driveType(drive) == platform::DRIVE_TYPE_FIXED) return true;
    }
    return false;
}

bool TakesEverySlot(const DirScanner& scanner) {
    for (int slot = 0; slot < scanner.ExtensionCount(); ++slot) {
        if (std::strcmp(scanner.ExtensionSlot(slot), "*") == 0) return true;
    }
    return false;
}

platform::OsResult RemoveRoot(const engine::RemovableRoot& root) {
    const platform::OsResult code = root.Remove(false);
    return code.Is(platform::OsCode::REFUSED) ? root.Remove(true) : code;
}

// The files of what the root text names, and the root once empty: a root
// that is itself a link goes as the link alone.
int ClearWithRoot(const engine::DoorText& door, const listing::ClearingRules& rules) {
    engine::RemovableRoot root;
    if (listing::OpenRemovableRoot(door, &root) != platform::OS_OK) return 0;
    if (root.IsLink()) {
        (void)RemoveRoot(root);
        return 0;
    }
    platform::OwnedDirectory directory;
    if (!root.IsDirectory() || root.OpenDirectory(directory.Receive()) != platform::OS_OK) return 0;
    const listing::ClearingResult result = listing::ClearInside(directory.Get(), rules);
    // Let go of before the root itself may go.
    directory.Reset();
    if (result.emptied) (void)RemoveRoot(root);
    return result.listed;
}

// The destination of CopyFilesInTree, made before the walk; opened again
// by its text when the first file comes.
class ExistingDestination : public engine::CopyDestination {
public:
    ExistingDestination(const char* text, bool made) : text_(text), made_(made) {}
    platform::OsResult Open(platform::DirectoryHandle* opened) override {
        const platform::OsResult code = platform::Os().openDirectory(text_, opened);
        if (code.Ok() || code.Is(platform::OsCode::GONE)) return code;
        return platform::OsResult(platform::OsCode::REFUSED, code.native);
    }
    bool MadeByOpen() const override { return made_; }

private:
    const char* text_;
    bool made_;
};

}  // namespace

int DirScanner::ClearTree(char* dir, const char* list, bool removeRoot) {
    AppendBackslash(dir);
    // A text naming no directory, or one whose dot element would lead
    // somewhere the caller did not spell out: nothing there to clear.
    if (listing::IsBareRootText(dir)) return 0;
    const engine::DoorText door = engine::CutDoorText(dir);
    if (door.dotted) return 0;
    engine::KeptRoot kept;
    if (listing::OpenKeptRoot(dir, &kept) != platform::OS_OK) return 0;
    if (IsProtectedRoot(dir) || engine::DeletingBorder(kept.Handle()) != platform::OS_OK) return 1;
    BeginTree(dir);
    // A list that does not fit takes no file; the empty directories still go.
    if (!ParseExtensionList(list)) extensionCount_ = 0;
    const listing::FileMatch match(*this);
    listing::ClearingRules rules;
    rules.files = &match;
    // Links go with everything else only when every file goes.
    rules.directoryLinks = TakesEverySlot(*this);
    const int n = removeRoot ? ClearWithRoot(door, rules) : listing::ClearInside(kept.Handle(), rules).listed;
    Reset();
    return n;
}

int DirScanner::CopyFilesInTree(char* src, char* dst, const char* list) {
    AppendBackslash(src);
    AppendBackslash(dst);
    engine::KeptRoot source;
    if (listing::OpenKeptRoot(src, &source) != platform::OS_OK) return 1;
    const bool made = !NamesDirectory(dst) && CreateDirectoryPath(dst);
    BeginTree(src);
    engine::KeptRoot destination;
    platform::EntryStatus destinationStatus{};
    if (ParseExtensionList(list) && listing::OpenKeptRoot(dst, &destination) == platform::OS_OK &&
        platform::Os().directoryStatus(destination.Handle(), &destinationStatus) == platform::OS_OK) {
        const listing::FileMatch match(*this);
        ExistingDestination target(dst, made);
        engine::CopyOptions options;
        options.matches = [&match](const char* name) { return match.SlotsOf(name) > 0; };
        options.passes = [&match](const engine::WalkEntry& entry, const platform::EntryStatus& status) {
            return match.PassesWith(entry.name, status);
        };
        // The destination is never walked where it lies inside the source.
        options.leftOut = &destinationStatus;
        // A file that cannot be copied is passed over, as are links, pipes
        // and devices.
        (void)engine::CopyInside(source.Handle(), target, options);
    }
    Reset();
    return 0;
}

}  // namespace quorva
