// ToSingleLine: the same result as a plain model of its breaks, within its
// buffer, and with no line break left in it.
#include <cstring>
#include <string>

#include "quorva/values/text_single_line.h"
#include "fuzz_input.h"

using namespace quorva;

namespace {

// Each break becomes one blank. The pairs are tried before the single characters, so "a\r\nb"
// gives "a b" with one blank, not two. A tab is taken only together with a line feed after it.
std::string Model(const std::string& text) {
    std::string line;
    for (size_t i = 0; i < text.size();) {
        size_t consumed = 0;
        if (text.compare(i, 4, "<br>") == 0) {
            consumed = 4;
        } else if (text.compare(i, 2, "\r\n") == 0 || text.compare(i, 2, "\t\n") == 0) {
            consumed = 2;
        } else if (text[i] == '\r' || text[i] == '\n') {
            consumed = 1;
        }
        line += consumed > 0 ? ' ' : text[i];
        i += consumed > 0 ? consumed : 1;
    }
    // The cut comes before the trim, and only one blank is taken off: "a\n\n" becomes "a" with one
    // blank left.
    if (line.size() > SINGLE_LINE_SIZE - 1) line.resize(SINGLE_LINE_SIZE - 1);
    if (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const std::string text = std::string(input.Rest().c_str());
    const std::vector<char> copy = fuzz::Terminated(text);
    const std::string line = ToSingleLine(copy.data());
    FUZZ_CHECK(line.size() <= static_cast<size_t>(SINGLE_LINE_SIZE - 1));
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
    // Removing a break cannot join its neighbours to a new one, because a blank takes its place:
    // "<b<br>r>" gives "<b r>".
    FUZZ_CHECK(line.find("<br>") == std::string::npos);
    FUZZ_CHECK(line == Model(text));
    return 0;
}
