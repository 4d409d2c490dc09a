// UpperCaseCopy and LowerCaseCopy: within their buffers, only a to z or A to
// Z changed, and each the other's inverse on letters.
#include <algorithm>
#include <string>

#include "quorva/values/text_case.h"
#include "fuzz_input.h"

using namespace quorva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const std::string text = std::string(input.Rest().c_str());
    const std::vector<char> copy = fuzz::Terminated(text);
    const std::string upper = UpperCaseCopy(copy.data());
    const std::string lower = LowerCaseCopy(copy.data());
    const size_t kept = std::min(text.size(), static_cast<size_t>(CASE_TEXT_SIZE - 1));
    FUZZ_CHECK(upper.size() == kept && lower.size() == kept);
    for (size_t i = 0; i < kept; ++i) {
        const char c = text[i];
        const bool small = c >= 'a' && c <= 'z';
        const bool capital = c >= 'A' && c <= 'Z';
        FUZZ_CHECK(upper[i] == (small ? static_cast<char>(c - 'a' + 'A') : c));
        FUZZ_CHECK(lower[i] == (capital ? static_cast<char>(c - 'A' + 'a') : c));
    }
    return 0;
}
