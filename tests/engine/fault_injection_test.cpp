// Each handle operation the copy and the delete use fails in turn at each of
// its calls: the failure is reported, nothing outside the tree changes, the
// copy loses no source file and leaves no partial file under a final name
// nor a temporary one behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "quorva/engine/copy_walk.h"
#include "quorva/engine/delete_walk.h"
#include "quorva/engine/root_opener.h"
#include "support/engine_fixture.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;
using testing::Call;
using testing::InjectedFault;
using testing::Snapshot;
using testing::TreeSnapshot;

constexpr int CODES[] = {platform::OS_NO_SPACE, platform::OS_IO_ERROR, platform::OS_REFUSED};

void WriteWithHoles(const fs::path& file) {
    testing::WriteFile(file, "");
    fs::resize_file(file, 3 << 20);
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    for (const std::streamoff at : {std::streamoff(1) << 20, std::streamoff(2) << 20}) {
        out.seekp(at);
        out << std::string(4096, 'l');
    }
}

struct Fixture {
    testing::TempDir temp;
    fs::path Root() const { return fs::path(temp.Path()); }
    Fixture() {
        const fs::path root = Root();
        fs::create_directories(root / "baum/sub/tief");
        fs::create_directories(root / "baum/leer");
        fs::create_directories(root / "kanarie");
        fs::create_directories(root / "ziel");
        testing::WriteFile(root / "baum/a.txt", std::string(300000, 'a'));
        testing::WriteFile(root / "baum/sub/b.txt", "bravo");
        testing::WriteFile(root / "baum/sub/tief/c.txt", std::string(70000, 'c'));
        testing::WriteFile(root / "kanarie/x.txt", "kanarie");
        // Holes before, between and after two pieces of data, where the
        // file system keeps holes: each range is a call of its own.
        WriteWithHoles(root / "baum/sub/loch.bin");
        // A copy that finds an older a.txt must leave it whole or replace it whole.
        testing::WriteFile(root / "ziel/a.txt", "alt");
    }
};

class FileDestination : public engine::CopyDestination {
public:
    explicit FileDestination(std::string text) : text_(std::move(text)) {}
    platform::OsResult Open(platform::DirectoryHandle* opened) override {
        return platform::Os().openDirectory(text_.c_str(), opened) == platform::OsCode::OK ? platform::OsCode::OK
                                                                                           : platform::OsCode::REFUSED;
    }

private:
    std::string text_;
};

// True when the copy reported success. openLevels 1 closes every level but
// the deepest, so that each way up goes through the parent open.
bool RunCopy(const Fixture& fixture, size_t openLevels = engine::DEFAULT_OPEN_LEVELS) {
    engine::KeptRoot source;
    if (source.Open((fixture.Root() / "baum").string().c_str()) != platform::OS_OK) return false;
    FileDestination destination((fixture.Root() / "ziel").string());
    engine::CopyOptions options;
    options.openLevels = openLevels;
    const engine::CopyCounts counts = engine::CopyInside(source.Handle(), destination, options);
    return counts.failed == 0 && counts.unreadable == 0 && counts.copied == 4;
}

bool RunDelete(const Fixture& fixture, size_t openLevels = engine::DEFAULT_OPEN_LEVELS) {
    engine::DeleteOptions options;
    options.openLevels = openLevels;
    options.removeDirectories = true;
    bool refused = false;
    const engine::DeleteCounts counts =
        engine::DeleteWithRoot((fixture.Root() / "baum").string().c_str(), options, &refused);
    return !refused && counts.AllGone();
}

