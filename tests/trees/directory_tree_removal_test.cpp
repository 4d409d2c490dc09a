#include "quorva/trees/directory_tree_removal.h"

#include <gtest/gtest.h>

#include <string>

#include "support/directory_link.h"
#include "trees_fixture.h"

namespace quorva {
namespace {

using testing::TreeDir;

TEST(RemoveDirectoryTree, RemovesATreeOfEmptyDirectories) {
    TreeDir dir;
    for (const char* path : {"baum/a/b/c", "baum/a/d", "baum/e"}) dir.Directory(path);
    EXPECT_EQ(RemoveDirectoryTree(dir.Lib("baum").c_str()), 0);
    EXPECT_FALSE(dir.Exists("baum"));
    EXPECT_EQ(RemoveDirectoryTree(dir.Lib("baum").c_str()), 0) << "a missing directory is gone already";
}

TEST(RemoveDirectoryTree, AFileAnywhereKeepsTheTree) {
    TreeDir dir;
    dir.Directory("baum/a/0leer");
    dir.File("baum/a/b/datei");
    dir.Directory("baum/z");
    EXPECT_EQ(RemoveDirectoryTree(dir.Lib("baum").c_str()), 1);
    EXPECT_TRUE(dir.Exists("baum/a/b/datei"));
    EXPECT_FALSE(dir.Exists("baum/a/0leer")) << "what could be removed before is gone";
    EXPECT_TRUE(dir.Exists("baum/z")) << "it gives up at the first directory it cannot remove";
}

// Links are removed as links: the directory they point to, and its empty
// subdirectories, stay.
TEST(RemoveDirectoryTree, RemovesLinksWithoutFollowingThem) {
    TreeDir dir;
    dir.Directory("baum/a");
    dir.Directory("proben");
    dir.Directory("draussen/leer1");
    dir.Directory("draussen/leer2/leer3");
    std::string reason;
    if (!dir.Link("draussen", "baum/a/verweis", &reason)) GTEST_SKIP() << reason;
    ASSERT_TRUE(dir.Link("draussen", "direkt", &reason)) << reason;
    // Where the platform cannot take a link away (wine), the links stay and
    // say so; what they point to stays everywhere.
    const bool removable = testing::PlatformRemovesDirectoryLinks(dir.Lib("proben"));
    EXPECT_EQ(RemoveDirectoryTree(dir.Lib("baum").c_str()), removable ? 0 : 1);
    EXPECT_EQ(dir.Exists("baum"), !removable);
    for (const char* kept : {"draussen/leer1", "draussen/leer2/leer3"}) EXPECT_TRUE(dir.Exists(kept)) << kept;
    if (!testing::PlatformOpensLinksAsThemselves(dir.Lib("proben"))) {
        GTEST_SKIP() << "an open of the link by name opens what it points to here (wine 8 with the host's links): "
                        "a root that is a link cannot be told from its target";
    }
    EXPECT_EQ(RemoveDirectoryTree(dir.Lib("direkt").c_str()), removable ? 0 : 1);
    EXPECT_EQ(dir.Exists("direkt"), !removable);
    for (const char* kept : {"draussen/leer1", "draussen/leer2/leer3"}) EXPECT_TRUE(dir.Exists(kept)) << kept;
}

// A trailing separator names the directory itself; a "." or ".." element
// makes the whole text refused, with nothing removed.
TEST(RemoveDirectoryTree, TextsAreTakenAsTheyStand) {
    TreeDir dir;
    const struct {
        const char* text;  // below the folder, in the library's notation
        int result;
        bool gone;
    } cases[] = {
        {"e\\", 0, true},    {"e/", 0, true},        {"e\\leer\\..", 1, false},
        {"e\\.", 1, false},  {"e\\..\\e", 1, false}, {"datei", 0, false},  // no directory there: nothing to do
        {"fehlt", 0, false},
    };
    for (const auto& c : cases) {
        dir.Directory("e/leer");
        dir.File("datei");
        const std::string text = dir.Lib() + "\\" + c.text;
        EXPECT_EQ(RemoveDirectoryTree(text.c_str()), c.result) << c.text;
        EXPECT_EQ(dir.Exists("e"), !c.gone) << c.text;
        EXPECT_EQ(dir.Exists("e/leer"), !c.gone) << c.text;
        EXPECT_TRUE(dir.Exists("datei")) << c.text;
    }
    EXPECT_EQ(RemoveDirectoryTree(""), 1) << "an empty text is refused";
}

TEST(RemoveDirectoryTree, MoreSubdirectoriesThanTheTableHolds) {
    TreeDir dir;
    for (int i = 0; i < 2005; ++i) dir.Directory("baum/d" + std::to_string(i));
    EXPECT_EQ(RemoveDirectoryTree(dir.Lib("baum").c_str()), 0);
    EXPECT_FALSE(dir.Exists("baum"));
}

}  // namespace
}  // namespace quorva
