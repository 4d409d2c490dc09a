// quorva: free space of a drive, for batch files.
#include "quorva/platform/system_calls.h"
#include "tool/free_space_tool.h"

int main(int argc, char** argv) {
    // The arguments as typed: on Windows from the UTF-16 command line, not
    // from the look-alikes the C runtime's argv may hold.
    quorva::platform::ProgramArguments arguments;
    quorva::platform::Os().programArgumentsOf(argc, argv, &arguments);
    return quorva::tool::RunFreeSpaceTool(arguments);
}
