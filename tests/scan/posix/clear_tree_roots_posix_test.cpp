// Roots that a tree clearing must refuse however the text names them, on a
// platform where drive letters are directories and file systems are mounted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "quorva/platform/system_calls.h"
#include "quorva/scan/dir_scanner.h"
#include "support/tree_fixture.h"
#include "support/scoped_system_calls.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;
using testing::Tree;
using testing::Writable;

// Removal calls that only count, so that a guard that failed on a real
// root would still remove nothing.
int removalCalls = 0;
platform::OsResult CountFile(const char*) { return ++removalCalls, platform::OsCode::FAILED; }
platform::OsResult CountDirectory(const char*) { return ++removalCalls, platform::OsCode::FAILED; }
platform::OsResult CountAttributes(const char*, uint32_t) { return ++removalCalls, platform::OsCode::REFUSED; }

class ScopedDrive {
public:
    ScopedDrive(const char* variable, const std::string& directory) : variable_(variable) {
        setenv(variable, directory.c_str(), 1);
    }
    ~ScopedDrive() { unsetenv(variable_); }

private:
    const char* variable_;
};

TEST(ClearTreeRoots, FileSystemRootsAreRefused) {
    Tree tree({});
    fs::create_directory_symlink("/", tree.Path() + "/rootlink");
    testing::ScopedSystemCalls os;
    removalCalls = 0;
    os->removeFile = CountFile;
    os->deleteDirectory = CountDirectory;
    os->setAttributes = CountAttributes;
    struct Case {
        std::string text;
        int result;
    };
    const std::vector<Case> cases = {
        {"/", 0}, {"/usr/..", 0}, {"C:", 0}, {"C:\\", 0}, {"/proc", 1}, {tree.Path() + "/rootlink", 1},
    };
    for (const Case& c : cases) {
        DirScanner scanner;
        std::vector<char> dir = Writable(c.text);
        EXPECT_EQ(scanner.ClearTree(dir.data(), true), c.result) << c.text;
    }
    EXPECT_EQ(removalCalls, 0);
}

TEST(ClearTreeRoots, DirectoryOfADriveLetterIsRefused) {
    Tree tree({{"daten/a.txt", 1}, {"daten/x/b.txt", 2}, {"daten/y/"}});
    ScopedDrive drive("QUORVA_DRIVE_Q", tree.Path() + "/daten");
    struct Case {
        std::string text;
        int result;
    };
    const std::vector<Case> cases = {
        {tree.Path() + "/daten", 1}, {tree.Path() + "/daten/y/..", 0}, {"Q:", 0}, {"Q:\\", 0}, {"Q:x", 1},
    };
    for (const Case& c : cases) {
        DirScanner scanner;
        std::vector<char> dir = Writable(c.text);
        EXPECT_EQ(scanner.ClearTree(dir.data(), true), c.result) << c.text;
        EXPECT_TRUE(fs::exists(tree.Path() + "/daten/x/b.txt")) << c.text;
        EXPECT_TRUE(fs::exists(tree.Path() + "/daten/y")) << c.text;
    }
    // Below the root, clearing goes on as ever.
    DirScanner scanner;
    std::vector<char> below = Writable("Q:\\x");
    EXPECT_EQ(scanner.ClearTree(below.data(), true), 1);
    EXPECT_FALSE(fs::exists(tree.Path() + "/daten/x"));
}

}  // namespace
}  // namespace quorva
