// quorva: free space of a drive, for batch files.
#include "tool/free_space_tool.h"

int main(int argc, char** argv) { return quorva::tool::RunFreeSpaceTool(argc, argv); }
