// Open directories and files of the handle operations for tests, closed again
// at the end of their scope (on failure too), and the independent views of a
// tree that the tests compare the operations with.
#pragma once

#include <cstdint>
#include <string>

#include "quorva/platform/system_calls.h"

namespace quorva::testing {

// An OS_* result by its name, for messages that say what came instead.
std::string ResultName(int result);
inline std::string ResultName(const platform::OsResult& result) { return ResultName(result.Code()); }

#define EXPECT_RESULT(expected, actual) \
    EXPECT_EQ(::quorva::testing::ResultName(expected), ::quorva::testing::ResultName(actual))
#define ASSERT_RESULT(expected, actual) \
    ASSERT_EQ(::quorva::testing::ResultName(expected), ::quorva::testing::ResultName(actual))

class DirectoryOwner {
public:
    DirectoryOwner() = default;
    explicit DirectoryOwner(platform::DirectoryHandle handle) : handle(handle) {}
    ~DirectoryOwner() { Close(); }
    DirectoryOwner(const DirectoryOwner&) = delete;
    DirectoryOwner& operator=(const DirectoryOwner&) = delete;
    void Close();

    platform::DirectoryHandle handle = platform::NO_DIRECTORY;
};

class FileOwner {
public:
    FileOwner() = default;
    ~FileOwner() { (void)Close(); }
    FileOwner(const FileOwner&) = delete;
    FileOwner& operator=(const FileOwner&) = delete;
    // The close's own result (OS_OK or an OS_* code).
    platform::OsResult Close();

    platform::FileHandle handle = platform::NO_FILE;
};

// openParentOf of a path text, with its result.
struct ParentOf {
    explicit ParentOf(const std::string& path);
    platform::NameToken Token() const { return last.Token(); }

    int result;
    DirectoryOwner directory;
    platform::NameTokenBuffer last;
};

// A name token kept as bytes.
struct TokenBytes {
    std::string bytes;
    platform::NameToken Token() const { return platform::NameToken{bytes.data(), static_cast<uint16_t>(bytes.size())}; }
};

// The token a batch read of directory gives for the entry whose name is
// name; empty when no entry is called so.
TokenBytes ListedToken(const std::string& directory, const std::string& name);

// The identity of the directory at path, as an open of it by path reports
// it; 0 when it cannot be opened.
uint64_t DirectoryIdentity(const std::string& path);

bool Exists(const std::string& path);
std::string Content(const std::string& path);
void WriteContent(const std::string& path, const std::string& content);

}  // namespace quorva::testing
