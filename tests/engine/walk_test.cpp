/*
 * Builds a small directory tree on disk, walks it with engine::WalkTree and checks which visitor
 * calls arrive, in what order and with which paths, levels and kinds. The fixture makes the tree
 * anew for each test, and a KeptRoot opened on it supplies the handle the walk starts from.
 * Recorder turns the callbacks into one list of events, so order becomes a comparison of list
 * positions. Other tests change the tree during the walk, stop it from the visitor, or place a
 * directory link in it.
 */
#include "quorva/engine/tree_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "quorva/engine/root_opener.h"
#include "support/engine_fixture.h"
#include "support/directory_link.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;

struct Event {
    char when;  // 'B' before, 'A' after, 'T' trouble
    std::string path;
    // Depth of the entry for 'B' and 'A'; for 'T' it carries the OS error code instead.
    int level;
    uint8_t kind;
};

class Recorder : public engine::TreeVisitor {
public:
    std::vector<Event> events;
    // Runs inside Before ahead of the recording, which lets a test change the tree in the middle
    // of a walk.
    std::function<void(const engine::WalkEntry&)> onBefore;
    engine::WalkStep Before(const engine::WalkEntry& entry) override {
        if (onBefore) onBefore(entry);
        events.push_back({'B', entry.relativePath, entry.level, entry.kind});
        return engine::WalkStep::GO_ON;
    }
    engine::WalkStep After(const engine::WalkEntry& entry) override {
        events.push_back({'A', entry.relativePath, entry.level, entry.kind});
        return engine::WalkStep::GO_ON;
    }
    void Trouble(const engine::WalkEntry& entry, engine::WalkTrouble, const platform::OsResult& code) override {
        events.push_back({'T', entry.relativePath, code.Code(), entry.kind});
    }
    // Gives the position of the first match, or events.size() when there is none. An index below
    // the size therefore proves that the event happened, and one equal to it that it never did.
    size_t IndexOf(char when, const std::string& path) const {
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i].when == when && events[i].path == path) return i;
        }
        return events.size();
    }
};

class WalkTest : public ::testing::Test {
protected:
    // Four files and three directories, seven entries in all; B stays empty, and A exists because
    // create_directories makes the missing parents of A/tief.
    void SetUp() override {
        root_ = fs::path(temp_.Path()) / "baum";
        for (const char* directory : {"A/tief", "B"}) fs::create_directories(root_ / directory);
        for (const char* file : {"f1", "f2", "A/a1", "A/tief/t1"}) testing::WriteFile(root_ / file, "x");
    }
    testing::TempDir temp_;
    fs::path root_;
};

// Each directory's Before precedes everything below it and its After
// follows; the levels count from 0; files come before or after their sibling
// directories as asked.
TEST_F(WalkTest, VisitsEveryEntryInOrderWithLevelsAndPaths) {
    for (const bool filesFirst : {true, false}) {
        engine::KeptRoot root;
        ASSERT_EQ(root.Open(root_.string().c_str()), platform::OS_OK);
        Recorder recorder;
        engine::WalkOptions options;
        options.filesFirst = filesFirst;
        EXPECT_TRUE(engine::WalkTree(root.Handle(), recorder, options));
        // Paths are relative to the root and joined with backslashes, and the level equals the
        // number of separators: A\tief\t1 has two and lies at level 2.
        const std::map<std::string, int> levels = {{"f1", 0},    {"f2", 0},      {"A", 0},          {"B", 0},
                                                   {"A\\a1", 1}, {"A\\tief", 1}, {"A\\tief\\t1", 2}};
        std::map<std::string, int> seen;
        for (const Event& event : recorder.events) {
            ASSERT_NE(event.when, 'T') << event.path;
            if (event.when == 'B') seen[event.path] = event.level;
        }
        EXPECT_EQ(seen, levels);
        for (const char* directory : {"A", "B", "A\\tief"}) {
            EXPECT_LT(recorder.IndexOf('B', directory), recorder.IndexOf('A', directory)) << directory;
        }
        EXPECT_LT(recorder.IndexOf('A', "A\\tief"), recorder.IndexOf('A', "A"));
        EXPECT_GT(recorder.IndexOf('B', "A\\tief\\t1"), recorder.IndexOf('B', "A\\tief"));
        // Files come first exactly when the later of f1 and f2 still precedes the earlier of A and
        // B.
        const size_t lastFile = std::max(recorder.IndexOf('B', "f1"), recorder.IndexOf('B', "f2"));
        const size_t firstDirectory = std::min(recorder.IndexOf('B', "A"), recorder.IndexOf('B', "B"));
        EXPECT_EQ(lastFile < firstDirectory, filesFirst);
        // Seven Before calls plus an After for each of the three directories; files get no After.
        // The total also catches a repeated visit, which the map above would swallow.
        EXPECT_EQ(recorder.events.size(), 7u + 3u);
    }
}

