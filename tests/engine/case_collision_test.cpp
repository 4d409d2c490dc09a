// Copies into a destination whose file system folds names (Windows, a
// casefold directory on Linux), through the seam: source names that land on
// one destination name keep the first of them in byte order and count the
// others as failed; folders of such names merge; a file that stood there
// before the copy is replaced as ever.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "quorva/engine/copy_walk.h"
#include "support/engine_fixture.h"
#include "engine/folding_names.h"
#include "quorva/engine/root_opener.h"
#include "quorva/file_trees/tree_copy.h"
#include "quorva/scan/dir_scanner.h"
#include "support/temp_dir.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;
using testing::Snapshot;
using testing::TreeSnapshot;
using Files = std::vector<std::pair<std::string, std::string>>;

struct Case {
    const char* label;
    Files source;
    // In the destination before the copy, under the names the folding
    // file system keeps (the fake keeps the folded ones).
    Files existing;
    TreeSnapshot expected;  // the destination after a copy that goes on after failures
    uint64_t failed;
    bool caseInSource;  // the source holds names of one case fold: no Windows source keeps both
};

const Case CASES[] = {
    {"two names, the first in byte order kept",
     {{"ab.txt", "zweit"}, {"a_b.txt", "erst"}},
     {},
     {{"ab.txt", "f:erst"}},
     1,
     false},
    {"capitals and small letters", {{"a.txt", "klein"}, {"A.txt", "gross"}}, {}, {{"a.txt", "f:gross"}}, 1, true},
    {"umlauts", {{"\xC3\xA4.txt", "klein"}, {"\xC3\x84.txt", "gross"}}, {}, {{"\xC3\xA4.txt", "f:gross"}}, 1, true},
    {"three names of one fold", {{"x.txt", "3"}, {"X.txt", "1"}, {"X_.txt", "2"}}, {}, {{"x.txt", "f:1"}}, 2, true},
    {"names of other folds beside them",
     {{"a_b.txt", "1"}, {"ab.txt", "2"}, {"c.txt", "c"}},
     {},
     {{"ab.txt", "f:1"}, {"c.txt", "f:c"}},
     1,
     false},
    {"folders merge, the first file of a name kept",
     {{"sub/x.txt", "2"}, {"sub/z.txt", "z"}, {"s_ub/x.txt", "1"}, {"s_ub/y.txt", "y"}},
     {},
     {{"sub", "d"}, {"sub/x.txt", "f:1"}, {"sub/y.txt", "f:y"}, {"sub/z.txt", "f:z"}},
     1,
     false},
    {"folders merge below merged folders",
     {{"d/e/f.txt", "1"}, {"d_/e/f.txt", "2"}, {"d_/e/g.txt", "g"}},
     {},
     {{"d", "d"}, {"d/e", "d"}, {"d/e/f.txt", "f:1"}, {"d/e/g.txt", "f:g"}},
     1,
     false},
    {"an older file of another spelling replaced",
     {{"a_b.txt", "neu"}},
     {{"ab.txt", "alt"}},
     {{"ab.txt", "f:neu"}},
     0,
     false},
    {"an older file replaced once, by the first name",
     {{"ab.txt", "zweit"}, {"a_b.txt", "erst"}},
     {{"ab.txt", "alt"}},
     {{"ab.txt", "f:erst"}},
     1,
     false},
    {"an older folder takes both folders",
     {{"s_ub/x.txt", "1"}, {"sub/y.txt", "y"}},
     {{"sub/alt.txt", "alt"}},
     {{"sub", "d"}, {"sub/alt.txt", "f:alt"}, {"sub/x.txt", "f:1"}, {"sub/y.txt", "f:y"}},
     0,
     false},
    // What the first folder placed in an older folder is not known when the
    // second comes: nothing there is replaced then, and what is not counts
    // as failed.
    {"an older folder met twice keeps the first folder's file",
     {{"s_ub/x.txt", "1"}, {"sub/x.txt", "2"}},
     {{"sub/alt.txt", "alt"}},
     {{"sub", "d"}, {"sub/alt.txt", "f:alt"}, {"sub/x.txt", "f:1"}},
     1,
     false},
    {"an older folder met twice below",
     {{"d/e/f.txt", "1"}, {"d_/e/f.txt", "2"}},
     {{"d/e/alt.txt", "alt"}},
     {{"d", "d"}, {"d/e", "d"}, {"d/e/alt.txt", "f:alt"}, {"d/e/f.txt", "f:1"}},
     1,
     false},
    {"an older folder met twice keeps its older files",
     {{"s_ub/x.txt", "1"}, {"sub/alt.txt", "neu"}},
     {{"sub/alt.txt", "alt"}},
     {{"sub", "d"}, {"sub/alt.txt", "f:alt"}, {"sub/x.txt", "f:1"}},
     1,
     false},
};

