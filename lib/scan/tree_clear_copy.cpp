// The scanner's tree operations that change files: clearing a tree and
// copying a tree's files into another tree. The caller's texts are opened
// once; inside the trees the tree engine acts by handles and names as read.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/copy_walk.h"
#include "engine/handle_chain.h"
#include "engine/mount_border.h"
#include "engine/root_opener.h"
#include "engine/tree_walk.h"
#include "files/directory_create.h"
#include "files/file_tests.h"
#include "paths/path_names.h"
#include "platform/system_calls.h"
#include "scan/dir_scanner.h"
#include "scan/tree_clearing.h"
#include "scan/tree_file_match.h"
#include "scan/tree_roots.h"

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

int RemoveRoot(const engine::RemovableRoot& root) {
    const int code = root.Remove(false);
    return code == platform::OS_REFUSED ? root.Remove(true) : code;
}

// The files of what the root text names, and the root once empty: a root
// that is itself a link goes as the link alone.
int ClearWithRoot(const char* dir, const listing::ClearingRules& rules) {
    engine::RemovableRoot root;
    if (listing::OpenRemovableRoot(dir, &root) != platform::OS_OK) return 0;
    if (root.IsLink()) {
        (void)RemoveRoot(root);
        return 0;
    }
    platform::DirectoryHandle directory = platform::NO_DIRECTORY;
    if (!root.IsDirectory() || root.OpenDirectory(&directory) != platform::OS_OK) return 0;
    const listing::ClearingResult result = listing::ClearInside(directory, rules);
    platform::Os().closeDirectory(directory);
    if (result.emptied) (void)RemoveRoot(root);
    return result.listed;
}

// Copies the matching regular files below a source root to the same places
// below a destination root, making the destination's directories as the
// first file for each comes. Links of any kind, pipes, sockets and devices
// are left out like files that could not be copied; the destination itself
// is never walked when it lies inside the source.
class CopyingVisitor : public engine::TreeVisitor {
public:
    CopyingVisitor(const listing::FileMatch& match, platform::DirectoryHandle destination,
                   const platform::EntryStatus& destinationStatus)
        : match_(match), destinationStatus_(destinationStatus), chain_(destination) {}

    engine::WalkStep Before(const engine::WalkEntry& entry) override {
        if (engine::IsEnterable(entry)) {
            path_.emplace_back(static_cast<const char*>(entry.token.data), entry.token.bytes);
            return IsDestination(entry) ? engine::WalkStep::SKIP : engine::WalkStep::GO_ON;
        }
        const bool plainFile = entry.kind == platform::LISTED_FILE &&
                               (entry.flags & (platform::LISTED_LINK | platform::LISTED_SPECIAL)) == 0;
        if (plainFile && match_.SlotsOf(entry.name) > 0 && match_.Passes(entry)) (void)Copy(entry);
        return engine::WalkStep::GO_ON;
    }

    engine::WalkStep After(const engine::WalkEntry&) override {
        path_.pop_back();
        while (chain_.Depth() > path_.size()) chain_.Leave();
        return engine::WalkStep::GO_ON;
    }

private:
    bool IsDestination(const engine::WalkEntry& entry) const {
        platform::EntryStatus status{};
        return platform::Os().statusAt(entry.parent, entry.token, &status) == platform::OS_OK &&
               platform::SameObject(status, destinationStatus_);
    }

    int Copy(const engine::WalkEntry& entry) {
        platform::EntryStatus status{};
        int code = platform::Os().statusAt(entry.parent, entry.token, &status);
        if (code != platform::OS_OK) return code;
        // Swapped for a link, a pipe or a directory since the read.
        if (status.kind != platform::LISTED_FILE ||
            (status.flags & (platform::LISTED_LINK | platform::LISTED_SPECIAL)) != 0) {
            return platform::OS_WRONG_KIND;
        }
        platform::DirectoryHandle target = platform::NO_DIRECTORY;
        code = Destination(&target);
        if (code != platform::OS_OK) return code;
        return engine::CopyOneFile(entry.parent, entry.token, status, target, entry.token, true);
    }

    // The destination directory for where the walk stands, made (with the
    // levels above it) as needed; an existing entry is used only when it is
    // a directory, never through a link.
    int Destination(platform::DirectoryHandle* target) {
        while (chain_.Depth() < path_.size()) {
            const std::string& name = path_[chain_.Depth()];
            const platform::NameToken token{name.data(), static_cast<uint16_t>(name.size())};
            platform::DirectoryHandle parent = platform::NO_DIRECTORY;
            int code = chain_.Current(&parent);
            if (code != platform::OS_OK) return code;
            code = platform::Os().makeDirectoryAt(parent, token);
            if (code != platform::OS_OK && code != platform::OS_EXISTS) return code;
            code = chain_.Enter(token);
            if (code != platform::OS_OK) return code;
        }
        return chain_.Current(target);
    }

    const listing::FileMatch& match_;
    platform::EntryStatus destinationStatus_;
    engine::HandleChain chain_;
    std::vector<std::string> path_;  // tokens of the source directories entered
};

}  // namespace

int DirScanner::ClearTree(char* dir, const char* list, bool removeRoot) {
    AppendBackslash(dir);
    // A text naming no directory, or one whose dot element would lead
    // somewhere the caller did not spell out: nothing there to clear.
    if (listing::IsBareRootText(dir) || engine::HasDotElement(dir)) return 0;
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
    const int n = removeRoot ? ClearWithRoot(dir, rules) : listing::ClearInside(kept.Handle(), rules).listed;
    Reset();
    return n;
}

int DirScanner::CopyFilesInTree(char* src, char* dst, const char* list) {
    AppendBackslash(src);
    AppendBackslash(dst);
    engine::KeptRoot source;
    if (listing::OpenKeptRoot(src, &source) != platform::OS_OK) return 1;
    if (!DirectoryExists(dst)) (void)CreateDirectoryPath(dst);
    BeginTree(src);
    engine::KeptRoot destination;
    platform::EntryStatus destinationStatus{};
    if (ParseExtensionList(list) && listing::OpenKeptRoot(dst, &destination) == platform::OS_OK &&
        platform::Os().directoryStatus(destination.Handle(), &destinationStatus) == platform::OS_OK) {
        const listing::FileMatch match(*this);
        CopyingVisitor visitor(match, destination.Handle(), destinationStatus);
        engine::WalkTree(source.Handle(), visitor);
    }
    Reset();
    return 0;
}

}  // namespace quorva
