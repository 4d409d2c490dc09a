// The run of the tool, from the command line to the exit code.
#pragma once

namespace quorva::tool {

// Prints the usage text, the report or the fit verdict and returns the exit
// code (already limited to what the platform passes on).
int RunFreeSpaceTool(int argc, const char* const* argv);

}  // namespace quorva::tool
