// Each system call the single-file copies and the move to another file system
// make fails in turn at each of its calls: a failure is reported (but where a
// call only decides what the copy may keep, its owner, a failing close of the
// source that was read in full), nothing is ever half written under the final
// name, an older destination stays whole unless it was replaced whole, and
// the source is never lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "quorva/files/file_copy_keep_times.h"
#include "quorva/files/file_copy_verified.h"
#include "quorva/files/file_move.h"
#include "support/engine_fixture.h"
#include "support/files_fixture.h"

namespace quorva::testing {
namespace {

constexpr int CODES[] = {platform::OS_NO_SPACE, platform::OS_IO_ERROR, platform::OS_REFUSED};

// The rename of the source reports another file system, so that the move by
// copy runs on any machine (the copy itself is real); the renames that set
// an older destination aside stay real.
std::string movedSource;
platform::OsResult CrossDevice(const char* from, const char* to) {
    if (movedSource == from) return platform::OsCode::CROSS_DEVICE;
    return platform::RealSystemCalls().renameFile(from, to);
}

// A call whose failure the operation gets over: it loses nothing and may
// report success. Where the directory refuses a new entry, the older file
// is written where it stands.
bool Tolerated(Call call, int code, bool older) {
    const bool creates = call == Call::CREATE_UNNAMED_AT || call == Call::CREATE_FILE_AT;
    return call == Call::CLOSE_FILE || call == Call::OWNER_OF_FILE || call == Call::SET_FILE_OWNER ||
           call == Call::OPEN_FILE_AT || (creates && code == platform::OS_REFUSED && older);
}

struct Operation {
    const char* name;
    std::function<int(const std::string&, const std::string&)> run;
    bool moves;
    bool replacesReadOnly;
};

const Operation OPERATIONS[] = {
    {"CopyFileKeepTimes",
     [](const std::string& s, const std::string& d) { return CopyFileKeepTimes(s.c_str(), d.c_str()); }, false, true},
    {"CopyFileVerified with attributes",
     [](const std::string& s, const std::string& d) { return CopyFileVerified(s.c_str(), d.c_str(), 1, 1); }, false,
     true},
    {"CopyFileVerified",
     [](const std::string& s, const std::string& d) { return CopyFileVerified(s.c_str(), d.c_str()); }, false, false},
    {"MoveFileLong to another file system",
     [](const std::string& s, const std::string& d) {
         ScopedSystemCalls calls;
         movedSource = s;
         calls->renameFile = CrossDevice;
         return MoveFileLong(s.c_str(), d.c_str());
     },
     true, true},
};

platform::OsResult Refused(platform::DirectoryHandle, uint32_t, platform::FileHandle* created) {
    *created = platform::NO_FILE;
    return platform::OsCode::REFUSED;
}
platform::OsResult RefusedName(platform::DirectoryHandle, platform::NameToken, platform::FileHandle* created) {
    *created = platform::NO_FILE;
    return platform::OsCode::REFUSED;
}

// What the destination's directory and the source are like.
struct Scenario {
    const char* name;
    bool older;  // an older destination stands there
    bool refusing;  // its directory takes no new entry: the older file is written in place
    bool readOnly;  // the older file is read-only
    bool linkSource;  // the source is a link (copied through, moved as a link)
};

const Scenario SCENARIOS[] = {
    {"", false, false, false, false},
    {" over an older file", true, false, false, false},
    {" over an older file in a directory that takes no new entry", true, true, false, false},
    {" over an older read-only file in a directory that takes no new entry", true, true, true, false},
    {" of a link", false, false, false, true},
};

// Stands in for a directory that takes no new entry, where the scenario asks.
void RefuseNewEntries(const Scenario& scenario, std::optional<ScopedSystemCalls>* refusing) {
    if (!scenario.refusing) return;
    refusing->emplace();
    (**refusing)->createUnnamedFileAt = Refused;
    (**refusing)->createFileAt = RefusedName;
}

// Whether the operation is made in the scenario: a move replaces an older
// file by setting it aside, and moving a link to another volume is refused
// on Windows; only the copies that replace read-only files take one.
bool Applies(const Operation& operation, const Scenario& scenario) {
    if (scenario.linkSource && IsWindowsBuild()) return false;
    if (scenario.refusing && operation.moves) return false;
    return !scenario.readOnly || operation.replacesReadOnly;
}

class SingleFileFaultsTest : public FilesTest {
protected:
    const std::string content_ = PatternBytes(300000, 7);

    void Prepare(const Scenario& scenario) {
        auto& os = platform::RealSystemCalls();
        for (const char* name : {"quelle.bin", "ziel.bin", "inhalt.bin"}) {
            (void)os.setAttributes(Path(name).c_str(), 0);
            (void)os.removeFile(Path(name).c_str());
        }
        if (scenario.linkSource) {
            WriteBytes(Path("inhalt.bin"), content_);
            std::filesystem::create_symlink("inhalt.bin", StandardPath(Path("quelle.bin")));
        } else {
            WriteBytes(Path("quelle.bin"), content_);
        }
        if (!scenario.older) return;
        WriteBytes(Path("ziel.bin"), "alt");
        if (scenario.readOnly) SetReadOnlyBit(Path("ziel.bin"), true);
    }

