/*
 * Calls the tool's entry function inside the test process with both output streams captured, and
 * replays raw output into the lines a console would show.
 */
#include "tool/tool_run.h"

#include <gtest/gtest.h>

#include "tool/free_space_tool.h"

namespace quorva::testing {

ToolRun RunTool(const std::vector<std::string>& arguments) {
    // The pointers borrow the text of the arguments, which must outlive the call; the caller's
    // vector does.
    std::vector<const char*> argv{"quorva"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    ToolRun run;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    run.code = tool::RunFreeSpaceTool(static_cast<int>(argv.size()), argv.data());
    (void)std::fflush(stdout);
    (void)std::fflush(stderr);
    run.err = ::testing::internal::GetCapturedStderr();
    run.out = ::testing::internal::GetCapturedStdout();
    return run;
}

std::vector<std::string> Screen(const std::string& raw) {
    // Starts with one open line, so lines.back() is valid from the first character.
    std::vector<std::string> lines(1);
    size_t column = 0;
    for (char c : raw) {
        if (c == '\n') {
            lines.emplace_back();
            column = 0;
        } else if (c == '\r') {
            column = 0;
        } else {
            std::string& line = lines.back();
            if (column < line.size()) {
                line[column] = c;
            } else {
                line.push_back(c);
            }
            ++column;
        }
    }
    // For a line of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole line is erased.
    for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

}  // namespace quorva::testing
