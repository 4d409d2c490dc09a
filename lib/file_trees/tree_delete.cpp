#include "quorva/file_trees/tree_delete.h"

#include <string>

#include "quorva/engine/delete_walk.h"
#include "quorva/engine/root_opener.h"
#include "quorva/file_trees/tree_patterns.h"
#include "quorva/files/file_tests.h"
#include "quorva/platform/path_style.h"
#include "quorva/platform/system_calls.h"

namespace quorva {

namespace {

struct DeleteTarget {
    std::string root;
    NameMatcher matcher;
};

using platform::IsSeparator;

DeleteTarget TargetOf(const std::string& text) {
    DeleteTarget target{text, NameMatcher()};
    // The tail is a file pattern only when the text names no directory. A
    // text with wildcards is a pattern: its search may find a directory
    // among the files it names.
    if (!text.empty() && IsSeparator(text.back())) return target;
    if (text.find_first_of("*?") == std::string::npos && DirectoryExists(text.c_str())) return target;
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

}  // namespace

int DeleteTree(const char* text, unsigned char removeSubdirectories, unsigned char removeRoot) {
    if (engine::HasDotElement(text)) return 1;
    const DeleteTarget target = TargetOf(text);
    if (IsDriveOrVolumeRoot(target.root)) return 1;

    engine::DeleteOptions options;
    options.matches = [&target](const char* name) { return target.matcher.Matches(name); };
    options.removeDirectories = removeSubdirectories != 0 || removeRoot != 0;
    options.forced = false;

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
