// Directories the platform refuses, on any machine and user (root included):
// for one scope, every directory whose path contains a marker cannot be
// opened for the tree walk's batch reads, or its read fails at once or after
// the first batch. Safe with the walk's threads. A refused open gives the
// system's own access-denied error with its result (ACCESS_DENIED_ERROR), a
// failed read its input/output error (INPUT_OUTPUT_ERROR); neither records
// one, as a result carries its reason by itself.
#pragma once

#include <cerrno>
#include <string>

namespace quorva::testing {

class RefusedDirectories {
public:
    enum class Refuses { OPENING, READING, READING_PART_WAY };

    RefusedDirectories(const std::string& marker, Refuses refuses);
    ~RefusedDirectories();
    RefusedDirectories(const RefusedDirectories&) = delete;
    RefusedDirectories& operator=(const RefusedDirectories&) = delete;

    // The most directories the walk held open at once in this scope.
    static int MostOpen();

    static std::string Describe(Refuses refuses);
};

// errno EACCES, or the Windows error ERROR_ACCESS_DENIED; errno EIO, or
// ERROR_IO_DEVICE.
#ifdef _WIN32
constexpr int ACCESS_DENIED_ERROR = 5;
constexpr int INPUT_OUTPUT_ERROR = 1117;
#else
constexpr int ACCESS_DENIED_ERROR = EACCES;
constexpr int INPUT_OUTPUT_ERROR = EIO;
#endif

// Only counts the directories open at once, refusing nothing.
class CountedDirectories {
public:
    CountedDirectories();
    ~CountedDirectories();
    CountedDirectories(const CountedDirectories&) = delete;
    CountedDirectories& operator=(const CountedDirectories&) = delete;
    int MostOpen() const;
    int OpenNow() const;
    // Directories opened in this scope, each open counted.
    int Opens() const;
};

}  // namespace quorva::testing
