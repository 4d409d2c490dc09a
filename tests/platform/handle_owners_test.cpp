// The owners of open handles: each handle is closed once, by whoever holds
// it last, and a close's result reaches the one who asks for it. The closes
// are stood in for, so that every one of them is seen with its handle.
#include <gtest/gtest.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "quorva/platform/handle_owners.h"
#include "support/scoped_system_calls.h"

namespace quorva::testing {
namespace {

using platform::DirectoryHandle;
using platform::FileHandle;
using platform::OwnedDirectory;
using platform::OwnedFile;

// Handles no backend gave: only the stand-ins below ever see them.
constexpr DirectoryHandle DIRECTORY_A = 71;
constexpr DirectoryHandle DIRECTORY_B = 72;
constexpr FileHandle FILE_A = 81;

class CountedCloses : public ::testing::Test {
protected:
    void SetUp() override {
        closedDirectories.clear();
        closedFiles.clear();
        fileCloseResult = platform::OsCode::OK;
        calls_->closeDirectory = [](DirectoryHandle directory) { closedDirectories.push_back(directory); };
        calls_->closeFile = [](FileHandle file) -> platform::OsResult {
            closedFiles.push_back(file);
            return fileCloseResult;
        };
    }

    static std::vector<DirectoryHandle> closedDirectories;
    static std::vector<FileHandle> closedFiles;
    static platform::OsResult fileCloseResult;

private:
    ScopedSystemCalls calls_;
};

std::vector<DirectoryHandle> CountedCloses::closedDirectories;
std::vector<FileHandle> CountedCloses::closedFiles;
platform::OsResult CountedCloses::fileCloseResult;

using Closed = std::vector<DirectoryHandle>;

TEST_F(CountedCloses, TheLastOwnerClosesOnceAndAMovedFromOneNothing) {
    {
        OwnedDirectory first(DIRECTORY_A);
        OwnedDirectory second(std::move(first));
        // What a moved-from owner holds is the point here.
        EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move)
        EXPECT_TRUE(second);
        EXPECT_EQ(second.Get(), DIRECTORY_A);
        OwnedDirectory third;
        third = std::move(second);
        EXPECT_EQ(third.Get(), DIRECTORY_A);
        EXPECT_EQ(closedDirectories, Closed{});
    }
    EXPECT_EQ(closedDirectories, Closed{DIRECTORY_A});
}

TEST_F(CountedCloses, AMoveIntoAnOwnerClosesWhatItHeld) {
    OwnedDirectory kept(DIRECTORY_A);
    OwnedDirectory incoming(DIRECTORY_B);
    kept = std::move(incoming);
    EXPECT_EQ(closedDirectories, Closed{DIRECTORY_A});
    // A move into itself keeps the handle open.
    OwnedDirectory& same = kept;
    kept = std::move(same);
    EXPECT_EQ(kept.Get(), DIRECTORY_B);
    EXPECT_EQ(closedDirectories, Closed{DIRECTORY_A});
}

TEST_F(CountedCloses, ResetClosesTheOldHandleOnceAndKeepsTheNew) {
    {
        OwnedDirectory owner(DIRECTORY_A);
        owner.Reset(DIRECTORY_B);
        EXPECT_EQ(closedDirectories, Closed{DIRECTORY_A});
        EXPECT_EQ(owner.Get(), DIRECTORY_B);
        owner.Reset();
        owner.Reset();
        EXPECT_EQ(closedDirectories, (Closed{DIRECTORY_A, DIRECTORY_B}));
        EXPECT_FALSE(owner);
    }
    EXPECT_EQ(closedDirectories, (Closed{DIRECTORY_A, DIRECTORY_B}));
}

TEST_F(CountedCloses, ReleaseHandsTheHandleOnUnclosed) {
    DirectoryHandle handedOn = platform::NO_DIRECTORY;
    {
        OwnedDirectory owner(DIRECTORY_A);
        handedOn = owner.Release();
        EXPECT_EQ(owner.Get(), platform::NO_DIRECTORY);
    }
    EXPECT_EQ(handedOn, DIRECTORY_A);
    EXPECT_EQ(closedDirectories, Closed{});
}

// An open call writes into the owner's place: what the owner held before
// is closed first, and what the call gave is the owner's.
TEST_F(CountedCloses, ReceiveClosesTheOldHandleBeforeTheOpenWrites) {
    {
        OwnedDirectory owner(DIRECTORY_A);
        DirectoryHandle* place = owner.Receive();
        EXPECT_EQ(closedDirectories, Closed{DIRECTORY_A});
        EXPECT_EQ(*place, platform::NO_DIRECTORY);
        *place = DIRECTORY_B;
        EXPECT_EQ(owner.Get(), DIRECTORY_B);
    }
    EXPECT_EQ(closedDirectories, (Closed{DIRECTORY_A, DIRECTORY_B}));
}

TEST_F(CountedCloses, AFileClosedByHandGivesWhatTheCloseGaveAndClosesNoMore) {
    const platform::OsResult closeResults[] = {
        platform::OsCode::OK, platform::Failure(platform::OsCode::NO_SPACE, ENOSPC), platform::OsCode::FAILED};
    for (const platform::OsResult& closeResult : closeResults) {
        SCOPED_TRACE(closeResult.Code());
        closedFiles.clear();
        fileCloseResult = closeResult;
        {
            OwnedFile file(FILE_A);
            const platform::OsResult closed = file.Close();
            EXPECT_EQ(closed, closeResult.code);
            EXPECT_EQ(closed.native.code, closeResult.native.code) << "the reason comes along";
            EXPECT_FALSE(file);
            EXPECT_EQ(file.Close(), platform::OS_OK);
        }
        EXPECT_EQ(closedFiles, std::vector<FileHandle>{FILE_A});
    }
}

TEST_F(CountedCloses, AFileOwnerClosesOnItsWayOut) {
    { OwnedFile file(FILE_A); }
    { OwnedFile none; }
    EXPECT_EQ(closedFiles, std::vector<FileHandle>{FILE_A});
    EXPECT_EQ(closedDirectories, Closed{});
}

}  // namespace
}  // namespace quorva::testing
