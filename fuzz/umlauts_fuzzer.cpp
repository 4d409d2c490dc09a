// Latin1UmlautsToUtf8 with any capacity and Utf8UmlautsToLatin1 back, and the
// copies of ToUpperGerman and TransliterateUmlauts within their buffers.
#include <cstring>

#include "fuzz_input.h"
#include "quorva/values/umlauts.h"

using namespace quorva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const size_t extra = input.Byte();
    const std::string text = input.Rest().c_str();

    // The caller's buffer: the text and extra bytes of room, nothing more.
    std::vector<char> buffer = fuzz::Terminated(text, extra);
    Latin1UmlautsToUtf8(buffer.data(), buffer.size());
    const std::string grown = buffer.data();
    FUZZ_CHECK(grown.size() < buffer.size());
    FUZZ_CHECK(grown.size() <= text.size() + extra);
    if (text.find('\xC3') == std::string::npos) {
        Utf8UmlautsToLatin1(buffer.data());
        FUZZ_CHECK(text == buffer.data());
    }

    std::vector<char> shrunk = fuzz::Terminated(text);
    Utf8UmlautsToLatin1(shrunk.data());
    FUZZ_CHECK(std::strlen(shrunk.data()) <= text.size());

    std::vector<char> upper = fuzz::Terminated(text);
    const char* upperCopy = ToUpperGerman(upper.data());
    FUZZ_CHECK(std::strlen(upperCopy) < UMLAUT_TEXT_SIZE);
    FUZZ_CHECK(std::strlen(upper.data()) == text.size());
    FUZZ_CHECK(std::strlen(TransliterateUmlauts(text.c_str())) < UMLAUT_TEXT_SIZE);
    return 0;
}
