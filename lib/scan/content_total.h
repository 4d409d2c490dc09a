// The total size of everything below a directory, at any depth.
#pragma once

#include <cstdint>

namespace quorva {

struct ContentTotal {
    uint64_t bytes = 0;        // whole 64-bit sizes, summed exactly
    uint64_t files = 0;
    uint64_t directories = 0;  // read, the start included
    uint64_t unreadable = 0;   // directories that exist but could not be read
};

// Called with the full path of each directory that exists but cannot be read;
// its content is missing from the total.
using UnreadableDirectory = void (*)(const char* path, void* context);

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
ContentTotal SumContent(const char* path, UnreadableDirectory unreadable, void* context);

}  // namespace quorva
