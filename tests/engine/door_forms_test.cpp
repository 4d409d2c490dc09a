// The caller's text is cut into drive, root and elements once, at the door:
// a drive-relative form ("Q:..", "Q:.\..") has its dot elements seen as
// elements, and every deleting call refuses it as it refuses "Q:\sub\..",
// touching nothing on the drive or beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/engine_fixture.h"
#include "quorva/engine/root_opener.h"
#include "quorva/file_trees/tree_delete.h"
#include "quorva/scan/dir_scanner.h"
#include "support/drive_mapping.h"
#include "quorva/scan/remove_empty_tree.h"
#include "quorva/trees/directory_purge.h"
#include "quorva/trees/directory_tree_removal.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;

// The drive letter comes back as a capital, or 0 when the text names none. Rooted tells "Q:\" from
// "Q:", which both have no elements.
TEST(DoorText, CutsDriveRootAndElementsOnce) {
    struct Case {
        const char* text;
        char drive;
        bool rooted;
        std::vector<std::string> elements;
    };
    // Both slashes separate, and doubled or trailing ones yield no empty element: "a\\b/" gives a
    // and b. Two leading backslashes count as rooted, with server and share as ordinary elements.
    // "..x" and ".y" merely start with dots and stay plain names.
    const std::vector<Case> cases = {
        {"Q:..", 'Q', false, {".."}},
        {"q:..\\x", 'Q', false, {"..", "x"}},
        {"Q:.\\..", 'Q', false, {".", ".."}},
        {"Q:\\sub\\..", 'Q', true, {"sub", ".."}},
        {"Q:", 'Q', false, {}},
        {"Q:\\", 'Q', true, {}},
        {"a\\\\b/", 0, false, {"a", "b"}},
        {"\\\\server\\share\\d", 0, true, {"server", "share", "d"}},
        {"..x\\.y", 0, false, {"..x", ".y"}},
        {"", 0, false, {}},
    };
    for (const Case& c : cases) {
        const engine::DoorText door = engine::CutDoorText(c.text);
        EXPECT_EQ(door.drive, c.drive) << c.text;
        EXPECT_EQ(door.rooted, c.rooted) << c.text;
        EXPECT_EQ(door.elements, c.elements) << c.text;
    }
}

// ClearTree gets a writable buffer, so the text is copied first; the resize puts two zero bytes
// after its end.
int Clear(const std::string& text, bool removeRoot) {
    std::vector<char> dir(text.begin(), text.end());
    dir.resize(text.size() + 2, '\0');
    DirScanner scanner;
    return scanner.ClearTree(dir.data(), removeRoot);
}

TEST(DoorText, DeletingCallsRefuseDotElementsOfADriveRelativeForm) {
    testing::TempDir temp;
    const fs::path base = testing::StandardPath(temp.Path());
    fs::create_directories(base / "Q/sub/leer");
    // Stands beside the folder the drive is mapped to, so a ".." that got past the drive's root
    // would find something here to delete.
    fs::create_directories(base / "victim/leer");
    testing::WriteFile(base / "Q/sub/f.txt", "f");
    testing::WriteFile(base / "victim/v.txt", "v");
    testing::DriveMapping drive(temp / "Q");
    // Without a free mapping there is no drive-relative form to try, so the test is skipped, not
    // failed.
    if (drive.Letter() == 0) GTEST_SKIP() << drive.WhyNot();
    const std::string d(1, drive.Letter());
    // Taken over base, not over Q, so that it covers victim as well as the drive's own content.
    const testing::TreeSnapshot before = testing::Snapshot(base);

    const std::vector<std::string> forms = {
        d + ":..",        d + ":..\\victim", d + ":..\\victim\\",        d + ":.\\..",     d + ":.\\..\\victim",
        d + ":.",         d + ":sub\\..",    d + ":sub\\..\\..\\victim", d + ":\\sub\\..", d + ":\\..\\victim",
        d + ":../victim",
    };
    struct Call {
        const char* name;
        std::function<int(const std::string&)> run;
        // What the call returns when it refuses; the value differs by call, 1 for DeleteTree but 0
        // for ClearTree.
        int refused;
    };
    // The "*.txt" entry appends a pattern, so the dot elements stand before the last element:
    // "Q:..\victim" becomes "Q:..\victim\*.txt", which would match v.txt.
    const std::vector<Call> calls = {
        {"DeleteTree(1,1)", [](const std::string& t) { return DeleteTree(t.c_str(), 1, 1); }, 1},
        {"DeleteTree(1,0)", [](const std::string& t) { return DeleteTree(t.c_str(), 1, 0); }, 1},
        {"DeleteTree(*.txt)", [](const std::string& t) { return DeleteTree((t + "\\*.txt").c_str(), 0, 0); }, 1},
        {"ClearTree", [](const std::string& t) { return Clear(t, false); }, 0},
        {"ClearTree(removeRoot)", [](const std::string& t) { return Clear(t, true); }, 0},
        {"RemoveEmptyTree", [](const std::string& t) { return RemoveEmptyTree(t.c_str()) ? 1 : 0; }, 0},
        {"RemoveDirectoryTree", [](const std::string& t) { return RemoveDirectoryTree(t.c_str()); }, 1},
        {"PurgeDirectoryFiles", [](const std::string& t) { return PurgeDirectoryFiles(t.c_str()); }, 1},
    };
    for (const std::string& form : forms) {
        EXPECT_TRUE(engine::HasDotElement(form.c_str())) << form;
        for (const Call& call : calls) {
            EXPECT_EQ(call.run(form), call.refused) << call.name << " of " << form;
            // Compared after each call, so the first failure names the call and form that changed
            // the tree.
            EXPECT_EQ(testing::Snapshot(base), before) << call.name << " of " << form << " changed the tree";
        }
    }
}

}  // namespace
}  // namespace quorva