// Where the copy goes: the destination as it stands, or a folder it makes
// there first (so that the copy's own folder holds nothing but its files).
enum class Into { EXISTING, MADE };

class ExistingDirectory : public engine::CopyDestination {
public:
    explicit ExistingDirectory(std::string text) : text_(std::move(text)) {}
    platform::OsResult Open(platform::DirectoryHandle* opened) override {
        return platform::Os().openDirectory(text_.c_str(), opened) == platform::OsCode::OK ? platform::OsCode::OK
                                                                                           : platform::OsCode::REFUSED;
    }

private:
    std::string text_;
};

struct CollisionTree {
    testing::TempDir temp;
    fs::path Root() const { return fs::path(temp.Path()); }
    CollisionTree(const Case& c, Into into) {
        const std::string prefix = into == Into::MADE ? "neu/" : "";
        for (const auto& [name, bytes] : c.source) {
            const fs::path file = Root() / "q" / fs::u8path(prefix + name);
            fs::create_directories(file.parent_path());
            testing::WriteFile(file, bytes);
        }
        fs::create_directories(Root() / "ziel");
        for (const auto& [name, bytes] : c.existing) {
            const fs::path file = Root() / "ziel" / fs::u8path(name);
            fs::create_directories(file.parent_path());
            testing::WriteFile(file, bytes);
        }
    }
    TreeSnapshot Expected(const Case& c, Into into) const {
        if (into == Into::EXISTING) return c.expected;
        TreeSnapshot expected{{"neu", "d"}};
        for (const auto& [name, value] : c.expected) expected["neu/" + name] = value;
        return expected;
    }
    TreeSnapshot Destination() const {
        TreeSnapshot snapshot;
        // Names as UTF-8, whatever the host's narrow strings are.
        for (const auto& [name, value] : Snapshot(Root() / "ziel")) snapshot[fs::path(name).u8string()] = value;
        return snapshot;
    }
};

std::string Label(const Case& c, Into into) {
    return std::string(c.label) + (into == Into::MADE ? " (in a folder the copy makes)" : " (in the destination)");
}

bool Skipped(const Case& c) {
#ifdef _WIN32
    return c.caseInSource;
#else
    (void)c;
    return false;
#endif
}

TEST(CaseCollisionCopy, TheFirstNameInByteOrderIsKeptAndTheOthersFail) {
    for (const Case& c : CASES) {
        for (const Into into : {Into::EXISTING, Into::MADE}) {
            if (Skipped(c) || (into == Into::MADE && !c.existing.empty())) continue;
            const std::string label = Label(c, into);
            CollisionTree setup(c, into);
            const TreeSnapshot source = Snapshot(setup.Root() / "q");
            engine::CopyCounts counts;
            {
                testing::FoldingDestination folding((setup.Root() / "ziel").string());
                ASSERT_TRUE(folding.Ready()) << label;
                engine::KeptRoot root;
                ASSERT_EQ(root.Open((setup.Root() / "q").string().c_str()), platform::OS_OK) << label;
                ExistingDirectory destination((setup.Root() / "ziel").string());
                counts = engine::CopyInside(root.Handle(), destination, engine::CopyOptions());
            }
            EXPECT_EQ(counts.failed, c.failed) << label;
            EXPECT_EQ(counts.copied + counts.failed, c.source.size()) << label;
            if (c.failed > 0) {
                EXPECT_EQ(counts.firstFailure, platform::OS_EXISTS) << label;
            }
            EXPECT_EQ(setup.Destination(), setup.Expected(c, into)) << label;
            EXPECT_EQ(Snapshot(setup.Root() / "q"), source) << label << ": the source changed";
        }
    }
}

