// A unique temporary folder per test, removed afterwards, with a small tree builder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quorva::testing {

// A test's path text (either separator) as the standard library takes it.
std::filesystem::path StandardPath(const std::string& path);

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder in the library's notation of the running platform.
    const std::string& Path() const { return path_; }
    // Path() joined with a relative name ("a\\b.txt" or "a/b.txt").
    std::string operator/(const std::string& relative) const;

    // Creates a file of the given size (sparse beyond a few MiB) and its parents.
    void AddFile(const std::string& relative, uint64_t size = 0, char fill = 'x') const;
    void AddDirectory(const std::string& relative) const;

private:
    std::string path_;
};

}  // namespace quorva::testing
