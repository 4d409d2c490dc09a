#include "tool/command_line.h"

#include <cctype>
#include <string>
#include <vector>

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
    platform::ProgramArguments arguments;
    arguments.texts.assign(argv, argv + argc);
    arguments.exact.assign(static_cast<size_t>(argc), true);
    return ParseCommandLine(arguments);
}

CommandLine ParseCommandLine(const platform::ProgramArguments& arguments) {
    CommandLine line;
    const std::vector<std::string>& texts = arguments.texts;
    if (texts.size() < 2) return line;
    if (AsksForHelp(texts[1].c_str())) {
        line.showHelp = true;
        return line;
    }
    if (EqualsIgnoringCase(texts[1].c_str(), "--version")) {
        line.showVersion = true;
        return line;
    }
    line.hasDrive = true;
    line.driveLetter = texts[1][0];
    for (size_t i = 2; i < texts.size(); ++i) {
        const char* argument = texts[i].c_str();
        if (StartsWithUpper(argument, "/P=")) {
            line.contentPath = argument + 3;
            line.contentPathTooLong = line.contentPath.size() > MAX_CONTENT_PATH_LENGTH;
            line.contentPathNotExact = i >= arguments.exact.size() || !arguments.exact[i];
            if (line.contentPathTooLong || line.contentPathNotExact) line.contentPath.clear();
        } else if (StartsWithUpper(argument, "/C")) {
            line.countAllocation = true;
        } else if (StartsWithUpper(argument, "/S")) {
            line.strict = true;
        } else if (StartsWithUpper(argument, "/X")) {
            line.waitForKey = false;
        }
    }
    return line;
}

}  // namespace quorva::tool
