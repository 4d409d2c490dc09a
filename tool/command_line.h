// The tool's command line: quorva <drive letter> [/P=<path>] [/X].
#pragma once

#include <string>

namespace quorva::tool {

// Longest /P= path the tool takes: a path text of the library with its terminator.
constexpr size_t MAX_CONTENT_PATH_LENGTH = 599;

struct CommandLine {
    bool hasDrive = false;       // false: no argument, show the usage text
    char driveLetter = 0;        // first character of the first argument, as typed
    std::string contentPath;     // empty: no fit check
    bool waitForKey = true;
    bool contentPathTooLong = false;  // a /P= path beyond MAX_CONTENT_PATH_LENGTH was refused
};

// Options are the arguments from the second on, compared by prefix without
// regard to case ("/P=", "/X"); others are ignored. A later /P= replaces an
// earlier one.
CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace quorva::tool
