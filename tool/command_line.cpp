/*
 * Turns the program's arguments into a CommandLine in one pass from left to right. The first
 * argument decides: a request for help or the version ends the reading, and anything else supplies
 * the drive letter. The others go through ReadOption, which passes a /P= path to ReadContentPath;
 * that one may send words behind a quote back to ReadOption, each time with a shorter text, so the
 * recursion ends.
 */
#include "tool/command_line.h"

#include <cctype>
#include <string>
#include <vector>

#include "quorva/platform/platform_facts.h"
#include "quorva/platform/system_calls.h"

namespace quorva::tool {

namespace {

// The prefix must be given in upper case, as only the argument is converted. The cast is needed
// because toupper is undefined for negative char values.
bool StartsWithUpper(const char* argument, const char* prefix) {
    for (; *prefix != '\0'; ++prefix, ++argument) {
        if (*argument == '\0') return false;
        if (std::toupper(static_cast<unsigned char>(*argument)) != *prefix) return false;
    }
    return true;
}

bool EqualsIgnoringCase(const char* argument, const char* lowerWord) {
    for (; *lowerWord != '\0'; ++lowerWord, ++argument) {
        // An argument that ends early fails here too, since its terminator differs from the letter
        // expected.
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

// Declared ahead because ReadOption and the two functions below call each other.
void ReadOption(const std::string& argument, bool exact, CommandLine* line);

// The words of what followed a quote in a /P= argument, each read as an
// option of its own, as the batch file's writer meant them.
void ReadOptionsAfterQuote(const std::string& rest, bool exact, CommandLine* line) {
    size_t start = 0;
    while (start < rest.size()) {
        const size_t blank = rest.find_first_of(" \t", start);
        const size_t end = blank == std::string::npos ? rest.size() : blank;
        // Blanks in a row give empty words, which are skipped: in ' /X' the first word ends at 0
        // and only "/X" is read.
        if (end > start) ReadOption(rest.substr(start, end - start), exact, line);
        start = end + 1;
    }
}

void ReadContentPath(const std::string& path, bool exact, CommandLine* line) {
    // Without a quote this is npos, and substr then takes the whole path.
    const size_t quote = platform::QuoteCanBeInPath() ? std::string::npos : path.find('"');
    line->contentPath = path.substr(0, quote);
    line->contentPathMissingBeforeQuote = quote == 0;
    line->contentPathTooLong = platform::Os().pathCharacters(line->contentPath.c_str()) > MAX_CONTENT_PATH_LENGTH;
    line->contentPathNotExact = !exact;
    // A refused path is emptied and the flags keep the reason. All of them are set anew by a later
    // /P=.
    if (line->contentPathTooLong || line->contentPathNotExact || line->contentPathMissingBeforeQuote) {
        line->contentPath.clear();
    }
    // Read after the path, so that an option there counts as written after it.
    if (quote != std::string::npos) ReadOptionsAfterQuote(path.substr(quote + 1), exact, line);
}

void ReadOption(const std::string& argument, bool exact, CommandLine* line) {
    const char* text = argument.c_str();
    if (StartsWithUpper(text, "/P=")) {
        ReadContentPath(argument.substr(3), exact, line);
    } else if (StartsWithUpper(text, "/C")) {
        line->countAllocation = true;
    } else if (StartsWithUpper(text, "/S")) {
        line->strict = true;
    } else if (StartsWithUpper(text, "/X")) {
        line->waitForKey = false;
    }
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
        // An argument without an entry in exact counts as not exact.
        ReadOption(texts[i], i < arguments.exact.size() && arguments.exact[i], &line);
    }
    return line;
}

}  // namespace quorva::tool