void CheckCopy(const Fixture& fixture, const TreeSnapshot& source, bool reported, const std::string& label) {
    const fs::path root = fixture.Root();
    EXPECT_EQ(Snapshot(root / "baum"), source) << label << ": the source changed";
    EXPECT_EQ(testing::ReadFile(root / "kanarie/x.txt"), "kanarie") << label;
    const TreeSnapshot copy = Snapshot(root / "ziel");
    for (const auto& [path, value] : copy) {
        EXPECT_EQ(path.find(".~qv"), std::string::npos) << label << ": a temporary stayed: " << path;
        if (value[0] != 'f') continue;
        const auto original = source.find(path);
        const bool old = path == "a.txt" && value == "f:alt";
        EXPECT_TRUE(old || (original != source.end() && original->second == value))
            << label << ": " << path << " is no whole copy";
    }
    if (reported) {
        for (const char* file : {"a.txt", "sub/b.txt", "sub/loch.bin", "sub/tief/c.txt"}) {
            EXPECT_EQ(copy.count(file) == 1 ? copy.at(file) : "", source.at(file))
                << label << ": reported whole, but " << file << " is not";
        }
    }
}

platform::OsResult NoUnnamedFiles(platform::DirectoryHandle, uint32_t, platform::FileHandle* created) {
    *created = platform::NO_FILE;
    return platform::OsCode::UNSUPPORTED;
}

// Where the system has no files without a name, by temporary names, whose
// copies get their attributes and permissions each by a call of its own.
void FailEveryCopyCall(bool withoutUnnamedFiles) {
    std::optional<testing::ScopedSystemCalls> unnamedOff;
    if (withoutUnnamedFiles) {
        unnamedOff.emplace();
        (*unnamedOff)->createUnnamedFileAt = NoUnnamedFiles;
    }
    for (const Call call : testing::ALL_CALLS) {
        int calls = 0;
        {
            Fixture counting;
            InjectedFault count(call, 0, platform::OS_OK);
            EXPECT_TRUE(RunCopy(counting)) << testing::CallName(call);
            calls = count.Calls();
        }
        const bool mustBeMade =
            call == Call::SET_DIRECTORY_PERMISSIONS || (call == Call::SET_FILE_PERMISSIONS && withoutUnnamedFiles);
        if (mustBeMade) {
            EXPECT_GT(calls, 0) << testing::CallName(call);
        }
        for (int n = 1; n <= calls; ++n) {
            for (const int code : CODES) {
                Fixture fixture;
                const TreeSnapshot source = Snapshot(fixture.Root() / "baum");
                const std::string label =
                    std::string(testing::CallName(call)) + " #" + std::to_string(n) + " code " + std::to_string(code);
                bool reported = false;
                bool fired = false;
                {
                    InjectedFault fault(call, n, code);
                    reported = RunCopy(fixture);
                    fired = fault.Fired();
                }
                EXPECT_TRUE(fired) << label;
                // Closing a source that was read in full loses nothing; any
                // other failure must show in the result.
                if (call != Call::CLOSE_FILE) {
                    EXPECT_FALSE(reported) << label << ": failure reported as success";
                }
                CheckCopy(fixture, source, reported, label);
            }
        }
    }
}

TEST(EngineFaults, CopyReportsEveryFailingCallAndLeavesNoPartialFile) { FailEveryCopyCall(false); }

TEST(EngineFaults, CopyByTemporaryNamesReportsEveryFailingCall) { FailEveryCopyCall(true); }

// Where the system has no files without a name (Windows, some file systems),
// each copy goes by a temporary name: the same whole copies, the older a.txt
// replaced whole, and no temporary left.
TEST(EngineFaults, CopyWithoutUnnamedFilesGoesByATemporaryName) {
    Fixture fixture;
    const TreeSnapshot source = Snapshot(fixture.Root() / "baum");
    bool reported = false;
    {
        InjectedFault unsupported(Call::CREATE_UNNAMED_AT, testing::EVERY_CALL, platform::OS_UNSUPPORTED);
        reported = RunCopy(fixture);
        EXPECT_TRUE(unsupported.Fired());
    }
    EXPECT_TRUE(reported);
    CheckCopy(fixture, source, reported, "without unnamed files");
}