// CopyTree fails at the first name it may not copy and keeps what it copied
// before; CopyFilesInTree passes over it as over any failure.
TEST(CaseCollisionCopy, CopyTreeFailsAndCopyFilesInTreePassesOver) {
    for (const Case& c : CASES) {
        for (const Into into : {Into::EXISTING, Into::MADE}) {
            if (Skipped(c) || (into == Into::MADE && !c.existing.empty())) continue;
            const std::string label = Label(c, into);
            {
                CollisionTree setup(c, into);
                int result = -1;
                {
                    testing::FoldingDestination folding((setup.Root() / "ziel").string());
                    ASSERT_TRUE(folding.Ready()) << label;
                    result = CopyTree((setup.temp / "q\\*.*").c_str(), (setup.temp / "ziel").c_str());
                }
                EXPECT_EQ(result, c.failed > 0 ? 1 : 0) << label;
                const TreeSnapshot expected = setup.Expected(c, into);
                for (const auto& [name, value] : setup.Destination()) {
                    const auto wanted = expected.find(name);
                    const bool older = c.existing.size() > 0 && value == "f:alt";
                    EXPECT_TRUE(older || (wanted != expected.end() && wanted->second == value))
                        << label << ": " << name << " holds " << value;
                }
            }
            {
                CollisionTree setup(c, into);
                int result = -1;
                {
                    testing::FoldingDestination folding((setup.Root() / "ziel").string());
                    ASSERT_TRUE(folding.Ready()) << label;
                    std::string source = setup.temp / "q";
                    std::string target = setup.temp / "ziel";
                    source.reserve(source.size() + 2);
                    target.reserve(target.size() + 2);
                    DirScanner scanner;
                    result = scanner.CopyFilesInTree(source.data(), target.data());
                }
                EXPECT_EQ(result, 0) << label;
                EXPECT_EQ(setup.Destination(), setup.Expected(c, into)) << label;
            }
        }
    }
}

// Where the host's own destination folds case (Windows, wine), without the
// fake: an older file and an older folder of another case are the copy's to
// replace and to fill, as ever.
TEST(CaseCollisionCopy, AnOlderFileOfAnotherCaseIsReplacedWhereTheSystemFoldsCase) {
    testing::TempDir temp;
    const fs::path root(temp.Path());
    fs::create_directories(root / "ziel/sub");
    testing::WriteFile(root / "ziel/probe", "");
    std::error_code error;
    if (!fs::exists(root / "ziel/PROBE", error)) GTEST_SKIP() << "this file system keeps letter case apart";
    fs::remove(root / "ziel/probe");
    testing::WriteFile(root / "ziel/a.txt", "alt");
    testing::WriteFile(root / "ziel/sub/x.txt", "alt");
    fs::create_directories(root / "q/SUB");
    testing::WriteFile(root / "q/A.txt", "neu");
    testing::WriteFile(root / "q/SUB/X.txt", "neu");
    EXPECT_EQ(CopyTree((temp / "q\\*.*").c_str(), (temp / "ziel").c_str()), 0);
    EXPECT_EQ(testing::ReadFile(root / "ziel/a.txt"), "neu");
    EXPECT_EQ(testing::ReadFile(root / "ziel/sub/x.txt"), "neu");
    EXPECT_EQ(Snapshot(root / "ziel").size(), 3u);
}

}  // namespace
}  // namespace quorva
