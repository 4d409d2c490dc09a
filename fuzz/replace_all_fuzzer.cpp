// ReplaceAll against a plain model, cut to its buffer.
#include <cstring>

#include "fuzz_input.h"
#include "quorva/values/text_replace.h"

using namespace quorva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    // Text stops at a line feed, so neither the search text nor the replacement can hold one,
    // while the text searched can.
    const std::string search = input.Text().c_str();
    const std::string replacement = input.Text().c_str();
    const std::string text = input.Rest().c_str();

    std::string expected;
    // An empty search text would match everywhere without moving on, so it is taken to change
    // nothing.
    if (search.empty()) {
        expected = text;
    } else {
        for (size_t i = 0; i < text.size();) {
            // The search goes on behind the match and never looks into the replacement: "aaa" with
            // "aa" replaced by "a" gives "aa".
            if (text.compare(i, search.size(), search) == 0) {
                expected += replacement;
                i += search.size();
            } else {
                expected += text[i++];
            }
        }
    }
    if (expected.size() > REPLACE_TEXT_SIZE - 1) expected.resize(REPLACE_TEXT_SIZE - 1);

    const std::vector<char> a = fuzz::Terminated(text);
    const std::vector<char> b = fuzz::Terminated(search);
    const std::vector<char> c = fuzz::Terminated(replacement);
    const char* result = ReplaceAll(a.data(), b.data(), c.data());
    FUZZ_CHECK(expected == result);
    return 0;
}
