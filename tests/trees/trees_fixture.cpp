/*
 * Builds small directory trees on disk and hands out their paths with backslashes. File makes the
 * parents through Directory, then writes the bytes itself or leaves a big file to AddFile.
 * Directory, Exists and SetReadOnly go through platform::Os() with a path from Lib, so calls a
 * test has replaced in that table act here too.
 */
#include "trees_fixture.h"

#include "quorva/platform/system_calls.h"
#include "support/directory_link.h"
#include "quorva/trees/directory_tables.h"

namespace quorva::testing {

std::string Backslashes(const std::string& text) {
    std::string result = text;
    for (char& c : result) {
        if (c == '/') c = '\\';
    }
    return result;
}

std::string TreeDir::Lib(const std::string& relative) const {
    return Backslashes(relative.empty() ? Path() : *this / relative);
}

void TreeDir::File(const std::string& relative, uint64_t size) const {
    const size_t slash = relative.find_last_of('/');
    if (slash != std::string::npos) Directory(relative.substr(0, slash));
    // Exactly 4 MiB is still written out in full; one byte more takes the sparse way, which spares
    // building a string of that size in memory.
    if (size > (uint64_t{4} << 20)) {
        AddFile(relative, size);  // sparse
        return;
    }
    auto& os = platform::Os();
    std::FILE* file = os.openStream(Lib(relative).c_str(), "wb");
    if (file == nullptr) return;
    const std::string bytes(static_cast<size_t>(size), 'x');
    if (size > 0) os.writeStream(bytes.data(), 1, bytes.size(), file);
    os.closeStream(file);
}

void TreeDir::Directory(const std::string& relative) const {
    std::string made;
    size_t at = 0;
    for (;;) {
        const size_t slash = relative.find('/', at);
        // For "a/b/c" this makes "a", "a/b" and "a/b/c" in turn. Results are ignored because a
        // parent may already exist. At the last part slash is npos, and substr then takes the
        // whole text.
        made = relative.substr(0, slash);
        (void)platform::Os().makeDirectory(Lib(made).c_str());
        if (slash == std::string::npos) return;
        at = slash + 1;
    }
}

bool TreeDir::Exists(const std::string& relative) const {
    return platform::Os().getAttributes(Lib(relative).c_str()) != platform::INVALID_ATTRIBUTES;
}

void TreeDir::SetReadOnly(const std::string& relative, bool readOnly) const {
    (void)platform::Os().setAttributes(Lib(relative).c_str(), readOnly ? platform::ATTRIBUTE_READONLY : 0);
}

bool TreeDir::Link(const std::string& target, const std::string& relative, std::string* reason) const {
    return MakeDirectoryLink(Path(), target, relative, reason);
}

std::vector<std::string> ListedNames(int from, int count) {
    std::vector<std::string> names;
    for (int i = from; i < from + count; ++i) names.emplace_back(fileNames[i]);
    return names;
}

}  // namespace quorva::testing
