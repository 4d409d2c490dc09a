// The tool's command line: quorva <drive letter> [/P=<path>] [/C] [/X], or a
// request for help or the version.
#pragma once

#include <string>

#include "quorva/platform/process_context.h"

namespace quorva::tool {

// Longest /P= path the tool takes, in characters (the platform's pathCharacters):
// a path text of the library with its terminator.
constexpr size_t MAX_CONTENT_PATH_LENGTH = 599;

struct CommandLine {
    bool hasDrive = false;  // false: no argument, show the usage text
    // A first argument /?, -?, /h, -h or --help (any case): the usage text,
    // without the key wait. --version (any case): the banner line. No drive
    // letter is "/" or "-", so these take nothing away from a drive.
    bool showHelp = false;
    bool showVersion = false;
    char driveLetter = 0;  // first character of the first argument, as typed
    std::string contentPath;  // empty: no fit check
    bool waitForKey = true;
    // /C: the content counts as it would take up the drive, in whole
    // allocation units, and files too big for the drive's file system do not fit.
    bool countAllocation = false;
    // /S (strict), with /P= only: a check that could not be made in full
    // (the drives, the path, unreadable content, a loop left out, an
    // estimated count) ends with exit code 2, and its message goes to
    // stderr also when that is no console.
    bool strict = false;
    bool contentPathTooLong = false;  // a /P= path beyond MAX_CONTENT_PATH_LENGTH was refused
    // A /P= path with a character the process code page cannot carry was
    // refused: measured, it would have been another folder.
    bool contentPathNotExact = false;
    // A /P= argument whose quote (Windows) left no path before it: nothing
    // was named that could be measured.
    bool contentPathMissingBeforeQuote = false;
};

// Options are the arguments from the second on, compared by prefix without
// regard to case ("/P=", "/C", "/S", "/X"); others are ignored. A later /P= replaces an
// earlier one. Where a path cannot hold a double quote (Windows), a /P= path
// ends at its first quote and the words behind it in the same argument are
// read as options: the command line reads a batch file's "/P=%ZIEL%\" /X,
// whose \" is a quote inside the argument, as one argument /P=S:\ziel" /X.
// Every argument is taken as exact.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The same for the arguments as the platform read them: a /P= argument that
// did not arrive exact (or is not said to be) is refused. The drive is the first character of the
// first argument whatever else it holds.
CommandLine ParseCommandLine(const platform::ProgramArguments& arguments);

}  // namespace quorva::tool
