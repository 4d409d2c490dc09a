#include "files/tree_delete.h"

#include <string>
#include <vector>

#include "files/file_tests.h"
#include "platform/system_calls.h"
#include "trees/directory_tables.h"
#include "trees/directory_tree_removal.h"
#include "trees/recursive_listing.h"
#include "trees/subdirectory_listing.h"

namespace quorva {

namespace {

struct DeleteTarget {
    std::string root;
    std::string extension;  // "" every file
};

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

DeleteTarget TargetOf(const std::string& text) {
    DeleteTarget target{text, ""};
    // The tail is a file pattern only when the text names no directory. A
    // text with wildcards is a pattern: its search may find a directory
    // among the files it names.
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
        target.extension = extension;
        break;
    }
    return target;
}

// The searches name root + "\*.*": an empty root is the root of the current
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
    const DeleteTarget target = TargetOf(text);
    if (IsDriveOrVolumeRoot(target.root)) return 1;
    const char* root = target.root.c_str();
    auto& os = platform::Os();

    int result = 0;
    for (;;) {
        const uint32_t overflowsBefore = TableOverflowCount();
        const int count = ListFilesRecursiveWithExtension(root, target.extension.c_str(), 0);
        int deleted = 0;
        for (int i = 0; i < count; ++i) {
            const std::string path = std::string(fileDirectories[i]) + "\\" + fileNames[i];
            if (os.removeFile(path.c_str()) == 0) ++deleted;
            if (result == 0 && FileExistsLong(path.c_str())) result = 1;
        }
        if (TableOverflowCount() == overflowsBefore) break;
        // Files were left out of the listing. Another round lists them, as
        // long as the last one made room by deleting something.
        if (deleted == 0) {
            result = 1;
            break;
        }
    }

    if (removeSubdirectories != 0) {
        for (;;) {
            const uint32_t overflowsBefore = TableOverflowCount();
            // RemoveDirectoryTree refills the table: the names are copied first.
            const int count = ListSubdirectories(root);
            const bool complete = TableOverflowCount() == overflowsBefore;
            std::vector<std::string> names(subdirectoryNames, subdirectoryNames + count);
            bool allRemoved = true;
            for (const std::string& name : names) {
                const std::string path = target.root + "\\" + name;
                if (RemoveDirectoryTree(path.c_str()) != 0) allRemoved = false;
            }
            if (!allRemoved && result == 0) result = 1;
            if (complete) break;
            // More subdirectories than the table holds: the next listing
            // shows the rest, unless some could not be removed or names did
            // not fit the table at all.
            if (!allRemoved || count < TABLE_CAPACITY) {
                result = 1;
                break;
            }
        }
    }
    if (removeRoot != 0 && RemoveDirectoryTree(root) != 0 && result == 0) result = 1;
    return result;
}

}  // namespace quorva
