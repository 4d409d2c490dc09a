// The tool's messages to the person on stderr.
#pragma once

namespace quorva::tool {

// Formats like printf and writes the text to stderr through the platform,
// which shows a path in any script right on a console and leaves the bytes
// as they are in a file or a pipe. A message is one line: every control
// character in it but its final line feed (a name's escape sequence, a
// carriage return, a right-to-left override) is shown in the escape form of
// ShownText (shown_text.h), so no name can move the cursor, retitle the
// window or forge a line.
void PrintMessage(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

}  // namespace quorva::tool
