#include <cstring>
#include <string>
#include <vector>

#include "quorva/file_trees/data_folders.h"
#include "file_trees/inside_directory.h"
#include "quorva/files/file_tests.h"
#include "quorva/paths/startup_context.h"
#include "quorva/platform/system_calls.h"
#include "support/files_fixture.h"
#include "support/scoped_system_calls.h"

namespace quorva::testing {
namespace {

class DataFoldersTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        saved_ = TheStartupContext();
        // Zero bytes make each override an empty text, so the default folder names apply until a
        // test sets one.
        std::memset(&TheStartupContext(), 0, sizeof(StartupContext));
        SetStart(temp_.Path());
    }
    void TearDown() override {
        TheStartupContext() = saved_;
        FilesTest::TearDown();
    }

    static void SetStart(const std::string& directory) {
        // strcpy checks no length, so the text must leave room for its terminator. A failed ASSERT
        // leaves only this helper, and the test goes on with the old start directory.
        ASSERT_LT(directory.size(), static_cast<size_t>(START_DIRECTORY_SIZE));
        std::strcpy(TheStartupContext().startDirectory, directory.c_str());
    }
    static void SetOverride(unsigned typeCode, const std::string& folder) {
        ASSERT_LT(folder.size(), static_cast<size_t>(DATA_FOLDER_OVERRIDE_SIZE));
        // The slots count from FOLDER_DATEN, which has slot 0; FOLDER_TMP has slot 5. A code below
        // FOLDER_DATEN must not be passed, as the unsigned difference would wrap to a huge index.
        std::strcpy(TheStartupContext().dataFolderOverrides[typeCode - FOLDER_DATEN], folder.c_str());
    }

    // The temporary folder written with backslashes only and without a drive
    // letter, so that it begins with a backslash.
    std::string RootedPath(const std::string& relative) const {
        std::string path = Path(relative);
        // Takes off a drive, so that "C:\\t\\x" becomes "\\t\\x". A path without one keeps its
        // start.
        if (path.size() > 1 && path[1] == ':') path.erase(0, 2);
        for (char& c : path) {
            if (c == '/') c = '\\';
        }
        return path;
    }

private:
    StartupContext saved_;
};

TEST_F(DataFoldersTest, FolderNamesByTypeCode) {
    SetOverride(FOLDER_INI, "konfig");
    const struct {
        unsigned code;
        const char* name;
    } cases[] = {
        {FOLDER_DATEN, "daten"},
        {FOLDER_INI, "konfig"},
        {FOLDER_MSK, "msk"},
        {FOLDER_DRF, "drf"},
        {FOLDER_EXP, "exp"},
        {FOLDER_TMP, "tmp"},
        {11200, ""},
        {11207, ""},
        {0, ""},
        {4294967295u, ""},
    };
    // A code without a folder must give an empty text and not null, which EXPECT_STREQ tells
    // apart. 4294967295 is the largest 32-bit unsigned value, where a careless sum would wrap
    // round to a small one.
    for (const auto& c : cases) EXPECT_STREQ(DataFolderName(c.code), c.name) << c.code;

    // A slot filled to its end without a terminator is read to its end only.
    std::memset(TheStartupContext().dataFolderOverrides[5], 'o', DATA_FOLDER_OVERRIDE_SIZE);
    // The expected text has the full size of the slot, so neither a letter is lost nor a byte
    // behind the slot read.
    EXPECT_EQ(std::string(DataFolderName(FOLDER_TMP)), std::string(DATA_FOLDER_OVERRIDE_SIZE, 'o'));
}

TEST_F(DataFoldersTest, PathsBelowTheStartDirectoryOrInAbsoluteFolders) {
    TempDir elsewhere;
    const std::string absolute = elsewhere.Path() + "\\abs";
    // Slashes separate as well: each missing level is made.
    const std::string slashed = elsewhere.Path() + "/absfold/x";
    SetOverride(FOLDER_DRF, slashed);
    SetOverride(FOLDER_MSK, "masken\\neu");
    SetOverride(FOLDER_EXP, absolute);
    SetOverride(FOLDER_TMP, RootedPath("gerootet"));
    const std::string start = temp_.Path();
    const struct {
        const char* file;
        unsigned code;
        std::string path;
        std::string folder;  // made by the call; empty when none is
    } cases[] = {
        {"kunden.dat", FOLDER_DATEN, start + "\\daten\\kunden.dat", Path("daten")},
        {"a.ini", FOLDER_INI, start + "\\ini\\a.ini", Path("ini")},
        {"m.msk", FOLDER_MSK, start + "\\masken\\neu\\m.msk", Path("masken\\neu")},
        {"x.exp", FOLDER_EXP, absolute + "\\x.exp", absolute},
        {"x.drf", FOLDER_DRF, slashed + "\\x.drf", slashed},
        {"x.tmp", FOLDER_TMP, RootedPath("gerootet") + "\\x.tmp", Path("gerootet")},
        {"no folder.txt", 11207, "no folder.txt", ""},
        {"", 11200, "", ""},
    };
    // A folder that begins with a backslash lies on the current drive.
    InsideDirectory inside(temp_.Path());
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(DataFilePath(c.file, c.code)), c.path) << c.file;
        // An empty folder marks the codes that have none: there the file name comes back as it was
        // given, with nothing put before it.
        if (!c.folder.empty()) {
            EXPECT_TRUE(DirectoryExists(c.folder.c_str())) << c.folder;
        }
    }
    EXPECT_FALSE(PathExists(Path("tmp"))) << "an override replaces the default folder";
    EXPECT_FALSE(PathExists(Path("exp")));
}

