/*
 * Builds the trees that tests scan, and moves the working directory for a scope where whole paths
 * run out. A Tree makes its entries first and sets attributes last. MakeDeepChain makes levels by
 * whole path and, with stepInto, goes on by relative steps inside an InDirectory, which puts the
 * old directory back on leaving. RemoveDeepChain undoes this and needs the same base, name and
 * stepInto.
 */
#include "support/tree_fixture.h"

#include <cstring>

#include "quorva/paths/working_directory.h"
#include "quorva/platform/system_calls.h"

namespace quorva::testing {

Tree::Tree(const std::vector<TreeItem>& items) {
    for (const TreeItem& item : items) {
        if (!item.path.empty() && item.path.back() == '/') {
            AddDirectory(item.path.substr(0, item.path.size() - 1));
        } else {
            AddFile(item.path, item.size);
        }
    }
    // Attributes after everything exists: a read-only or hidden directory
    // must not stop its own content from being made.
    for (const TreeItem& item : items) {
        if (item.attributes == 0) continue;
        std::string relative = item.path;
        if (relative.back() == '/') relative.pop_back();
        const std::string full = *this / relative;
        // The new bits are added to the current ones so that those are kept. NORMAL goes, as
        // Windows takes it only alone.
        const uint32_t current = platform::Os().getAttributes(full.c_str());
        (void)platform::Os().setAttributes(full.c_str(), (current & ~platform::ATTRIBUTE_NORMAL) | item.attributes);
    }
}

std::vector<char> Tree::Buffer(const std::string& relative) const {
    return Writable(relative.empty() ? Path() : *this / relative);
}

bool Tree::Keeps(const std::string& relative, uint32_t attribute) const {
    const uint32_t attributes = platform::Os().getAttributes((*this / relative).c_str());
    // The failure value is ruled out first, or its bits would be read as attributes.
    return attributes != platform::INVALID_ATTRIBUTES && (attributes & attribute) != 0;
}

std::vector<char> Writable(const std::string& text) {
    std::vector<char> buffer(text.begin(), text.end());
    // Two zero bytes follow the text: "C:" gives 4 bytes, an empty text 2.
    buffer.resize(text.size() + 2, '\0');
    return buffer;
}

InDirectory::InDirectory(const std::string& dir) {
    char saved[WORKING_DIRECTORY_SIZE];
    GetWorkingDirectory(saved);
    saved_ = saved;
    // With no directory saved the change is not tried, as the destructor could not undo it.
    ok_ = !saved_.empty() && platform::Os().changeDirectory(dir.c_str()) == 0;
}

InDirectory::~InDirectory() {
    if (!saved_.empty()) ChangeDriveAndDirectory(saved_.c_str());
}

namespace {

std::string Chain(const std::string& base, const std::string& name, int levels) {
    std::string path = base;
    for (int level = 0; level < levels; ++level) path += "\\" + name;
    return path;
}

bool WriteFile(const char* path, uint64_t size) {
    auto& os = platform::Os();
    std::FILE* file = os.openStream(path, "wb");
    if (file == nullptr) return false;
    const std::vector<char> bytes(static_cast<size_t>(size), 'd');
    const bool written = bytes.empty() || os.writeStream(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The close stands first so that it also runs after a short write; its own failure counts too,
    // since buffered bytes may go out only then.
    return os.closeStream(file) == 0 && written;
}

}  // namespace

int MakeDeepChain(const std::string& base, const std::string& name, int levels, uint64_t fileSize, bool stepInto) {
    auto& os = platform::Os();
    int made = 0;
    while (made < levels && os.makeDirectory(Chain(base, name, made + 1).c_str()) == 0) ++made;
    if (made < levels && stepInto) {
        InDirectory deepest(Chain(base, name, made));
        if (!deepest.Ok()) return -1;
        const std::string step = ".\\" + name;
        while (made < levels && os.makeDirectory(step.c_str()) == 0) {
            ++made;
            if (os.changeDirectory(step.c_str()) != 0) return -1;
        }
        if (WriteFile("deep.bin", fileSize)) return made;
        return -1;
    }
    // A file's path is longer than its directory's: where the platform
    // reached its limit with the directory, the file goes one level up.
    for (;;) {
        if (WriteFile((Chain(base, name, made) + "\\deep.bin").c_str(), fileSize)) return made;
        if (made == 0) return -1;
        (void)os.deleteDirectory(Chain(base, name, made).c_str());
        // Giving up the refused level keeps the file in the deepest directory and the result equal
        // to the levels left: 40 made and one dropped gives 39.
        --made;
    }
}

void RemoveDeepChain(const std::string& base, const std::string& name, int levels, bool stepInto) {
    auto& os = platform::Os();
    if (!stepInto) {
        (void)os.removeFile((Chain(base, name, levels) + "\\deep.bin").c_str());
        // Deepest first, as only an empty directory can go. levels must be what MakeDeepChain
        // returned: the file is looked for at that depth only.
        for (int level = levels; level > 0; --level) (void)os.deleteDirectory(Chain(base, name, level).c_str());
        return;
    }
    InDirectory start(base);
    if (!start.Ok()) return;
    const std::string step = ".\\" + name;
    int depth = 0;
    while (depth < levels && os.changeDirectory(step.c_str()) == 0) ++depth;
    (void)os.removeFile("deep.bin");
    // Each level is left before it is deleted from its parent; depth counts the levels entered, so
    // the walk ends back in base.
    for (; depth > 0; --depth) {
        (void)os.changeDirectory(".\\..");
        (void)os.deleteDirectory(step.c_str());
    }
}

}  // namespace quorva::testing
