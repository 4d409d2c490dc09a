// The total size of everything below a directory, at any depth.
#pragma once

#include <cstdint>
#include <string>

namespace quorva {

struct ContentTotal {
    uint64_t bytes = 0;        // whole 64-bit sizes, summed exactly
    uint64_t files = 0;
    uint64_t directories = 0;  // read, the start included
    uint64_t unreadable = 0;   // directories that exist but could not be read
    // With ContentOptions::allocationUnit: each file's size rounded up to a
    // whole number of units (an empty file takes none) plus one unit for each
    // directory met, read or unreadable, the start included. 0 otherwise.
    uint64_t allocated = 0;
    // With ContentOptions::fileSizeLimit: the files of at least that size, and
    // the full path of the one that comes first in byte order (so the answer
    // does not depend on the order of the walk); "" when there is none.
    uint64_t filesAtLimit = 0;
    std::string firstFileAtLimit;
};

// Called with the full path of each directory that exists but cannot be read;
// its content is missing from the total.
using UnreadableDirectory = void (*)(const char* path, void* context);

// What the walk has counted so far.
struct ContentProgress {
    uint64_t bytes = 0;
    uint64_t files = 0;
    uint64_t directories = 0;
};

// Called on the thread that called SumContent, often while the walk runs
// (after each directory read, and every few hundred entries of a large one);
// it must be cheap and decides itself whether to show anything.
using ContentProgressReport = void (*)(const ContentProgress& soFar, void* context);

struct ContentOptions {
    UnreadableDirectory unreadable = nullptr;
    ContentProgressReport progress = nullptr;
    void* context = nullptr;        // handed to both callbacks
    uint64_t allocationUnit = 0;    // > 0: fill ContentTotal::allocated
    uint64_t fileSizeLimit = 0;     // > 0: fill filesAtLimit and firstFileAtLimit
};

// Sums the sizes of all files in path and in all directories below it, hidden
// and system ones included, through the directory scanner.
// - "D:" is taken as the root of D:. A path that names no directory (missing,
//   a file) gives an empty total and no report.
// - Directory links below path (symbolic links, junctions: entries with
//   ATTRIBUTE_REPARSE_POINT) are not entered, so a link loop cannot make the
//   walk endless; path itself may be a link and is followed.
// - No depth or path length is too much. Directories near the start are read
//   as names of the working directory, which the walk moves by names and
//   ".." (never to a path longer than some platforms hold as a working
//   directory) and puts back before returning; deeper ones are read by their
//   whole path, and beyond what the platform opens at once by stepping into
//   them. A directory that cannot be reached counts as unreadable.
// - The walk keeps an explicit stack of names and at most one open search:
//   memory grows with the names waiting, never with C++ frames or handles.
ContentTotal SumContent(const char* path, const ContentOptions& options);

// The byte sum alone, with unreadable directories reported.
ContentTotal SumContent(const char* path, UnreadableDirectory unreadable, void* context);

}  // namespace quorva
