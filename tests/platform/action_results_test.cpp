// The calls of the seam that act answer in one convention: OS_OK, or the
// OS_* code of what failed with the system's reason carried along. A
// caller that still took one of them for a bool would read every success as
// a failure; these cases tell the two apart on every backend.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "quorva/platform/calendar.h"
#include "platform/handle_fixture.h"
#include "quorva/platform/native_error.h"
#include "quorva/platform/system_calls.h"
#include "support/temp_dir.h"

namespace quorva::testing {
namespace {

using platform::Os;

// A call to try and the OS_* code it should answer. The call is stored, not made, when a table is
// built: it runs when the loop reaches its row, so rows that share files or buffers depend on
// their order.
struct Action {
    const char* what;
    std::function<platform::OsResult()> act;
    int result;
};

// A file of tree open for reading and a new one beside it open for writing,
// both closed at the end of the scope.
struct OpenCopy {
    // Stops at the first step that fails, which leaves the file handles at NO_FILE for Opened to
    // report. The entry's status is read through the parent's handle first, because openFileAt is
    // given it together with the name.
    OpenCopy(const TempDir& tree, const std::string& source, const std::string& target)
        : sourceParent(tree / source), targetParent(tree / target) {
        platform::EntryStatus status;
        if (sourceParent.result != platform::OS_OK || targetParent.result != platform::OS_OK) return;
        if (Os().statusAt(sourceParent.directory.handle, sourceParent.Token(), &status) != platform::OS_OK) return;
        (void)Os().openFileAt(sourceParent.directory.handle, sourceParent.Token(), &status, &from.handle);
        (void)Os().createFileAt(targetParent.directory.handle, targetParent.Token(), &to.handle);
    }
    // To be asked before the handles are used, since the constructor has no other way to tell that
    // it stopped early.
    bool Opened() const { return from.handle != platform::NO_FILE && to.handle != platform::NO_FILE; }

