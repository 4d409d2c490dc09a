#include "tool/command_line.h"

#include <cctype>

namespace quorva::tool {

namespace {

bool StartsWithUpper(const char* argument, const char* prefix) {
    for (; *prefix != '\0'; ++prefix, ++argument) {
        if (*argument == '\0') return false;
        if (std::toupper(static_cast<unsigned char>(*argument)) != *prefix) return false;
    }
    return true;
}

bool EqualsIgnoringCase(const char* argument, const char* lowerWord) {
    for (; *lowerWord != '\0'; ++lowerWord, ++argument) {
        if (std::tolower(static_cast<unsigned char>(*argument)) != *lowerWord) return false;
    }
    return *argument == '\0';
}

bool AsksForHelp(const char* argument) {
    for (const char* form : {"/?", "-?", "/h", "-h", "--help"}) {
        if (EqualsIgnoringCase(argument, form)) return true;
    }
    return false;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    if (argc < 2) return line;
    if (AsksForHelp(argv[1])) {
        line.showHelp = true;
        return line;
    }
    if (EqualsIgnoringCase(argv[1], "--version")) {
        line.showVersion = true;
        return line;
    }
    line.hasDrive = true;
    line.driveLetter = argv[1][0];
    for (int i = 2; i < argc; ++i) {
        const char* argument = argv[i];
        if (StartsWithUpper(argument, "/P=")) {
            line.contentPath = argument + 3;
            line.contentPathTooLong = line.contentPath.size() > MAX_CONTENT_PATH_LENGTH;
            if (line.contentPathTooLong) line.contentPath.clear();
        } else if (StartsWithUpper(argument, "/C")) {
            line.countAllocation = true;
        } else if (StartsWithUpper(argument, "/X")) {
            line.waitForKey = false;
        }
    }
    return line;
}

}  // namespace quorva::tool