TEST_F(WalkTest, ADirectoryThatVanishesIsReportedAndTheWalkGoesOn) {
    fs::create_directories(root_ / "weg/innen");
    engine::KeptRoot root;
    ASSERT_EQ(root.Open(root_.string().c_str()), platform::OS_OK);
    Recorder recorder;
    // The removal must fall after the root's listing has picked up weg and before weg is opened;
    // the test relies on f1's Before lying between the two.
    recorder.onBefore = [&](const engine::WalkEntry& entry) {
        if (std::string(entry.name) == "f1") fs::remove_all(root_ / "weg");
    };
    // Trouble with one directory does not make the walk return false; a STOP from the visitor
    // does, as the next test shows.
    EXPECT_TRUE(engine::WalkTree(root.Handle(), recorder));
    const size_t trouble = recorder.IndexOf('T', "weg");
    ASSERT_LT(trouble, recorder.events.size());
    EXPECT_EQ(recorder.events[trouble].level, platform::OS_GONE);
    EXPECT_LT(recorder.IndexOf('B', "A\\tief\\t1"), recorder.events.size()) << "the rest was walked";
}

TEST_F(WalkTest, AStopEndsTheWalkAtOnce) {
    struct Stopper : engine::TreeVisitor {
        int calls = 0;
        engine::WalkStep Before(const engine::WalkEntry&) override {
            ++calls;
            return engine::WalkStep::STOP;
        }
    } stopper;
    engine::KeptRoot root;
    ASSERT_EQ(root.Open(root_.string().c_str()), platform::OS_OK);
    EXPECT_FALSE(engine::WalkTree(root.Handle(), stopper));
    EXPECT_EQ(stopper.calls, 1);
}

TEST_F(WalkTest, DirectoryLinksAreNeverEntered) {
    fs::create_directories(fs::path(temp_.Path()) / "draussen/innen");
    std::string reason;
    // The link's target lies beside the root, not below it, so innen could turn up only by going
    // through the link.
    if (!testing::MakeDirectoryLink(temp_.Path(), "draussen", "baum/verweis", &reason)) GTEST_SKIP() << reason;
    engine::KeptRoot root;
    ASSERT_EQ(root.Open(root_.string().c_str()), platform::OS_OK);
    Recorder recorder;
    EXPECT_TRUE(engine::WalkTree(root.Handle(), recorder));
    const size_t link = recorder.IndexOf('B', "verweis");
    ASSERT_LT(link, recorder.events.size());
    EXPECT_EQ(recorder.events[link].kind, platform::LISTED_DIRECTORY_LINK);
    // The link is reported once, as an entry of its own kind: nothing below it is visited and,
    // unlike a real directory, it gets no After.
    EXPECT_EQ(recorder.IndexOf('B', "verweis\\innen"), recorder.events.size());
    EXPECT_EQ(recorder.IndexOf('A', "verweis"), recorder.events.size());
}

}  // namespace
}  // namespace quorva
