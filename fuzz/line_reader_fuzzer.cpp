// The three line readers over a stream of the input's bytes, into a heap
// block of exactly maxLength characters: every line as a plain model of the
// reader gives it, and the end reached in as many calls as the model needs.
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "quorva/files/text_lines.h"
#include "fuzz_input.h"

using namespace quorva;

namespace {

using Reader = int (*)(std::FILE*, char*, int);

// The lines the reader of the given kind returns for content.
std::vector<std::string> Model(const std::string& content, int maxLength, int kind) {
    std::vector<std::string> lines;
    if (maxLength < 1) return lines;
    const size_t keep = static_cast<size_t>(std::min(maxLength, MAX_LINE_LENGTH) - 1);
    for (size_t position = 0; position < content.size();) {
        size_t end = content.find('\n', position);
        end = end == std::string::npos ? content.size() : end + 1;
        end = std::min(end, position + MAX_LINE_LENGTH - 1);
        std::string piece = content.substr(position, end - position);
        position = end;
        piece = piece.c_str();
        if (piece.size() > keep) piece.resize(keep);
        if (!piece.empty() && piece.back() == '\n') piece.pop_back();
        const size_t comment = piece.find(';');
        if (kind == 1 && comment != std::string::npos) piece.resize(comment);
        if (kind == 2) piece = comment != std::string::npos ? piece.substr(comment + 1) : "";
        lines.push_back(piece);
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    // -16 .. 4079: sizes below 1, short buffers, and beyond MAX_LINE_LENGTH.
    const int maxLength = static_cast<int>(input.Bytes(2) % 4096) - 16;
    const int kind = input.Byte() % 3;
    const std::string content = input.Rest();
    const Reader reader = kind == 0 ? ReadLine : kind == 1 ? ReadLineNoComment : ReadLineComment;

    std::string backing = content.empty() ? std::string(1, '\0') : content;
    std::FILE* stream = fmemopen(&backing[0], backing.size(), "r");
    FUZZ_CHECK(stream != nullptr);
    if (content.empty()) std::fgetc(stream);

    const std::vector<std::string> expected = Model(content, maxLength, kind);
    std::vector<char> line(maxLength > 0 ? static_cast<size_t>(maxLength) : 1, '#');
    std::vector<std::string> lines;
    while (lines.size() <= content.size()) {
        const int result = reader(stream, line.data(), maxLength);
        FUZZ_CHECK(result == 0 || result == 1);
        if (result == 1) {
            if (maxLength >= 1) FUZZ_CHECK(line[0] == '\0');
            break;
        }
        lines.push_back(line.data());
    }
    std::fclose(stream);
    FUZZ_CHECK(lines == expected);
    return 0;
}
