#include "quorva/file_trees/tree_delete.h"

#include <string>
#include <string_view>

#include "quorva/basics/path_split.h"
#include "quorva/engine/delete_walk.h"
#include "quorva/engine/root_opener.h"
#include "quorva/file_trees/tree_patterns.h"
#include "quorva/platform/handle_owners.h"
#include "quorva/platform/system_calls.h"

namespace quorva {

namespace {

// What the deletion starts from: the root as the caller's text cut it, and
// the files that go.
struct DeleteTarget {
    PathCut root;
    NameMatcher matcher;
};

// A text whose last element holds a wildcard: a dot among its last four
// characters starts the extension of the files that go, and the root is the
// text before the last separator ("a.b\c": a dot before a separator starts
// no extension). Without such a dot the whole text is the root.
DeleteTarget TargetOf(const PathCut& cut, std::string_view lastElement) {
    const NameParts parts = SplitAtLastDot(lastElement);
    if (!parts.dotted || parts.extension.size() > 3) return DeleteTarget{cut, NameMatcher()};
    return DeleteTarget{cut.DirectoryCut(), ExtensionMatcher(std::string(parts.extension))};
}

// The searches named root + "\*.*": an empty root is the root of the current
// drive, "C:" the root of C:.
bool IsDriveOrVolumeRoot(const PathCut& root) {
    // Only separators: the root of the current drive.
    if (root.elements.empty() && root.drive == 0) return true;
    const std::string text(root.text);
    auto& os = platform::Os();
    return os.isVolumeRoot(text.c_str()) || os.isVolumeRoot((text + "\\").c_str());
}

bool IsReadOnlyFile(const platform::EntryStatus& status) {
    return (status.flags & platform::LISTED_LINK) == 0 && (status.attributes & platform::ATTRIBUTE_READONLY) != 0;
}

// The content of a root that stays, opened following links as the caller
// named it: 0 when all that goes is gone (or nothing is there), else 1.
int DeleteInsideKept(const engine::DoorText& door, const engine::DeleteOptions& options) {
    engine::KeptRoot root;
    const platform::OsResult opened = root.OpenForDeleting(door.text.c_str());
    if (opened == platform::OS_GONE) return 0;
    if (opened != platform::OS_OK) return 1;
    return engine::DeleteInside(root.Handle(), options).AllGone() ? 0 : 1;
}

// A text whose last element is a name: what the parent's handle finds under
// it, in the file system's own rule of case, is all that is looked at. A
// directory (or a link to one) is the root of the deletion; anything else
// is deleted alone, as the entry itself; nothing of that name deletes
// nothing.
int DeleteNamed(const engine::DoorText& door, const engine::DeleteOptions& options, bool removeRoot) {
    engine::RemovableRoot entry;
    const platform::OsResult code = entry.Open(door);
    if (code == platform::OS_GONE) return 0;
    if (code != platform::OS_OK) return 1;
    const bool directoryLink = entry.Status().kind == platform::LISTED_DIRECTORY_LINK;
    if (!entry.IsDirectory() && !directoryLink) {
        // Read-only files stay, as they do in a tree.
        if (IsReadOnlyFile(entry.Status())) return 1;
        return entry.Remove(false) == platform::OS_OK ? 0 : 1;
    }
    // Without the root going, a link the caller named is followed.
    if (!removeRoot && directoryLink) return DeleteInsideKept(door, options);
    engine::DeleteCounts counts;
    if (removeRoot) {
        counts = engine::DeleteWithRoot(entry, options);
    } else {
        platform::OwnedDirectory directory;
        const platform::OsResult opened = entry.OpenDirectory(directory.Receive());
        if (opened == platform::OS_GONE) return 0;
        if (opened != platform::OS_OK) return 1;
        counts = engine::DeleteInside(directory.Get(), options);
    }
    return counts.AllGone() ? 0 : 1;
}

}  // namespace

int DeleteTree(const char* text, unsigned char removeSubdirectories, unsigned char removeRoot) {
    // The text is cut here, once; the engine takes the root as cut.
    const PathCut cut = CutPath(text);
    if (cut.HasDotElement()) return 1;
    // The last element is a pattern only when it holds a wildcard; a text
    // ending in a separator names its directory.
    const std::string_view lastElement = SplitAtLastSeparator(cut.text).name;
    const bool named = !lastElement.empty() && lastElement.find_first_of("*?") == std::string_view::npos;
    const DeleteTarget target = named ? DeleteTarget{cut, NameMatcher()} : TargetOf(cut, lastElement);
    if (IsDriveOrVolumeRoot(target.root)) return 1;
    const engine::DoorText door = engine::DoorOf(target.root);

    engine::DeleteOptions options;
    options.matches = [&target](const char* name) { return target.matcher.Matches(name); };
    options.removeDirectories = removeSubdirectories != 0 || removeRoot != 0;
    options.forced = false;
    if (named) return DeleteNamed(door, options, removeRoot != 0);

    if (removeRoot == 0) return DeleteInsideKept(door, options);
    bool refused = false;
    const engine::DeleteCounts counts = engine::DeleteWithRoot(door, options, &refused);
    if (refused) return 1;
    return counts.AllGone() ? 0 : 1;
}

}  // namespace quorva