    void Check(const Operation& operation, const Scenario& scenario, bool reported, const std::string& label) {
        const bool sourceThere = PathExists(Path("quelle.bin"));
        const bool destinationThere = PathExists(Path("ziel.bin"));
        const std::string destination = destinationThere ? ReadBytes(Path("ziel.bin")) : "";
        if (reported) {
            EXPECT_EQ(destination, content_) << label << ": reported whole, but it is not";
        } else if (!scenario.refusing) {
            // Written in place, a failure loses the older content, as said.
            EXPECT_TRUE(!destinationThere || destination == content_ || (scenario.older && destination == "alt"))
                << label << ": a partial copy under the final name";
        }
        if (operation.moves && reported) {
            EXPECT_FALSE(sourceThere) << label << ": moved, but the source stayed";
        } else if (operation.moves) {
            // Never in two places, never lost.
            EXPECT_TRUE(sourceThere != (destination == content_)) << label;
            if (sourceThere) {
                EXPECT_EQ(ReadBytes(Path("quelle.bin")), content_) << label;
            }
        } else {
            EXPECT_EQ(ReadBytes(Path("quelle.bin")), content_) << label << ": the source changed";
        }
        if (scenario.linkSource) {
            EXPECT_EQ(ReadBytes(Path("inhalt.bin")), content_) << label << ": the link's target changed";
        }
        platform::DirectoryEntry entry;
        EXPECT_FALSE(EntryOf(Path(".~qv*"), &entry)) << label << ": a temporary stayed";
    }
};

TEST_F(SingleFileFaultsTest, EveryFailingCallIsReportedAndLeavesNoPartialFile) {
    for (const Operation& operation : OPERATIONS) {
        for (const Scenario& scenario : SCENARIOS) {
            if (!Applies(operation, scenario)) continue;
            std::optional<ScopedSystemCalls> refusing;
            RefuseNewEntries(scenario, &refusing);
            const std::string what = std::string(operation.name) + scenario.name;
            for (const Call call : ALL_CALLS) {
                int calls = 0;
                {
                    Prepare(scenario);
                    InjectedFault count(call, 0, platform::OS_OK);
                    EXPECT_EQ(operation.run(Path("quelle.bin"), Path("ziel.bin")), 0) << what << " " << CallName(call);
                    calls = count.Calls();
                }
                if (call == Call::COPY_FILE_DATA && !(scenario.linkSource && operation.moves)) {
                    EXPECT_GT(calls, 0) << what;
                }
                for (int n = 1; n <= calls; ++n) {
                    for (const int code : CODES) {
                        const std::string label =
                            what + ", " + CallName(call) + " #" + std::to_string(n) + " code " + std::to_string(code);
                        Prepare(scenario);
                        bool reported = false;
                        {
                            InjectedFault fault(call, n, code);
                            reported = operation.run(Path("quelle.bin"), Path("ziel.bin")) == 0;
                            EXPECT_TRUE(fault.Fired()) << label;
                        }
                        if (!Tolerated(call, code, scenario.older)) {
                            EXPECT_FALSE(reported) << label << ": failure reported as success";
                        }
                        Check(operation, scenario, reported, label);
                    }
                }
            }
        }
    }
}

// Every call the single-file copies and the move added to the table is made
// by one of the scenarios above, so that each one's failure is tried.
TEST_F(SingleFileFaultsTest, TheScenariosReachEveryNewCall) {
    std::vector<Call> wanted = {Call::STATUS_OF_PATH, Call::OPEN_FILE_OF_PATH, Call::OPEN_FOR_WRITING_AT,
                                Call::SET_ENTRY_ATTRIBUTES_AT};
    if (!IsWindowsBuild()) {
        for (const Call call : {Call::OWNER_OF_FILE, Call::SET_FILE_OWNER, Call::COPY_EXTENDED_ATTRIBUTES,
                                Call::READ_LINK_AT, Call::MAKE_LINK_AT}) {
            wanted.push_back(call);
        }
    }
    for (const Call call : wanted) {
        int calls = 0;
        for (const Operation& operation : OPERATIONS) {
            for (const Scenario& scenario : SCENARIOS) {
                if (!Applies(operation, scenario)) continue;
                std::optional<ScopedSystemCalls> refusing;
                RefuseNewEntries(scenario, &refusing);
                Prepare(scenario);
                InjectedFault count(call, 0, platform::OS_OK);
                (void)operation.run(Path("quelle.bin"), Path("ziel.bin"));
                calls += count.Calls();
            }
        }
        EXPECT_GT(calls, 0) << CallName(call) << " is never made";
    }
}

}  // namespace
}  // namespace quorva::testing
