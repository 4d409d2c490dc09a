// HexToInt and HexPairToByte on any text, against the C library for texts of
// hexadecimal digits.
#include <cstdlib>
#include <cstring>

#include "fuzz_input.h"
#include "quorva/values/hex_digits.h"

using namespace quorva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const std::string text = input.Rest().c_str();
    const std::vector<char> copy = fuzz::Terminated(text);
    const int value = HexToInt(copy.data());
    // Eight digits are the most that fit 32 bits. "FFFFFFFF" comes back as -1, which the cast
    // turns into the 4294967295 of strtoul.
    if (!text.empty() && text.size() <= 8 && text.find_first_not_of("0123456789ABCDEF") == std::string::npos) {
        FUZZ_CHECK(static_cast<unsigned>(value) == std::strtoul(text.c_str(), nullptr, 16));
    }

    std::vector<char> pair = fuzz::Terminated(text);
    const uint8_t byte = HexPairToByte(pair.data());
    // The first two characters must be digits; what follows is free. "1fz" has its first other
    // character at 2 and is checked as 31, and npos also passes.
    if (text.size() >= 2 && text.find_first_not_of("0123456789ABCDEFabcdef") >= 2) {
        FUZZ_CHECK(byte == std::strtoul(text.substr(0, 2).c_str(), nullptr, 16));
    }
    // The routine works on the caller's buffer, and no lower-case letter may be left anywhere in
    // it, not just in the pair.
    for (size_t i = 0; i < text.size(); ++i) FUZZ_CHECK(!(pair[i] >= 'a' && pair[i] <= 'z'));
    return 0;
}