// Folder texts no machine here can make: names with a colon (which Windows
// refuses and wine makes but cannot remove), unmapped drives and network
// shares. Where the folder would be made is recorded instead.
TEST_F(DataFoldersTest, DriveTextsAndSharesCountAsTheirFormSays) {
    static std::vector<std::string> made;
    ScopedSystemCalls calls;
    calls->makeDirectoryChain = [](const char* path) -> platform::OsResult {
        made.push_back(path);
        return platform::OsCode::GONE;
    };
    const std::string start = temp_.Path();
    const struct {
        const char* folder;
        std::string path;
        std::string made;
    } cases[] = {
        {"D:", start + "\\D:\\x.tmp", start + "\\D:"},
        {"Q:x", "Q:x\\x.tmp", "Q:x"},
        {"\\\\server\\share\\tmp", "\\\\server\\share\\tmp\\x.tmp", "\\\\server\\share\\tmp"},
        {"\\ab", "\\ab\\x.tmp", "\\ab"},
        {"\\a", start + "\\\\a\\x.tmp", start + "\\\\a"},
    };
    for (const auto& c : cases) {
        made.clear();
        SetOverride(FOLDER_TMP, c.folder);
        EXPECT_EQ(std::string(DataFilePath("x.tmp", FOLDER_TMP)), c.path) << c.folder;
        EXPECT_EQ(made, std::vector<std::string>({c.made})) << c.folder;
    }
}

// The working directory may stand anywhere by now: without a start
// directory a relative folder is refused, not made below it or in the root.
TEST_F(DataFoldersTest, WithoutAStartDirectoryARelativeFolderIsRefused) {
    SetStart("");
    // The drive may hold such a folder already, which would later look as if the call had made it.
    const bool rootFolderBefore = DirectoryExists("\\daten");
    std::string path;
    {
        // Standing in the temporary folder brings a folder wrongly made from the relative name to
        // a place where the test can see it.
        InsideDirectory inside(temp_.Path());
        path = DataFilePath("kunden.dat", FOLDER_DATEN);
    }
    const bool madeHere = DirectoryExists(Path("daten").c_str());
    const bool madeInRoot = DirectoryExists("\\daten");

    EXPECT_EQ(path, "");
    EXPECT_FALSE(madeHere);
    if (!rootFolderBefore) {
        EXPECT_FALSE(madeInRoot) << "nothing is made in the root of the drive";
    }
    // An absolute folder needs no start directory.
    TempDir elsewhere;
    SetOverride(FOLDER_EXP, elsewhere.Path() + "\\abs");
    EXPECT_EQ(std::string(DataFilePath("k.dat", FOLDER_EXP)), elsewhere.Path() + "\\abs\\k.dat");
}

TEST_F(DataFoldersTest, TheFolderIsMadeWhereThePathPointsWhereverTheWorkingDirectoryStands) {
    TempDir other;
    std::string path;
    {
        // The start directory and the working directory differ here, so a folder made by its
        // relative name alone would land in other.
        InsideDirectory inside(other.Path());
        path = DataFilePath("k.dat", FOLDER_DATEN);
    }
    const bool madeInOther = DirectoryExists((other.Path() + "\\daten").c_str());
    EXPECT_EQ(path, Path("daten\\k.dat"));
    EXPECT_TRUE(DirectoryExists(Path("daten").c_str()));
    EXPECT_FALSE(madeInOther);
}

TEST_F(DataFoldersTest, AStartDirectoryEndingInASeparatorGetsNoSecond) {
    SetStart(temp_.Path() + "\\");
    EXPECT_EQ(std::string(DataFilePath("k.dat", FOLDER_INI)), Path("ini\\k.dat"));
    EXPECT_TRUE(DirectoryExists(Path("ini").c_str()));
}

TEST_F(DataFoldersTest, APathLongerThanTheResultBufferIsRefusedNotCut) {
    const std::string start = temp_.Path();
    // What is left for the name once the terminator, the start directory and "\\daten\\" are taken
    // off. With a buffer of 100 and a start of 20 characters that would be 100 - 1 - 27 = 72.
    const size_t room = DATA_PATH_SIZE - 1 - (start.size() + std::strlen("\\daten\\"));
    const std::string fits(room, 'f');
    EXPECT_EQ(std::string(DataFilePath(fits.c_str(), FOLDER_DATEN)), start + "\\daten\\" + fits);
    // One letter more has no room, and the answer is an empty text rather than a shortened path,
    // which would name another file.
    EXPECT_STREQ(DataFilePath((fits + "g").c_str(), FOLDER_DATEN), "");

    // Without a folder the name alone has to fit. DATA_PATH_SIZE letters leave no place for the
    // terminator; substr(1) drops one and fits exactly.
    const std::string longName(DATA_PATH_SIZE, 'n');
    EXPECT_STREQ(DataFilePath(longName.c_str(), 11207), "");
    EXPECT_EQ(std::string(DataFilePath(longName.substr(1).c_str(), 11207)), longName.substr(1));
}

// With "Daten" beside it, the folder "daten" is made where the file system
// tells the two apart and found where it folds case: either way the path
// names a folder that is there, and a file opens in it.
TEST_F(DataFoldersTest, AFolderOfAnotherCaseNeverStandsInForTheFolder) {
    temp_.AddDirectory("Daten");
    const std::string path = DataFilePath("k.dat", FOLDER_DATEN);
    EXPECT_EQ(path, Path("daten\\k.dat"));
    EXPECT_TRUE(NamesDirectory(Path("daten").c_str()));
    WriteBytes(path, "k");
    EXPECT_EQ(ReadBytes(path), "k");
}

}  // namespace
}  // namespace quorva::testing
