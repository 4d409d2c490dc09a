#include "quorva/file_trees/tree_delete.h"

#include <string>

#include "quorva/engine/delete_walk.h"
#include "quorva/engine/root_opener.h"
#include "quorva/file_trees/tree_patterns.h"
#include "quorva/platform/path_style.h"
#include "quorva/platform/system_calls.h"

namespace quorva {

namespace {

struct DeleteTarget {
    std::string root;
    NameMatcher matcher;
};

using platform::IsSeparator;

// A text whose last element holds a wildcard: a dot among its last four
// characters starts the extension of the files that go.
DeleteTarget TargetOf(const std::string& text) {
    DeleteTarget target{text, NameMatcher()};
    const size_t last = text.size();
    for (size_t i = last; i > 0 && last - i < 4; --i) {
        const size_t at = i - 1;
        if (text[at] != '.') continue;
        const std::string extension = text.substr(at + 1);
        // "a.b\c": a dot before a separator starts no extension.
        if (extension.find_first_of("\\/") != std::string::npos) break;
        const std::string before = text.substr(0, at);
        const size_t separator = before.find_last_of("\\/");
        target.root = separator == std::string::npos ? std::string() : before.substr(0, separator);
        target.matcher = ExtensionMatcher(extension);
        break;
    }
    return target;
}

// The searches named root + "\*.*": an empty root is the root of the current
// drive, "C:" the root of C:.
bool IsDriveOrVolumeRoot(const std::string& root) {
    if (root.empty()) return true;
    for (const char c : root) {
        if (!IsSeparator(c)) {
            auto& os = platform::Os();
            return os.isVolumeRoot(root.c_str()) || os.isVolumeRoot((root + "\\").c_str());
        }
    }
    return true;  // only separators: the root of the current drive
}

// The last element is a pattern only when it holds a wildcard; a text ending
// in a separator names its directory.
bool NamesOneEntry(const std::string& text) {
    if (text.empty() || IsSeparator(text.back())) return false;
    const size_t separator = text.find_last_of("\\/");
    const size_t last = separator == std::string::npos ? 0 : separator + 1;
    return text.find_first_of("*?", last) == std::string::npos;
}

bool IsReadOnlyFile(const platform::EntryStatus& status) {
    return (status.flags & platform::LISTED_LINK) == 0 && (status.attributes & platform::ATTRIBUTE_READONLY) != 0;
}

// A text whose last element is a name: what the parent's handle finds under
// it, in the file system's own rule of case, is all that is looked at. A
// directory (or a link to one) is the root of the deletion; anything else
// is deleted alone, as the entry itself; nothing of that name deletes
// nothing.
int DeleteNamed(const char* text, const engine::DeleteOptions& options, bool removeRoot) {
    engine::RemovableRoot entry;
    const int code = entry.Open(text);
    if (code == platform::OS_GONE) return 0;
    if (code != platform::OS_OK) return 1;
    const bool directoryLink = entry.Status().kind == platform::LISTED_DIRECTORY_LINK;
    if (!entry.IsDirectory() && !directoryLink) {
        // Read-only files stay, as they do in a tree.
        if (IsReadOnlyFile(entry.Status())) return 1;
        return entry.Remove(false) == platform::OS_OK ? 0 : 1;
    }
    engine::DeleteCounts counts;
    if (removeRoot) {
        counts = engine::DeleteWithRoot(entry, options);
    } else if (directoryLink) {
        // Without the root going, a link the caller named is followed.
        engine::KeptRoot root;
        const int opened = root.OpenForDeleting(text);
        if (opened == platform::OS_GONE) return 0;
        if (opened != platform::OS_OK) return 1;
        counts = engine::DeleteInside(root.Handle(), options);
    } else {
        platform::DirectoryHandle directory = platform::NO_DIRECTORY;
        const int opened = entry.OpenDirectory(&directory);
        if (opened == platform::OS_GONE) return 0;
        if (opened != platform::OS_OK) return 1;
        counts = engine::DeleteInside(directory, options);
        platform::Os().closeDirectory(directory);
    }
    return counts.AllGone() ? 0 : 1;
}

}  // namespace

int DeleteTree(const char* text, unsigned char removeSubdirectories, unsigned char removeRoot) {
    if (engine::HasDotElement(text)) return 1;
    const bool named = NamesOneEntry(text);
    const DeleteTarget target = named ? DeleteTarget{text, NameMatcher()} : TargetOf(text);
    if (IsDriveOrVolumeRoot(target.root)) return 1;

    engine::DeleteOptions options;
    options.matches = [&target](const char* name) { return target.matcher.Matches(name); };
    options.removeDirectories = removeSubdirectories != 0 || removeRoot != 0;
    options.forced = false;
    if (named) return DeleteNamed(text, options, removeRoot != 0);

    engine::DeleteCounts counts;
    if (removeRoot != 0) {
        bool refused = false;
        counts = engine::DeleteWithRoot(target.root.c_str(), options, &refused);
        if (refused) return 1;
    } else {
        engine::KeptRoot root;
        const int opened = root.OpenForDeleting(target.root.c_str());
        if (opened == platform::OS_GONE) return 0;
        if (opened != platform::OS_OK) return 1;
        counts = engine::DeleteInside(root.Handle(), options);
    }
    return counts.AllGone() ? 0 : 1;
}

}  // namespace quorva
