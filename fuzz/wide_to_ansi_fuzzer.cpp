// WideToAnsi on any UTF-16 text stays within its buffer and is trimmed.
#include <cstring>
#include <vector>

#include "fuzz_input.h"
#include "quorva/values/wide_text.h"

using namespace quorva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One unit more than the input fills, so the text always ends in a zero: 5 bytes give 3 units,
    // two filled, and the odd last byte is ignored.
    std::vector<uint16_t> wide(size / 2 + 1, 0);
    for (size_t i = 0; i + 1 < size; i += 2) {
        // The low byte of each unit comes first.
        wide[i / 2] = static_cast<uint16_t>(data[i] | (data[i + 1] << 8));
    }
    const std::string text = WideToAnsi(wide.data());
    FUZZ_CHECK(text.size() < WIDE_TEXT_SIZE);
    if (!text.empty()) {
        FUZZ_CHECK(text.front() != ' ' && text.front() != '\t');
        FUZZ_CHECK(text.back() != ' ' && text.back() != '\t');
    }
    // The word itself must never come out as a result.
    FUZZ_CHECK(text != "null");
    return 0;
}
