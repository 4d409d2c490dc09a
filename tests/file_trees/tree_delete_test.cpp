#include "quorva/file_trees/tree_delete.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/directory_link.h"
#include "support/files_fixture.h"
#include "support/scoped_system_calls.h"
#include "quorva/trees/directory_tables.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;
using testing::PathExists;

class DeleteTreeTest : public testing::FilesTest {
protected:
    void Make(const std::vector<std::string>& items) {
        for (const std::string& item : items) {
            if (item.back() == '/') temp_.AddDirectory(item.substr(0, item.size() - 1));
            else temp_.AddFile(item, 3);
        }
    }
    bool Has(const std::string& relative) const { return PathExists(temp_ / relative); }
    bool Link(const std::string& target, const std::string& link) {
        std::string reason;
        return testing::MakeDirectoryLink(temp_.Path(), target, link, &reason);
    }
};

TEST_F(DeleteTreeTest, WholeDirectoryWithBothFlags) {
    Make({"alt/a", "alt/b.tmp", "alt/sub/c", "alt/sub/tief/d", "alt/leer/", "bleibt"});
    EXPECT_EQ(DeleteTree(Path("alt").c_str(), 1, 1), 0);
    EXPECT_FALSE(Has("alt"));
    EXPECT_TRUE(Has("bleibt"));
}

TEST_F(DeleteTreeTest, PatternWithoutFlagsDeletesMatchingFilesOnly) {
    // A directory whose name matches the pattern does not make the text a
    // directory.
    Make({"alt/a.tmp", "alt/a.txt", "alt/sub/b.tmp", "alt/sub/tief/c.TMP", "alt/leer/", "alt/0dir.tmp/e.tmp", "d.tmp"});
    EXPECT_EQ(DeleteTree(Path("alt\\*.tmp").c_str(), 0, 0), 0);
    for (const char* gone : {"alt/a.tmp", "alt/sub/b.tmp", "alt/sub/tief/c.TMP", "alt/0dir.tmp/e.tmp"}) {
        EXPECT_FALSE(Has(gone)) << gone;
    }
    for (const char* kept : {"alt/a.txt", "alt/sub/tief", "alt/leer", "alt/0dir.tmp", "d.tmp"}) {
        EXPECT_TRUE(Has(kept)) << kept;
    }
}

// An extension of one or two letters names just those files, not every file.
TEST_F(DeleteTreeTest, ShortExtensionDeletesOnlyItsFiles) {
    Make({"src/a.c", "src/a.h", "src/sub/b.c", "src/sub/b.cpp"});
    EXPECT_EQ(DeleteTree(Path("src\\*.c").c_str(), 0, 0), 0);
    EXPECT_FALSE(Has("src/a.c"));
    EXPECT_FALSE(Has("src/sub/b.c"));
    EXPECT_TRUE(Has("src/a.h"));
    EXPECT_TRUE(Has("src/sub/b.cpp"));
}

TEST_F(DeleteTreeTest, AReadOnlyFileStaysWithTheDirectoriesAboveIt) {
    Make({"alt/a", "alt/sub/fest", "alt/sub/b", "alt/other/c"});
    testing::SetReadOnlyBit(temp_ / "alt/sub/fest", true);
    EXPECT_EQ(DeleteTree(Path("alt").c_str(), 1, 1), 1);
    EXPECT_TRUE(Has("alt/sub/fest"));
    for (const char* gone : {"alt/a", "alt/sub/b", "alt/other"}) EXPECT_FALSE(Has(gone)) << gone;
    testing::SetReadOnlyBit(temp_ / "alt/sub/fest", false);
}

// A text naming an existing directory is that directory, dot or not; the
// files with that "extension" around it stay.
TEST_F(DeleteTreeTest, ADottedDirectoryIsDeletedAsADirectory) {
    const struct {
        const char* directory;
        const char* sibling;
    } cases[] = {
        {"Projekte/v1.0", "Projekte/x.0"},
        {"backup/alt.bak", "backup/y.bak"},
        {"repo/.git", "repo/z.git"},
    };
    for (const auto& c : cases) {
        const std::string directory = c.directory;
        Make({directory + "/a", directory + "/sub/b.bak", c.sibling,
              directory.substr(0, directory.find('/')) + "/anders/w.0"});
        std::string lib = Path(directory);
        lib[lib.find_last_of('/')] = '\\';
        EXPECT_EQ(DeleteTree(lib.c_str(), 1, 1), 0) << directory;
        EXPECT_FALSE(Has(directory)) << directory;
        EXPECT_TRUE(Has(c.sibling)) << directory;
    }
    EXPECT_TRUE(Has("Projekte/anders/w.0"));
}

