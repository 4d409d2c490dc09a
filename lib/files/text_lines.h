/// \file
/// Line readers for text streams. The first ";" of a line starts its comment:
/// a reader returns the line whole, the line without its comment, or only the
/// comment. Streams opened in text mode ("r") deliver a carriage return and
/// line feed as one line feed; the readers take a line feed as the line end.
#pragma once

#include <cstdio>

namespace quorva {

/// The readers' own buffer: a reader takes at most MAX_LINE_LENGTH - 1 (2999)
/// characters from the stream per call, the line feed counted when it is among
/// them. The rest of a longer line is left in the stream for the next call.
constexpr int MAX_LINE_LENGTH = 3000;

/// Common to the three readers:
/// - line is a buffer of maxLength characters; a maxLength above
///   MAX_LINE_LENGTH counts as MAX_LINE_LENGTH.
/// - 0: a piece of the stream was read, and line holds it without its line
///   feed, cut to maxLength - 1 characters; what was cut off is lost. An
///   empty line of the file gives 0 and an empty line.
/// - 1: end of the stream or a read error (not told apart); line is empty.
/// - A maxLength below 1 reads nothing, writes nothing and gives 1, so that a
///   reading loop ends; a null stream gives 1 and an empty line.
/// - A zero byte in the stream ends the line's text there.
int ReadLine(std::FILE* stream, char* line, int maxLength);

/// As ReadLine; line is cut at its first ";" (nothing is trimmed).
int ReadLineNoComment(std::FILE* stream, char* line, int maxLength);

/// As ReadLine; line holds only what follows the first ";", or is empty when
/// the line has none.
int ReadLineComment(std::FILE* stream, char* line, int maxLength);

}  // namespace quorva