    // Declared ahead of the files: members are destroyed in reverse order, so the files are closed
    // first and the directories they were opened through afterwards.
    ParentOf sourceParent;
    ParentOf targetParent;
    FileOwner from;
    FileOwner to;
};

// The working directory as it was, back at the end of the scope: a drive
// change on Windows moves it.
class WorkingDirectoryKept {
public:
    WorkingDirectoryKept() : saved_(Os().saveWorkingDirectory()) {}
    // Restores before releasing, because the saved directory is no longer there to go back to once
    // it has been released.
    ~WorkingDirectoryKept() {
        (void)Os().restoreWorkingDirectory(saved_);
        Os().releaseWorkingDirectory(saved_);
    }
    // A copy would release the same saved directory a second time.
    WorkingDirectoryKept(const WorkingDirectoryKept&) = delete;
    WorkingDirectoryKept& operator=(const WorkingDirectoryKept&) = delete;

private:
    platform::SavedDirectory saved_;
};

TEST(ActionResults, WhatSucceedsAnswersOk) {
    TempDir tree;
    tree.AddFile("datei.txt", 100);
    tree.AddDirectory("ordner");
    const std::string file = tree / "datei.txt";
    const std::string directory = tree / "ordner";
    const platform::FileTime written = platform::FileTimeFromUnixSeconds(1199142000);
    const WorkingDirectoryKept kept;
    // Creates kopie.txt beside the source before the table runs, which is why the directory
    // listing below counts three entries and not two.
    OpenCopy copy(tree, "datei.txt", "kopie.txt");
    ASSERT_TRUE(copy.Opened());
    // Holds the whole file of 100 bytes. The second copy row asks for 0 bytes with a buffer size
    // of 0, which has to succeed as well, even though the first row has already read the source to
    // its end.
    char block[100];
    const Action cases[] = {
        {"setAttributes", [&] { return Os().setAttributes(file.c_str(), 0); }, platform::OS_OK},
        {"setFileTimes", [&] { return Os().setFileTimes(file.c_str(), nullptr, nullptr, &written); }, platform::OS_OK},
        {"copyFileData", [&] { return Os().copyFileData(copy.from.handle, copy.to.handle, 100, block, sizeof(block)); },
         platform::OS_OK},
        {"copyFileData of nothing", [&] { return Os().copyFileData(copy.from.handle, copy.to.handle, 0, block, 0); },
         platform::OS_OK},
        {"openDirectory",
         [&] {
             DirectoryOwner opened;
             return Os().openDirectory(directory.c_str(), &opened.handle);
         },
         platform::OS_OK},
        {"readDirectoryBatch to the end",
         [&] {
             DirectoryOwner opened;
             const platform::OsResult open = Os().openDirectory(tree.Path().c_str(), &opened.handle);
             // Hands on the failure of the open itself, so that the message names its code and not
             // that of a read on a handle that was never opened.
             if (!open.Ok()) return open;
             alignas(8) char buffer[platform::DIRECTORY_BATCH_MINIMUM];
             platform::DirectoryBatch batch{buffer, sizeof(buffer), 0, 0, false};
             size_t records = 0;
             platform::OsResult read;
             // An OK with a count of 0 marks the end of the directory. A failed read leaves the
             // loop too, and read then still holds the failure for the return below.
             while ((read = Os().readDirectoryBatch(opened.handle, &batch)).Ok() && batch.count > 0) {
                 records += batch.count;
             }
             // datei.txt, ordner and kopie.txt; the end is OS_OK as well.
             return records == 3 ? read : platform::OsResult(platform::OsCode::FAILED);
         },
         platform::OS_OK},
        {"flushOutput", [&] { return Os().flushOutput(stdout); }, platform::OS_OK},
        {"findClose",
         [&] {
             platform::DirectoryEntry entry;
             const platform::SearchHandle search = Os().findFirst((tree / "*.*").c_str(), &entry);
             // A search that never began answers GONE, so that it cannot pass for a successful
             // close.
             return search == platform::NO_SEARCH ? platform::OsCode::GONE : Os().findClose(search);
         },
         platform::OS_OK},
        {"getWorkingDirectory",
         [&] {
             char buffer[4096];
             return Os().getWorkingDirectory(buffer, sizeof(buffer));
         },
         platform::OS_OK},
        {"changeDrive C", [&] { return Os().changeDrive(3); }, platform::OS_OK},
        {"diskFreeBytes",
         [&] {
             uint64_t available = 0;
             return Os().diskFreeBytes(directory.c_str(), &available);
         },
         platform::OS_OK},
        {"volumeLayout",
         [&] {
             platform::VolumeLayout layout;
             return Os().volumeLayout(directory.c_str(), &layout);
         },
         platform::OS_OK},
    };
    // Compares the codes by name, so a mismatch prints as OS_GONE or the like and not as a bare
    // number.
    for (const Action& c : cases) EXPECT_RESULT(c.result, c.act()) << c.what;
}

// A path whose directory is missing: each call says so, and why.
TEST(ActionResults, AMissingPathIsGoneWithItsReason) {
    TempDir tree;
    // The directory part is what is missing, not just the file, so even calls that ask about the
    // volume have nothing to go by.
    const std::string missing = tree / "fehlt\\nichts.txt";
    const platform::FileTime written = platform::FileTimeFromUnixSeconds(1199142000);
    const Action cases[] = {
        {"setAttributes", [&] { return Os().setAttributes(missing.c_str(), 0); }, platform::OS_GONE},
        {"setFileTimes", [&] { return Os().setFileTimes(missing.c_str(), nullptr, nullptr, &written); },
         platform::OS_GONE},
        {"openDirectory",
         [&] {
             DirectoryOwner opened;
             return Os().openDirectory(missing.c_str(), &opened.handle);
         },
         platform::OS_GONE},
        {"diskFreeBytes",
         [&] {
             uint64_t available = 0;
             return Os().diskFreeBytes(missing.c_str(), &available);
         },
         platform::OS_GONE},
    };
    for (const Action& c : cases) {
        // Empties the thread's record before the call. Otherwise a code left by the row before,
        // which fails for the same reason, could satisfy the last check although this call
        // recorded nothing.
        platform::ClearNativeError();
        const platform::OsResult result = c.act();
        EXPECT_RESULT(c.result, result) << c.what;
        // The cause has the same name on every backend and can be checked outright. The code is
        // the system's own number, so it is compared only with the record.
        EXPECT_EQ(result.native.cause, platform::ErrorCause::NOT_FOUND) << c.what;
        EXPECT_EQ(platform::LastNativeError().code, result.native.code) << c.what << ": the record keeps the same";
    }
}

// The reason goes with the result: a later failure on the same thread
// changes the thread's record, never a result already given.
TEST(ActionResults, AResultKeepsItsReasonPastALaterFailure) {
    TempDir tree;
    tree.AddDirectory("ordner");
    const std::string missing = tree / "fehlt";
    DirectoryOwner opened;
    const platform::OsResult first = Os().openDirectory(missing.c_str(), &opened.handle);
    ASSERT_RESULT(platform::OS_GONE, first);
    // Fails in a different way from the first call, because the directory is already there.
    const platform::OsResult second = Os().makeDirectory((tree / "ordner").c_str());
    ASSERT_RESULT(platform::OS_EXISTS, second);
    EXPECT_NE(second.native.code, 0);
    // The two codes must differ, or the next check could not tell which of the failures the record
    // holds.
    EXPECT_NE(second.native.code, first.native.code);
    EXPECT_EQ(platform::LastNativeError().code, second.native.code) << "the record holds the later failure";
    EXPECT_EQ(first.native.cause, platform::ErrorCause::NOT_FOUND) << "the first result still tells its own";
    EXPECT_NE(first.native.code, 0);
    const platform::OsResult success = Os().makeDirectory((tree / "neu").c_str());
    EXPECT_TRUE(success.Ok());
    EXPECT_EQ(success.native.cause, platform::ErrorCause::NONE) << "a success carries no reason";
}

TEST(ActionResults, FailuresAnswerTheCodeOfWhatFailed) {
    TempDir tree;
    tree.AddFile("kurz.txt", 10);
    const std::string file = tree / "kurz.txt";
    OpenCopy copy(tree, "kurz.txt", "kopie.txt");
    ASSERT_TRUE(copy.Opened());
    char block[20];
    // Eight bytes take "bleibt" with its terminator, seven in all. The two rows that offer a size
    // of 1 and 0 must not touch it, which is checked after the loop.
    char buffer[8];
    std::strcpy(buffer, "bleibt");
    // The drive rows try numbers outside 1 to 26: 0 and 27 lie directly beside the range, and 'c'
    // - 64 is 99 - 64 = 35, where 'C' - 64 would be 3.
    const Action cases[] = {
        // Ten bytes where twenty were asked for.
        {"copyFileData past the end",
         [&] { return Os().copyFileData(copy.from.handle, copy.to.handle, 20, block, sizeof(block)); },
         platform::OS_GONE},
        {"openDirectory of a file",
         [&] {
             DirectoryOwner opened;
             return Os().openDirectory(file.c_str(), &opened.handle);
         },
         platform::OS_GONE},
        {"findClose of no search", [] { return Os().findClose(platform::NO_SEARCH); }, platform::OS_FAILED},
        // No working directory fits in one byte, its terminator's.
        {"getWorkingDirectory too long", [&] { return Os().getWorkingDirectory(buffer, 1); }, platform::OS_FAILED},
        {"getWorkingDirectory without room", [&] { return Os().getWorkingDirectory(buffer, 0); }, platform::OS_FAILED},
        {"changeDrive 0", [] { return Os().changeDrive(0); }, platform::OS_WRONG_KIND},
        {"changeDrive 27", [] { return Os().changeDrive(27); }, platform::OS_WRONG_KIND},
        // The number a lower-case letter gives as an upper-case one would.
        {"changeDrive c", [] { return Os().changeDrive('c' - 64); }, platform::OS_WRONG_KIND},
    };
    for (const Action& c : cases) EXPECT_RESULT(c.result, c.act()) << c.what;
    EXPECT_STREQ(buffer, "bleibt") << "a working directory that does not fit leaves the buffer as it was";
    // Called once more because the loop compares only the codes and drops the results, while here
    // the system's reason is wanted as well.
    const platform::OsResult tooLong = Os().getWorkingDirectory(buffer, 1);
    EXPECT_RESULT(platform::OS_FAILED, tooLong);
    EXPECT_NE(tooLong.native.code, 0) << "why the working directory does not fit";
}

}  // namespace
}  // namespace quorva::testing
