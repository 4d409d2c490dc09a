// The tool's command line: quorva <drive letter> [/P=<path>] [/C] [/X], or a
// request for help or the version.
#pragma once

#include <string>

namespace quorva::tool {

// Longest /P= path the tool takes: a path text of the library with its terminator.
constexpr size_t MAX_CONTENT_PATH_LENGTH = 599;

struct CommandLine {
    bool hasDrive = false;       // false: no argument, show the usage text
    // A first argument /?, -?, /h, -h or --help (any case): the usage text,
    // without the key wait. --version (any case): the banner line. No drive
    // letter is "/" or "-", so these take nothing away from a drive.
    bool showHelp = false;
    bool showVersion = false;
    char driveLetter = 0;        // first character of the first argument, as typed
    std::string contentPath;     // empty: no fit check
    bool waitForKey = true;
    // /C: the content counts as it would take up the drive, in whole
    // allocation units, and files too big for the drive's file system do not fit.
    bool countAllocation = false;
    bool contentPathTooLong = false;  // a /P= path beyond MAX_CONTENT_PATH_LENGTH was refused
};

// Options are the arguments from the second on, compared by prefix without
// regard to case ("/P=", "/C", "/X"); others are ignored. A later /P= replaces an
// earlier one.
CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace quorva::tool
