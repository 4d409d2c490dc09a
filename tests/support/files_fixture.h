// Fixture of the file-operation tests: a temporary folder per test, paths in
// the library's notation (backslashes), real files written and read back
// independently of the code under test, and a check that no call left the
// working directory changed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "quorva/platform/os_types.h"
#include "support/temp_dir.h"

namespace quorva::testing {

// Deterministic content that differs from chunk to chunk, so a chunk written
// twice, skipped or out of order shows.
std::string PatternBytes(uint64_t size, unsigned seed = 1);

// Whole-file read and write through the standard library.
void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);
bool PathExists(const std::string& path);
uint64_t SizeOf(const std::string& path);

// The attribute word and the entry as the platform reports them.
uint32_t AttributesOf(const std::string& path);
bool EntryOf(const std::string& path, platform::DirectoryEntry* entry);
// Sets last-access and last-write time (seconds since 1970 UTC) of a file.
void SetTimes(const std::string& path, int64_t accessTime, int64_t writeTime);
void SetReadOnlyBit(const std::string& path, bool readOnly);

// The Win32 backend runs where paths begin with a drive letter.
bool IsWindowsBuild();

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // temp() joined with a relative name in library notation.
    std::string Path(const std::string& relative) const;

    // A file path of exactly length characters: directory levels below the
    // temporary folder make the directory about directoryLength characters
    // long (each level under 200), the file name fills up the rest.
    // The directory is created, the file is not.
    std::string PathOfLength(size_t length, const std::string& tag, size_t directoryLength = 160) const;

    TempDir temp_;

private:
    std::string workingDirectory_;
};

}  // namespace quorva::testing