// A link inside the tree to a directory outside it: nothing behind the link
// is deleted, the link itself goes with the tree.
TEST_F(DeleteTreeTest, NeverDeletesThroughADirectoryLink) {
    Make({"baum/a.txt", "baum/sub/b.txt", "draussen/x.txt", "draussen/tief/y.txt", "draussen/leer/"});
    if (!Link("draussen", "baum/verweis") || !Link("draussen", "baum/sub/verweis2")) {
        GTEST_SKIP() << "no directory links here";
    }
    EXPECT_EQ(DeleteTree(Path("baum\\*.txt").c_str(), 0, 0), 0);
    EXPECT_FALSE(Has("baum/a.txt"));
    // Where the platform cannot take a link away (wine), the links stay and
    // the result says so.
    temp_.AddDirectory("proben");
    const bool removable = testing::PlatformRemovesDirectoryLinks(Path("proben"));
    EXPECT_EQ(DeleteTree(Path("baum").c_str(), 1, 1), removable ? 0 : 1);
    EXPECT_EQ(Has("baum"), !removable);
    EXPECT_FALSE(Has("baum/sub/b.txt"));
    for (const char* kept : {"draussen/x.txt", "draussen/tief/y.txt", "draussen/leer"}) {
        EXPECT_TRUE(Has(kept)) << kept;
    }
}

TEST_F(DeleteTreeTest, MoreFilesThanTheTableAreListedAgain) {
    temp_.AddDirectory("viel/sub");
    for (int i = 0; i < TABLE_CAPACITY + 50; ++i) {
        temp_.AddFile((i % 2 == 0 ? "viel/f" : "viel/sub/f") + std::to_string(i), 0);
    }
    EXPECT_EQ(DeleteTree(Path("viel").c_str(), 1, 1), 0);
    EXPECT_FALSE(Has("viel"));
}

// "*." names the files without a dot; a trailing separator names the
// directory itself; a "." or ".." element is refused before anything goes.
TEST_F(DeleteTreeTest, NamesWithoutADotTrailingSeparatorsAndDotElements) {
    Make({"alt/ohne", "alt/mit.txt", "alt/sub/auch_ohne", "alt/sub/b.tmp", "nachbar/n"});
    EXPECT_EQ(DeleteTree(Path("alt\\*.").c_str(), 0, 0), 0);
    EXPECT_FALSE(Has("alt/ohne"));
    EXPECT_FALSE(Has("alt/sub/auch_ohne"));
    EXPECT_TRUE(Has("alt/mit.txt"));
    for (const std::string& dotted : {Path("alt\\..\\nachbar"), Path("alt\\sub\\..\\*.tmp"), Path("alt\\.")}) {
        EXPECT_EQ(DeleteTree(dotted.c_str(), 1, 1), 1) << dotted;
    }
    EXPECT_TRUE(Has("alt/sub/b.tmp"));
    EXPECT_TRUE(Has("nachbar/n"));
    EXPECT_EQ(DeleteTree((Path("alt") + "\\").c_str(), 1, 1), 0);
    EXPECT_FALSE(Has("alt"));
    EXPECT_TRUE(Has("nachbar/n"));
}

// A subdirectory without matching files is no failure.
TEST_F(DeleteTreeTest, ASubdirectoryWithoutMatchesKeepsTheResultZero) {
    Make({"alt/a.tmp", "alt/sub/b.txt", "alt/leer/"});
    EXPECT_EQ(DeleteTree(Path("alt\\*.tmp").c_str(), 0, 0), 0);
    EXPECT_FALSE(Has("alt/a.tmp"));
    EXPECT_TRUE(Has("alt/sub/b.txt"));
}

// Drive and file-system roots, and the empty root (the root of the current
// drive), are refused before anything is listed. The platform's removal is
// stood in for, so that a fault here could not reach the machine's root.
TEST_F(DeleteTreeTest, NeverWorksOnADriveRoot) {
    static std::vector<std::string> removed;
    removed.clear();
    testing::ScopedSystemCalls calls;
    calls->removeFile = [](const char* path) -> platform::OsResult {
        removed.emplace_back(path);
        return platform::OsCode::FAILED;
    };
    calls->deleteDirectory = [](const char* path) -> platform::OsResult {
        removed.emplace_back(path);
        return platform::OsCode::FAILED;
    };
    for (const char* text : {"C:\\*.tmp", "\\*.tmp", "*.tmp", "C:", "C:\\", "\\", "", "C:\\.", "/"}) {
        EXPECT_EQ(DeleteTree(text, 1, 1), 1) << text;
    }
    EXPECT_TRUE(removed.empty()) << removed.front();
}

