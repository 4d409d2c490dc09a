/*
 * Checks which root texts a deleting call refuses, and what it does with a root that is a link or
 * is missing. The dot check is tested on text alone; the deletes go through DeleteWithRoot, whose
 * refused flag is read apart from its counts, because a refusal and a missing root both remove
 * nothing. The last test deletes nothing: it opens a KeptRoot slowly and reads one listing from
 * its handle.
 */
#include "quorva/engine/root_opener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "quorva/engine/delete_walk.h"
#include "quorva/engine/directory_listing.h"
#include "quorva/engine/read_average.h"
#include "support/engine_fixture.h"
#include "support/directory_link.h"
#include "support/waiting_opens.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;

// An element counts as dotted only if it is . or .. as a whole, with either separator around it:
// a\.. has one, while a.\b, a\..b and ... have none.
TEST(RootOpener, DotElementsOverBothSeparators) {
    const struct {
        const char* text;
        bool dotted;
    } cases[] = {
        {"..", true},       {".", true},    {"a\\..\\b", true}, {"a/./b", true},  {"a\\.", true},
        {"C:\\..", true},   {"x/..", true}, {"a\\b", false},    {"a.\\b", false}, {"...", false},
        {".git\\x", false}, {"*.*", false}, {"a\\..b", false},  {"", false},      {"\\\\server\\s", false},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::HasDotElement(c.text), c.dotted) << c.text;
}

TEST(RootOpener, DeletingCallsRefuseVolumeRootsAndDotTexts) {
    testing::TempDir temp;
    fs::create_directories(fs::path(temp.Path()) / "a/b");
    for (const std::string& text :
         {std::string("/"), std::string(""), temp.Path() + "/a/..", temp.Path() + "\\a\\b\\..\\..\\a"}) {
        bool refused = false;
        engine::DeleteOptions options;
        // With directories included, a call that wrongly went ahead could take a/b too, which
        // gives the last check its force.
        options.removeDirectories = true;
        const engine::DeleteCounts counts = engine::DeleteWithRoot(text.c_str(), options, &refused);
        EXPECT_TRUE(refused) << text;
        EXPECT_EQ(counts.removed, 0u) << text;
    }
    EXPECT_TRUE(fs::exists(fs::path(temp.Path()) / "a/b"));
}

// A root that is itself a link goes as the link alone; what it points to
// stays whole.
TEST(RootOpener, ARootThatIsALinkIsRemovedAsTheLinkAlone) {
    testing::TempDir temp;
    const fs::path base(temp.Path());
    fs::create_directories(base / "ziel/innen");
    testing::WriteFile(base / "ziel/innen/x.txt", "x");
    std::string reason;
    if (!testing::MakeDirectoryLink(temp.Path(), "ziel", "verweis", &reason)) GTEST_SKIP() << reason;
    if (!testing::PlatformOpensLinksAsThemselves(temp.Path())) {
        GTEST_SKIP() << "an open of the link by name opens what it points to here (wine 8 with the host's links): "
                        "no root can be told from its link";
    }
    engine::DeleteOptions options;
    options.removeDirectories = true;
    bool refused = false;
    const engine::DeleteCounts counts = engine::DeleteWithRoot((base / "verweis").string().c_str(), options, &refused);
    EXPECT_FALSE(refused);
    EXPECT_TRUE(counts.AllGone());
    // Following the link would have met innen and x.txt as well, and the count would be higher.
    EXPECT_EQ(counts.removed, 1u);
    // symlink_status looks at the link itself; a plain exists would follow it and call a leftover
    // link with a lost target gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(base / "verweis")));
    EXPECT_EQ(testing::ReadFile(base / "ziel/innen/x.txt"), "x");
}

TEST(RootOpener, AMissingRootIsNothingToDelete) {
    testing::TempDir temp;
    engine::DeleteOptions options;
    bool refused = false;
    const engine::DeleteCounts counts =
        engine::DeleteWithRoot((fs::path(temp.Path()) / "fehlt").string().c_str(), options, &refused);
    EXPECT_FALSE(refused);
    // Nothing left counts as all gone, even though nothing was removed.
    EXPECT_TRUE(counts.AllGone());
    EXPECT_EQ(counts.removed, 0u);
}

// A root whose open waits (4 ms: more than eight times the mark, so it
// tells whatever the thread read before) makes the first directory read
// of the walk keep its status reads in flight together: on a share each of
// them would otherwise wait in turn.
TEST(RootOpener, ARootThatOpensSlowlyHasItsStatusesReadTogether) {
    testing::TempDir temp;
    for (const char* name : {"a.bin", "b.bin"}) testing::WriteFile(fs::path(temp.Path()) / name, "zehn Bytes");
    // Set up after the files are written and before the root is opened, so that Open is the call
    // that waits.
    testing::WaitingOpens waiting(std::chrono::milliseconds(4));
    engine::KeptRoot root;
    ASSERT_EQ(root.Open(temp.Path().c_str()), platform::OS_OK);
    engine::DirectoryListing listing;
    ASSERT_TRUE(listing.Read(root.Handle()));
    // Two entries are the fewest whose status reads can be in flight together.
    EXPECT_EQ(listing.Count(), 2u);
    EXPECT_EQ(waiting.FirstStatusReads(), engine::ReadAverage::SLOW_STATUS_READS);
}

}  // namespace
}  // namespace quorva
