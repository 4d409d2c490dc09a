#include "quorva/files/text_file_read.h"

#include <cstdio>
#include <cstring>

#include "quorva/paths/network_drives.h"
#include "quorva/files/text_lines.h"
#include "quorva/platform/system_calls.h"

namespace quorva {

bool ReadTextFile(const char* path, char* text, int textSize, bool dropComments) {
    if (textSize < 1) return false;
    text[0] = '\0';
    auto& os = platform::Os();
    std::FILE* stream = nullptr;
    platform::OsResult code = os.openTextStream(path, &stream);
    // A device or socket is no text to read, on any drive.
    if (code != platform::OS_OK && code != platform::OS_WRONG_KIND) {
        ReconnectDriveOfPath(path);
        code = os.openTextStream(path, &stream);
    }
    if (code != platform::OS_OK) return false;

    const auto reader = dropComments ? ReadLineNoComment : ReadLine;
    const size_t size = static_cast<size_t>(textSize);
    size_t length = 0;
    char line[MAX_LINE_LENGTH];
    while (reader(stream, line, MAX_LINE_LENGTH) == 0) {
        const size_t lineLength = std::strlen(line);
        // The line feed is counted even before the first line, so a line that
        // fills the buffer exactly is not taken.
        if (length + lineLength + 1 >= size) continue;
        if (length > 0) text[length++] = '\n';
        std::memcpy(text + length, line, lineLength + 1);
        length += lineLength;
    }
    os.closeStream(stream);
    return true;
}

}  // namespace quorva
