/// \file
/// A whole text file read into one buffer, its lines joined by line feeds.
#pragma once

namespace quorva {

/// Reads path (text mode, with the reconnect-and-retry rule) line by line,
/// each line as ReadLine gives it with a maxLength of MAX_LINE_LENGTH, or as
/// ReadLineNoComment when dropComments is true. text is a buffer of textSize
/// characters. A line is appended, after a line feed when text is not empty,
/// when the text's length plus the line's length plus 1 is less than textSize;
/// a line that does not fit is left out without notice and reading goes on,
/// so a later, shorter line may still be taken. Leading empty lines add
/// nothing; there is no line feed at the end.
/// True when the file was read; false when it cannot be opened (text is then
/// empty). A textSize below 1 opens nothing, writes nothing and gives false.
/// Only what ends is read: a device (/dev/zero, a terminal; on Windows a
/// device name such as CON or COM1), a socket or a directory gives false
/// and is never read. A named pipe is read as a stream: the call waits for
/// a writer to open it and returns only once that writer has closed it.
bool ReadTextFile(const char* path, char* text, int textSize, bool dropComments);

}  // namespace quorva
