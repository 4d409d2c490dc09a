// Deleting and clearing calls stop at mount points: a file system mounted
// inside the tree (a bind mount of another directory, a tmpfs) stays whole
// and mounted, is reported as what could not be deleted, and a mount root is
// never a deleting root, however the text reaches it. Needs root; skips
// otherwise.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/bind_mount.h"
#include "support/engine_fixture.h"
#include "quorva/file_trees/tree_delete.h"
#include "support/tmpfs_mount.h"
#include "quorva/scan/dir_scanner.h"
#include "quorva/scan/remove_empty_tree.h"
#include "quorva/trees/directory_purge.h"
#include "quorva/trees/directory_tree_removal.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;
using testing::Snapshot;
using testing::TreeSnapshot;

// A deleting call on a text, and what it gives.
struct DeletingCall {
    const char* name;
    std::function<int(const std::string&)> run;
};

int Clear(const std::string& text, bool removeRoot) {
    std::vector<char> dir(text.begin(), text.end());
    dir.resize(text.size() + 2, '\0');
    DirScanner scanner;
    return scanner.ClearTree(dir.data(), removeRoot);
}

const std::vector<DeletingCall>& DeletingCalls() {
    static const std::vector<DeletingCall> calls = {
        {"DeleteTree(1,1)", [](const std::string& t) { return DeleteTree(t.c_str(), 1, 1); }},
        {"DeleteTree(1,0)", [](const std::string& t) { return DeleteTree(t.c_str(), 1, 0); }},
        {"DeleteTree(*.txt,0,0)", [](const std::string& t) { return DeleteTree((t + "/*.txt").c_str(), 0, 0); }},
        {"ClearTree", [](const std::string& t) { return Clear(t, false); }},
        {"ClearTree(removeRoot)", [](const std::string& t) { return Clear(t, true); }},
        {"RemoveEmptyTree", [](const std::string& t) { return RemoveEmptyTree(t.c_str()) ? 1 : 0; }},
        {"RemoveDirectoryTree", [](const std::string& t) { return RemoveDirectoryTree(t.c_str()); }},
        {"PurgeDirectoryFiles", [](const std::string& t) { return PurgeDirectoryFiles(t.c_str()); }},
    };
    return calls;
}

// What a mount holds: files, a subdirectory with a file, an empty directory
// (for the calls that remove only empty directories).
void FillMounted(const fs::path& directory) {
    fs::create_directories(directory / "tief");
    fs::create_directories(directory / "leer");
    testing::WriteFile(directory / "halten.txt", "halten");
    testing::WriteFile(directory / "tief/auch.txt", "auch");
}

// A mount of one kind at target: a bind mount of a directory beside the
// tree, or a tmpfs. Its content, filled, is what must stay.
struct Mount {
    std::unique_ptr<testing::BindMount> bind;
    std::unique_ptr<testing::TmpfsMount> tmpfs;
    bool Mounted() const { return bind ? bind->Mounted() : tmpfs && tmpfs->Mounted(); }
};

enum class Kind { BIND, TMPFS };
const char* KindName(Kind kind) { return kind == Kind::BIND ? "bind mount" : "tmpfs"; }

Mount MountAt(Kind kind, const fs::path& base, const fs::path& target) {
    Mount mount;
    if (kind == Kind::BIND) {
        FillMounted(base / "draussen");
        mount.bind = std::make_unique<testing::BindMount>((base / "draussen").string(), target.string());
    } else {
        mount.tmpfs = std::make_unique<testing::TmpfsMount>(target.string(), 1 << 20);
        if (mount.tmpfs->Mounted()) FillMounted(target);
    }
    return mount;
}

bool MayMount() {
    testing::TempDir probe;
    testing::TmpfsMount tmpfs(probe / "m", 1 << 16);
    return tmpfs.Mounted();
}

TEST(MountBorders, ADeletingCallLeavesAMountInsideItsTreeWholeAndSaysSo) {
    if (!MayMount()) GTEST_SKIP() << "mounting needs root on Linux";
    for (const Kind kind : {Kind::BIND, Kind::TMPFS}) {
        for (const DeletingCall& call : DeletingCalls()) {
            testing::TempDir temp;
            const fs::path base(temp.Path());
            const fs::path tree = base / "baum";
            fs::create_directories(tree / "sub/leer");
            testing::WriteFile(tree / "a.txt", "a");
            testing::WriteFile(tree / "sub/b.txt", "b");
            const Mount mount = MountAt(kind, base, tree / "sub/mnt");
            ASSERT_TRUE(mount.Mounted()) << KindName(kind);
            const TreeSnapshot mounted = Snapshot(tree / "sub/mnt");
            const std::string label = std::string(KindName(kind)) + ", " + call.name;

            const int result = call.run(tree.string());

            EXPECT_EQ(Snapshot(tree / "sub/mnt"), mounted) << label << ": the mount was entered";
            EXPECT_TRUE(fs::exists(tree / "sub/mnt")) << label;
            const std::string which = call.name;
            if (which.rfind("DeleteTree", 0) == 0) {
                EXPECT_EQ(result, 1) << label << ": the mount point stays, so not everything is gone";
                EXPECT_FALSE(fs::exists(tree / "a.txt")) << label;
                EXPECT_FALSE(fs::exists(tree / "sub/b.txt")) << label;
            } else if (which.rfind("ClearTree", 0) == 0) {
                EXPECT_EQ(result, 2) << label << ": only the files of the tree itself are listed";
                EXPECT_FALSE(fs::exists(tree / "sub/b.txt")) << label;
                EXPECT_FALSE(fs::exists(tree / "sub/leer")) << label;
            } else if (which == "RemoveEmptyTree") {
                EXPECT_EQ(result, 0) << label << ": the tree is still there";
            } else if (which == "RemoveDirectoryTree") {
                EXPECT_EQ(result, 1) << label;
            }
        }
    }
}

