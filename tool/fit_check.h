// The fit check of /P=<path>: does everything below a path fit on the drive?
#pragma once

#include <string>

namespace quorva::tool {

enum class FitVerdict { Fits, DoesNotFit };

// The total size in bytes of every file below path, at any depth, each file
// with its whole size. A bare drive such as "D:" is measured from its root
// (the text is completed in place; the buffer needs room for one more
// character). 0 for a path that names no directory. Directory links below the
// path are not followed; the path itself may be one. Directories that cannot
// be read are named on stderr.
double ContentSize(char* path);

// Compares the content of path with the free megabytes of the drive: equal
// sizes fit.
FitVerdict CheckFit(const std::string& path, double freeMegabytes);

}  // namespace quorva::tool