#ifndef _WIN32
// On POSIX a drive letter maps to a directory: that directory is a drive root.
TEST_F(DeleteTreeTest, NeverWorksOnTheDirectoryOfAMappedDrive) {
    Make({"laufwerk/a.tmp", "laufwerk/sub/b.tmp"});
    setenv("QUORVA_DRIVE_Q", (temp_ / "laufwerk").c_str(), 1);
    const std::string spelled = Path("laufwerk");
    for (const std::string& text : {std::string("Q:\\*.tmp"), std::string("Q:"), spelled, spelled + "\\*.tmp"}) {
        EXPECT_EQ(DeleteTree(text.c_str(), 1, 1), 1) << text;
    }
    unsetenv("QUORVA_DRIVE_Q");
    EXPECT_TRUE(Has("laufwerk/a.tmp"));
    EXPECT_TRUE(Has("laufwerk/sub/b.tmp"));
}
#endif

// Files appear and vanish while the tree is deleted: no crash, and nothing
// outside the tree is touched.
TEST_F(DeleteTreeTest, ATreeChangingMeanwhile) {
    Make({"baum/a", "baum/sub/b", "nachbar/c", "nachbar/baum2/d"});
    std::atomic<bool> stop{false};
    const std::string tree = temp_ / "baum/sub";
    std::thread churn([&] {
        for (int i = 0; !stop; i = (i + 1) % 50) {
            std::error_code error;
            const fs::path file = testing::StandardPath(tree + "/w" + std::to_string(i));
            // The directory may go at any moment: a write that fails is part
            // of the game.
            if (fs::exists(file, error)) fs::remove(file, error);
            else std::ofstream(file) << 'x';
        }
    });
    for (int round = 0; round < 20; ++round) (void)DeleteTree(Path("baum").c_str(), 1, 0);
    stop = true;
    churn.join();
    EXPECT_TRUE(Has("nachbar/c"));
    EXPECT_TRUE(Has("nachbar/baum2/d"));
}

// A last element without a wildcard is a name, never a pattern: nothing of
// that name deletes nothing (the .old files elsewhere stay, and so does the
// folder holding them); a file of that name goes alone, whatever the flags.
TEST_F(DeleteTreeTest, ALastElementWithoutAWildcardIsANameNeverAPattern) {
    Make({"p/archiv/bericht.old", "p/src/prev.old", "p/a.txt", "q/archiv/bericht.old"});
    EXPECT_EQ(DeleteTree(Path("p\\backup.old").c_str(), 1, 1), 0);
    EXPECT_EQ(DeleteTree(Path("q\\backup.old").c_str(), 1, 1), 0);
    for (const char* kept : {"p/archiv/bericht.old", "p/src/prev.old", "p/a.txt", "q/archiv/bericht.old"}) {
        EXPECT_TRUE(Has(kept)) << kept;
    }

    Make({"p/x.old", "p/x.old.d/y.old"});
    EXPECT_EQ(DeleteTree(Path("p\\x.old").c_str(), 1, 1), 0);
    EXPECT_FALSE(Has("p/x.old"));
    for (const char* kept : {"p/archiv/bericht.old", "p/src/prev.old", "p/x.old.d/y.old"}) {
        EXPECT_TRUE(Has(kept)) << kept;
    }

    // A wildcard keeps the pattern's reading.
    EXPECT_EQ(DeleteTree(Path("p\\*.old").c_str(), 1, 0), 0);
    for (const char* gone : {"p/archiv", "p/src", "p/x.old.d"}) EXPECT_FALSE(Has(gone)) << gone;
    EXPECT_TRUE(Has("p/a.txt"));
}

TEST_F(DeleteTreeTest, AReadOnlyFileNamedAloneStays) {
    Make({"r/fest.old"});
    testing::SetReadOnlyBit(Path("r/fest.old"), true);
    EXPECT_EQ(DeleteTree(Path("r\\fest.old").c_str(), 0, 0), 1);
    EXPECT_TRUE(Has("r/fest.old"));
    testing::SetReadOnlyBit(Path("r/fest.old"), false);
}

}  // namespace
}  // namespace quorva
