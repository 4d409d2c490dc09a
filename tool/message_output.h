// The tool's messages to the person on stderr.
#pragma once

namespace quorva::tool {

// Formats like printf and writes the text to stderr through the platform,
// which shows a path in any script right on a console and leaves the bytes
// as they are in a file or a pipe.
void PrintMessage(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

}  // namespace quorva::tool
