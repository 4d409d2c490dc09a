// WrapText and WrapTextWith: within their buffer, and nothing but breaks
// added to a beginning of the text.
#include <cstring>

#include "fuzz_input.h"
#include "quorva/values/text_wrap.h"

using namespace quorva;

namespace {

// The result with the breaks that follow a blank taken out again.
std::string WithoutBreaks(const std::string& wrapped, const std::string& lineBreak) {
    std::string text;
    for (size_t i = 0; i < wrapped.size();) {
        if (i > 0 && wrapped[i - 1] == ' ' && wrapped.compare(i, lineBreak.size(), lineBreak) == 0) {
            i += lineBreak.size();
        } else {
            text += wrapped[i++];
        }
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const int width = static_cast<int>(static_cast<int16_t>(input.Bytes(2)));
    const uint8_t mode = input.Byte();
    const std::string text = input.Rest().c_str();
    const std::vector<char> copy = fuzz::Terminated(text);

    std::string lineBreak;
    std::string wrapped;
    if (mode % 3 == 2) {
        // A break character that the text does not hold, so it can be told apart.
        char breakCharacter = static_cast<char>(mode | 1);
        if (breakCharacter == ' ' || text.find(breakCharacter) != std::string::npos) return 0;
        lineBreak = std::string(1, breakCharacter);
        wrapped = WrapTextWith(copy.data(), breakCharacter, width);
    } else {
        const bool markup = mode % 3 == 1;
        lineBreak = markup ? "<br>" : "\n";
        if (text.find(lineBreak) != std::string::npos) return 0;
        wrapped = WrapText(copy.data(), markup, width);
    }
    FUZZ_CHECK(wrapped.size() < WRAP_TEXT_SIZE);
    const std::string unwrapped = WithoutBreaks(wrapped, lineBreak);
    FUZZ_CHECK(text.compare(0, unwrapped.size(), unwrapped) == 0);
    if (wrapped.size() + lineBreak.size() < WRAP_TEXT_SIZE - 1) FUZZ_CHECK(unwrapped == text);
    return 0;
}