TEST(MountBorders, AMountRootIsNeverADeletingRoot) {
    if (!MayMount()) GTEST_SKIP() << "mounting needs root on Linux";
    for (const Kind kind : {Kind::BIND, Kind::TMPFS}) {
        for (const DeletingCall& call : DeletingCalls()) {
            testing::TempDir temp;
            const fs::path base(temp.Path());
            const Mount mount = MountAt(kind, base, base / "wurzel");
            ASSERT_TRUE(mount.Mounted()) << KindName(kind);
            const TreeSnapshot mounted = Snapshot(base / "wurzel");
            const std::string label = std::string(KindName(kind)) + ", " + call.name;

            const int result = call.run((base / "wurzel").string());

            EXPECT_EQ(Snapshot(base / "wurzel"), mounted) << label;
            const std::string which = call.name;
            // Refused as a volume root is: 1, and for RemoveEmptyTree false.
            EXPECT_EQ(result, which == "RemoveEmptyTree" ? 0 : 1) << label;
        }
    }
}

// Another thread turns links between a plain directory and a tmpfs mount
// point, again and again, while the deleting calls run through them: the
// look at the root and the walk are on the same opened directory, so the
// mount is never emptied.
TEST(MountBorders, ARootThatFlipsToAMountPointIsNeverEmptied) {
    if (!MayMount()) GTEST_SKIP() << "mounting needs root on Linux";
    testing::TempDir temp;
    const fs::path base(temp.Path());
    testing::TmpfsMount tmpfs((base / "fest/x").string(), 1 << 20);
    ASSERT_TRUE(tmpfs.Mounted());
    FillMounted(base / "fest/x");
    const TreeSnapshot mounted = Snapshot(base / "fest/x");
    // "wurzel" flips between plain/x and fest/x (the roots themselves),
    // "eltern" between plain and fest (the parents of x).
    const fs::path root = base / "wurzel";
    const fs::path parent = base / "eltern";
    fs::create_directory_symlink(base / "plain/x", root);
    fs::create_directory_symlink(base / "plain", parent);

    std::atomic<bool> stop{false};
    std::thread flipper([&] {
        std::error_code error;
        for (int i = 0; !stop; ++i) {
            const bool toMount = i % 2 == 1;
            fs::create_directory_symlink(toMount ? base / "fest/x" : base / "plain/x", base / "w.neu", error);
            fs::rename(base / "w.neu", root, error);
            fs::create_directory_symlink(toMount ? base / "fest" : base / "plain", base / "e.neu", error);
            fs::rename(base / "e.neu", parent, error);
        }
    });
    struct Joiner {
        std::atomic<bool>& stop;
        std::thread& thread;
        ~Joiner() {
            stop = true;
            thread.join();
        }
    } joiner{stop, flipper};

    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"DeleteTree(link,1,0)", [&] { (void)DeleteTree(root.string().c_str(), 1, 0); }},
        {"ClearTree(link)", [&] { (void)Clear(root.string(), false); }},
        {"DeleteTree(link/x,1,1)", [&] { (void)DeleteTree((parent / "x").string().c_str(), 1, 1); }},
        {"ClearTree(link/x,removeRoot)", [&] { (void)Clear((parent / "x").string(), true); }},
        {"RemoveEmptyTree(link/x)", [&] { (void)RemoveEmptyTree((parent / "x").string().c_str()); }},
        {"RemoveDirectoryTree(link/x)", [&] { (void)RemoveDirectoryTree((parent / "x").string().c_str()); }},
        {"PurgeDirectoryFiles(link)", [&] { (void)PurgeDirectoryFiles(root.string().c_str()); }},
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int rounds = 0;
    while (std::chrono::steady_clock::now() < until) {
        for (const auto& [name, run] : calls) {
            FillMounted(base / "plain/x");
            run();
            ASSERT_EQ(Snapshot(base / "fest/x"), mounted) << name << " emptied the mount in round " << rounds;
        }
        ++rounds;
    }
    EXPECT_GT(rounds, 0);
}

}  // namespace
}  // namespace quorva
