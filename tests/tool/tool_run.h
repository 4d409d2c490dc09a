// Runs the tool in this process with its output captured, and reads a
// console's screen the way a person sees it.
#pragma once

#include <string>
#include <vector>

namespace quorva::testing {

struct ToolRun {
    std::string out;
    std::string err;
    int code = 0;
};

// arguments after the program name.
ToolRun RunTool(const std::vector<std::string>& arguments);

// What remains on a screen after raw output: a carriage return goes back to
// the start of the line and what follows overwrites it; trailing blanks and
// empty last lines are not seen.
std::vector<std::string> Screen(const std::string& raw);

}  // namespace quorva::testing
