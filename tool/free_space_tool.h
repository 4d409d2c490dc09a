// The run of the tool, from the command line to the exit code.
#pragma once

#include "quorva/platform/process_context.h"

namespace quorva::tool {

// Prints the usage text, the report or the fit verdict and returns the exit
// code (already limited to what the platform passes on). The arguments are
// the program's, its name first, as the platform read them.
int RunFreeSpaceTool(const platform::ProgramArguments& arguments);

// The same for arguments that are all exact as they stand.
int RunFreeSpaceTool(int argc, const char* const* argv);

}  // namespace quorva::tool
