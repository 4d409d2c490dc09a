#include "quorva/files/text_lines.h"

#include <cstring>

#include "quorva/platform/system_calls.h"

namespace quorva {
namespace {

enum class LinePart { WHOLE, BEFORE_COMMENT, COMMENT };

// The stream's next characters up to and including a line feed, at most
// MAX_LINE_LENGTH - 1 of them, as a text in buffer. False when the stream
// delivered nothing. Byte by byte, so that nothing past the line feed is
// taken from the caller's stream.
bool NextPiece(std::FILE* stream, char (&buffer)[MAX_LINE_LENGTH]) {
    auto& os = platform::Os();
    int length = 0;
    while (length < MAX_LINE_LENGTH - 1) {
        char c;
        if (os.readStream(&c, 1, 1, stream) != 1) break;
        buffer[length++] = c;
        if (c == '\n') break;
    }
    buffer[length] = '\0';
    return length > 0;
}

int ReadLinePart(std::FILE* stream, char* line, int maxLength, LinePart part) {
    if (maxLength < 1) return 1;
    if (maxLength > MAX_LINE_LENGTH) maxLength = MAX_LINE_LENGTH;
    line[0] = '\0';
    char buffer[MAX_LINE_LENGTH];
    if (stream == nullptr || !NextPiece(stream, buffer)) return 1;

    buffer[maxLength - 1] = '\0';
    size_t length = std::strlen(buffer);
    if (length > 0 && buffer[length - 1] == '\n') buffer[--length] = '\0';

    const char* text = buffer;
    char* comment = std::strchr(buffer, ';');
    switch (part) {
    case LinePart::WHOLE: break;
    case LinePart::BEFORE_COMMENT:
        if (comment != nullptr) *comment = '\0';
        break;
    case LinePart::COMMENT: text = comment != nullptr ? comment + 1 : ""; break;
    }
    // Every text here is a tail or a head of buffer, cut to maxLength - 1.
    std::memcpy(line, text, std::strlen(text) + 1);
    return 0;
}

}  // namespace

int ReadLine(std::FILE* stream, char* line, int maxLength) {
    return ReadLinePart(stream, line, maxLength, LinePart::WHOLE);
}

int ReadLineNoComment(std::FILE* stream, char* line, int maxLength) {
    return ReadLinePart(stream, line, maxLength, LinePart::BEFORE_COMMENT);
}

int ReadLineComment(std::FILE* stream, char* line, int maxLength) {
    return ReadLinePart(stream, line, maxLength, LinePart::COMMENT);
}

}  // namespace quorva
