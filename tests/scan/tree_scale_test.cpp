// The deleting tree operations on a directory of 100,000 entries and on a
// chain of 3,000 levels: they finish, leave nothing, and hold a bounded
// number of directories open however wide or deep the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "quorva/platform/system_calls.h"
#include "quorva/scan/dir_scanner.h"
#include "quorva/scan/remove_empty_tree.h"
#include "support/tree_fixture.h"
#include "support/scoped_system_calls.h"
#include "support/under_wine.h"

namespace quorva {
namespace {

using testing::TempDir;
using testing::UnderWine;
using testing::Writable;

constexpr int WIDE_ENTRIES = 100000;
constexpr int DEEP_LEVELS = 3000;
// The engine's chain keeps 64 levels open; the root, its parent and a
// reopen on the way add a few.
constexpr int OPEN_BOUND = 72;

// Counts the directories open at once through the table.
struct OpenDirectories {
    static int open;
    static int most;
    static platform::SystemCalls real;
    static void Opened(const platform::OsResult& code) {
        if (code.Ok()) most = std::max(most, ++open);
    }
    static platform::OsResult OpenDirectory(const char* path, platform::DirectoryHandle* opened) {
        const platform::OsResult code = real.openDirectory(path, opened);
        Opened(code);
        return code;
    }
    static platform::OsResult OpenChild(platform::DirectoryHandle parent, platform::NameToken name,
                                        platform::DirectoryHandle* opened) {
        const platform::OsResult code = real.openChildDirectory(parent, name, opened);
        Opened(code);
        return code;
    }
    static platform::OsResult OpenParent(const char* path, platform::DirectoryHandle* parent,
                                         platform::NameTokenBuffer* last) {
        const platform::OsResult code = real.openParentOf(path, parent, last);
        Opened(*parent != platform::NO_DIRECTORY ? platform::OsCode::OK : platform::OsCode::FAILED);
        return code;
    }
    static platform::OsResult OpenParentDirectory(platform::DirectoryHandle child, uint64_t device, uint64_t identity,
                                                  platform::DirectoryHandle* opened) {
        const platform::OsResult code = real.openParentDirectory(child, device, identity, opened);
        Opened(code);
        return code;
    }
    static void Close(platform::DirectoryHandle directory) {
        --open;
        real.closeDirectory(directory);
    }
    explicit OpenDirectories(testing::ScopedSystemCalls& os) {
        real = platform::Os();
        open = most = 0;
        os->openDirectory = OpenDirectory;
        os->openChildDirectory = OpenChild;
        os->openParentOf = OpenParent;
        os->openParentDirectory = OpenParentDirectory;
        os->closeDirectory = Close;
    }
};
int OpenDirectories::open = 0;
int OpenDirectories::most = 0;
platform::SystemCalls OpenDirectories::real;

// The token points into a buffer that the next call on the same thread overwrites, so it must be
// used up before Token is called again. Only ASCII names work: each character fills the first byte
// of its unit and the rest stay 0. With two-byte units "d" becomes the bytes 64 00 in hex, with
// one-byte units just 64.
platform::NameToken Token(const char* name) {
    static_assert(platform::NAME_TOKEN_UNIT == 1 || platform::NAME_TOKEN_UNIT == 2, "token units");
    static thread_local std::vector<unsigned char> units;
    units.assign(std::strlen(name) * platform::NAME_TOKEN_UNIT, 0);
    for (size_t i = 0; name[i] != '\0'; ++i) units[i * platform::NAME_TOKEN_UNIT] = static_cast<unsigned char>(name[i]);
    return platform::NameToken{units.data(), static_cast<uint16_t>(units.size())};
}

// Builds the tree by handles, so that no path length limits it: entries
// named e0.. in dir (files, or empty directories), or a chain of directories
// called d with deep.bin at its end (the fixture's deep chain).
bool Build(const std::string& dir, bool wide, bool files) {
    auto& os = platform::Os();
    platform::DirectoryHandle at = platform::NO_DIRECTORY;
    if (os.openDirectory(dir.c_str(), &at) != platform::OS_OK) return false;
    bool made = true;
    for (int i = 0; made && i < (wide ? WIDE_ENTRIES : DEEP_LEVELS); ++i) {
        if (wide) {
            const std::string name = "e" + std::to_string(i);
            platform::FileHandle file = platform::NO_FILE;
            // The close runs only if the create succeeded, so a handle that was never opened is
            // not closed.
            made = files ? os.createFileAt(at, Token(name.c_str()), &file) == platform::OS_OK &&
                               os.closeFile(file) == platform::OS_OK
                         : os.makeDirectoryAt(at, Token(name.c_str())) == platform::OS_OK;
        } else {
            platform::DirectoryHandle below = platform::NO_DIRECTORY;
            made = os.makeDirectoryAt(at, Token("d")) == platform::OS_OK &&
                   os.openChildDirectory(at, Token("d"), &below) == platform::OS_OK;
            os.closeDirectory(at);
            // The handle moves one level down and the one above is already closed, so building
            // holds at most two directories open. If a step failed, below is NO_DIRECTORY, made is
            // false and the loop ends; the check after the loop then skips the close.
            at = below;
        }
    }
    if (made && !wide && files) {
        platform::FileHandle file = platform::NO_FILE;
        made =
            os.createFileAt(at, Token("deep.bin"), &file) == platform::OS_OK && os.closeFile(file) == platform::OS_OK;
    }
    if (at != platform::NO_DIRECTORY) os.closeDirectory(at);
    return made;
}

struct ScaleCase {
    const char* what;
    bool wide;
    bool files;
    std::function<bool(const std::string&)> run;  // true when it did all it should
};

// The count of deleted files must match exactly, so a run that stops halfway fails even if it
// reports no error otherwise.
bool ClearKeepingRoot(const std::string& t, int files) {
    DirScanner scanner;
    std::vector<char> dir = Writable(t);
    return scanner.ClearTree(dir.data()) == files;
}

bool ClearWithRoot(const std::string& t, int files) {
    DirScanner scanner;
    std::vector<char> dir = Writable(t);
    return scanner.ClearTree(dir.data(), true) == files;
}

// The wide cases expect 100,000 files. The deep ones expect 1, because deep.bin is the only file
// in the chain and the 3,000 directories do not count. RemoveEmptyTree gets trees without files:
// empty directories side by side, or the bare chain.
const ScaleCase SCALE_CASES[] = {
    {"ClearTreeWide", true, true, [](const std::string& t) { return ClearKeepingRoot(t, WIDE_ENTRIES); }},
    {"ClearTreeWithRootWide", true, true, [](const std::string& t) { return ClearWithRoot(t, WIDE_ENTRIES); }},
    {"RemoveEmptyTreeWide", true, false, [](const std::string& t) { return RemoveEmptyTree(t.c_str()); }},
    {"ClearTreeDeep", false, true, [](const std::string& t) { return ClearKeepingRoot(t, 1); }},
    {"ClearTreeWithRootDeep", false, true, [](const std::string& t) { return ClearWithRoot(t, 1); }},
    {"RemoveEmptyTreeDeep", false, false, [](const std::string& t) { return RemoveEmptyTree(t.c_str()); }},
};

// One test per case, so that each large tree has a test's time of its own.
class TreeScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TreeScale, FinishesEmptyWithBoundedOpenDirectories) {
    if (UnderWine()) GTEST_SKIP() << "100,000 entries and 3,000 levels take too long under wine";
    const ScaleCase& c = GetParam();
    TempDir base;
    base.AddDirectory("t");
    const std::string t = base / "t";
    if (!Build(t, c.wide, c.files)) {
        // Every level adds the two characters "/d", so the lowest directory lies 6,000 characters
        // below t. The chain is therefore taken down by its own helper, even when only part of it
        // was built.
        if (!c.wide) testing::RemoveDeepChain(t, "d", DEEP_LEVELS, true);
        FAIL() << c.what << ": the tree could not be made";
    }
    // Declared outside the block, so that the result is checked after the replaced table's scope
    // has ended.
    bool done = false;
    {
        // The scope must exist before the counter, which writes its wrappers through it. Building
        // the tree came earlier, so its opens are not in the counts.
        testing::ScopedSystemCalls os;
        OpenDirectories counter(os);
        done = c.run(t);
        EXPECT_LE(OpenDirectories::most, OPEN_BOUND) << c.what;
        // Zero means that each counted open was matched by a close, on the way back up as well.
        EXPECT_EQ(OpenDirectories::open, 0) << c.what;
    }
    EXPECT_TRUE(done) << c.what;
    DirScanner rest;
    std::vector<char> dir = Writable(t);
    // Looks at the directory afresh instead of relying on the operation's own result: nothing may
    // be listed below t.
    EXPECT_EQ(rest.ListTree(dir.data()), 0) << c.what;
    // The checks above do not end the test when they fail, so this still runs and clears a chain
    // that the operation left behind.
    if (!c.wide) testing::RemoveDeepChain(t, "d", DEEP_LEVELS, true);
}

INSTANTIATE_TEST_SUITE_P(DeletingOperations, TreeScale, ::testing::ValuesIn(SCALE_CASES),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) { return info.param.what; });

}  // namespace
}  // namespace quorva
