/*
 * Makes, changes and inspects files for tests, and guards the working directory around each of
 * them. Content, existence and size go through the standard library by way of StandardPath, while
 * attributes, directory entries and times go through platform::Os(), so replaced system calls can
 * affect those. FilesTest notes the working directory in SetUp, and TearDown compares it, restores
 * the system calls and changes back, in that order.
 */
#include "support/files_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "quorva/platform/calendar.h"
#include "quorva/platform/system_calls.h"

namespace fs = std::filesystem;

namespace quorva::testing {

namespace {

// The buffer starts zeroed, so a call that fails without writing gives an empty string instead of
// garbage.
std::string CurrentDirectory() {
    char buffer[4096] = {};
    (void)platform::Os().getWorkingDirectory(buffer, sizeof(buffer));
    return buffer;
}

}  // namespace

// An xorshift generator that keeps the low byte of each state, so equal size and seed give equal
// bytes. The state must not start at 0, where it would stay; only a seed equal to the constant
// leads there.
std::string PatternBytes(uint64_t size, unsigned seed) {
    std::string bytes(static_cast<size_t>(size), '\0');
    uint32_t state = 2463534242u ^ seed;
    for (size_t i = 0; i < bytes.size(); ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        bytes[i] = static_cast<char>(state & 0xFF);
    }
    return bytes;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(StandardPath(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // ASSERT leaves only this helper; the calling test goes on unless it checks for the failure.
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(StandardPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Looks at the link itself, so a dangling link counts as existing.
bool PathExists(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(StandardPath(path), error));
}

// Returns 0 both for an empty file and when the size cannot be read; PathExists helps to tell them
// apart.
uint64_t SizeOf(const std::string& path) {
    std::error_code error;
    const auto size = fs::file_size(StandardPath(path), error);
    return error ? 0 : static_cast<uint64_t>(size);
}

uint32_t AttributesOf(const std::string& path) { return platform::Os().getAttributes(path.c_str()); }

bool EntryOf(const std::string& path, platform::DirectoryEntry* entry) {
    auto& os = platform::Os();
    const platform::SearchHandle search = os.findFirst(path.c_str(), entry);
    if (search == platform::NO_SEARCH) return false;
    (void)os.findClose(search);
    return true;
}

void SetTimes(const std::string& path, int64_t accessTime, int64_t writeTime) {
    const platform::FileTime access = platform::FileTimeFromUnixSeconds(accessTime);
    const platform::FileTime write = platform::FileTimeFromUnixSeconds(writeTime);
    ASSERT_EQ(platform::Os().setFileTimes(path.c_str(), &write, &access, &write), platform::OS_OK) << path;
}

void SetReadOnlyBit(const std::string& path, bool readOnly) {
    const uint32_t attributes = AttributesOf(path);
    // Checked before the bit is changed, or the error value would be written back as attributes.
    ASSERT_NE(attributes, platform::INVALID_ATTRIBUTES) << path;
    const uint32_t wanted =
        readOnly ? (attributes | platform::ATTRIBUTE_READONLY) : (attributes & ~platform::ATTRIBUTE_READONLY);
    ASSERT_EQ(platform::Os().setAttributes(path.c_str(), wanted), platform::OS_OK) << path;
}

// Probes once and keeps the answer: a temporary path such as "C:\x" has its colon at index 1.
bool IsWindowsBuild() {
    static const bool windows = [] {
        TempDir probe;
        return probe.Path().size() > 1 && probe.Path()[1] == ':';
    }();
    return windows;
}

void FilesTest::SetUp() { workingDirectory_ = CurrentDirectory(); }

void FilesTest::TearDown() {
    // EXPECT, not ASSERT, so the clean-up below runs even after a mismatch.
    EXPECT_EQ(CurrentDirectory(), workingDirectory_) << "the working directory was left changed";
    platform::RestoreSystemCalls();
    // The folder goes with the fixture; make sure nothing of ours is current in it.
    (void)platform::Os().changeDirectory(workingDirectory_.c_str());
}

std::string FilesTest::Path(const std::string& relative) const { return temp_.Path() + "\\" + relative; }

std::string FilesTest::PathOfLength(size_t length, const std::string& tag, size_t directoryLength) const {
    std::string directory = temp_.Path() + "\\" + tag;
    // With 35 characters so far and directoryLength 500, the levels are 150, 150, 150 and 11 long,
    // giving 186, 337, 488 and 500. A single missing character is left out, as a separator alone
    // makes no level.
    while (directory.size() + 1 < directoryLength) {
        const size_t level = std::min<size_t>(directoryLength - directory.size() - 1, 150);
        directory += "\\" + std::string(level, 'd');
    }
    std::error_code error;
    fs::create_directories(StandardPath(directory), error);
    EXPECT_FALSE(error) << "cannot create " << directory;
    // Leaves room for a separator and at least two name characters: a directory of 160 needs a
    // length of 163 or more.
    EXPECT_LT(directory.size() + 2, length) << "directory too long for a path of " << length;
    const size_t nameLength = length - directory.size() - 1;
    std::string name(nameLength, 'f');
    // Five characters become "f.dat"; four or fewer stay plain, so the name is never just an
    // extension.
    if (nameLength > 4) name.replace(nameLength - 4, 4, ".dat");
    std::string path = directory + "\\" + name;
    EXPECT_EQ(path.size(), length);
    return path;
}

}  // namespace quorva::testing