TEST(EngineFaults, DeleteReportsEveryFailingCallAndStaysInsideItsTree) {
    for (const Call call : testing::ALL_CALLS) {
        int calls = 0;
        {
            Fixture counting;
            InjectedFault count(call, 0, platform::OS_OK);
            EXPECT_TRUE(RunDelete(counting)) << testing::CallName(call);
            calls = count.Calls();
        }
        for (int n = 1; n <= calls; ++n) {
            for (const int code : CODES) {
                Fixture fixture;
                const TreeSnapshot outside = Snapshot(fixture.Root() / "ziel");
                const std::string label =
                    std::string(testing::CallName(call)) + " #" + std::to_string(n) + " code " + std::to_string(code);
                bool reported = false;
                {
                    InjectedFault fault(call, n, code);
                    reported = RunDelete(fixture);
                    EXPECT_TRUE(fault.Fired()) << label;
                }
                EXPECT_FALSE(reported) << label << ": failure reported as success";
                EXPECT_EQ(Snapshot(fixture.Root() / "ziel"), outside) << label;
                EXPECT_EQ(testing::ReadFile(fixture.Root() / "kanarie/x.txt"), "kanarie") << label;
            }
        }
    }
}

// The way up to a closed parent through the parent open: when that fails, or
// leads to another directory than the one left, the level is reopened from
// the root, and the copy and the delete still do all they should.
const platform::SystemCalls* realCalls = nullptr;
std::string strayDirectory;
platform::OsResult OpenStrayDirectory(platform::DirectoryHandle, uint64_t, uint64_t,
                                      platform::DirectoryHandle* opened) {
    return realCalls->openDirectory(strayDirectory.c_str(), opened) == platform::OsCode::OK ? platform::OsCode::OK
                                                                                            : platform::OsCode::FAILED;
}

TEST(EngineFaults, AFailingWayUpReopensFromTheRootAndLosesNothing) {
    for (const Call call : testing::FALLBACK_CALLS) {
        for (const bool copy : {true, false}) {
            int calls = 0;
            {
                Fixture counting;
                InjectedFault count(call, 0, platform::OS_OK);
                EXPECT_TRUE(copy ? RunCopy(counting, 1) : RunDelete(counting, 1)) << testing::CallName(call);
                calls = count.Calls();
            }
            EXPECT_GT(calls, 0) << testing::CallName(call) << ": the way up never took it";
            for (int n = 1; n <= calls; ++n) {
                for (const int code : CODES) {
                    Fixture fixture;
                    const TreeSnapshot source = Snapshot(fixture.Root() / "baum");
                    const std::string label = std::string(testing::CallName(call)) + (copy ? " copy #" : " delete #") +
                                              std::to_string(n) + " code " + std::to_string(code);
                    InjectedFault fault(call, n, code);
                    if (copy) {
                        EXPECT_TRUE(RunCopy(fixture, 1)) << label;
                        CheckCopy(fixture, source, true, label);
                    } else {
                        EXPECT_TRUE(RunDelete(fixture, 1)) << label;
                        EXPECT_FALSE(fs::exists(fixture.Root() / "baum")) << label;
                    }
                    EXPECT_TRUE(fault.Fired()) << label;
                }
            }
        }
    }
    for (const bool copy : {true, false}) {
        Fixture fixture;
        const TreeSnapshot source = Snapshot(fixture.Root() / "baum");
        testing::ScopedSystemCalls os;
        realCalls = &platform::RealSystemCalls();
        strayDirectory = (fixture.Root() / "kanarie").string();
        os->openParentDirectory = OpenStrayDirectory;
        if (copy) {
            EXPECT_TRUE(RunCopy(fixture, 1)) << "parent open leads elsewhere";
            CheckCopy(fixture, source, true, "parent open leads elsewhere");
        } else {
            EXPECT_TRUE(RunDelete(fixture, 1)) << "parent open leads elsewhere";
        }
        EXPECT_EQ(testing::ReadFile(fixture.Root() / "kanarie/x.txt"), "kanarie");
    }
}

}  // namespace
}  // namespace quorva
