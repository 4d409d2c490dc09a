// CopyBounded, AppendBounded and ZeroBuffer into a heap block of exactly the
// size given, held texts without a terminator included: the result is the
// joined text cut to size - 1, and the code says whether it was cut.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "quorva/basics/text_bounded.h"
#include "fuzz_input.h"

using namespace quorva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    // -64 .. 4031: sizes below 1 and the whole range of short buffers.
    const int bufferSize = static_cast<int>(input.Bytes(2) % 4096) - 64;
    const uint8_t mode = input.Byte();
    const std::string held = std::string(input.Text().c_str());
    const std::string text = std::string(input.Rest().c_str());

    const size_t blockSize = bufferSize > 0 ? static_cast<size_t>(bufferSize) : 1;
    std::vector<char> block(blockSize, '#');
    if (bufferSize < 1) {
        FUZZ_CHECK(CopyBounded(block.data(), bufferSize, text.c_str()) == 1);
        FUZZ_CHECK(AppendBounded(block.data(), bufferSize, text.c_str()) == 1);
        FUZZ_CHECK(ZeroBuffer(block.data(), bufferSize) == block.data());
        FUZZ_CHECK(block[0] == '#');
        return 0;
    }
    const size_t limit = blockSize - 1;
    std::string expected;
    int result = 0;
    if (mode % 3 == 0) {
        result = CopyBounded(block.data(), bufferSize, text.c_str());
        expected = text;
    } else if (mode % 3 == 1) {
        // The held text, unterminated when it fills the block.
        std::memcpy(block.data(), held.data(), std::min(held.size() + 1, blockSize));
        result = AppendBounded(block.data(), bufferSize, text.c_str());
        // A held text that does not end within the block counts as cut.
        expected = held.size() > limit ? held : held + text;
    } else {
        std::memcpy(block.data(), held.data(), std::min(held.size() + 1, blockSize));
        const int count = static_cast<int>(std::min<size_t>(text.size(), blockSize));
        FUZZ_CHECK(ZeroBuffer(block.data(), count) == block.data());
        for (int i = 0; i < count; ++i) FUZZ_CHECK(block[static_cast<size_t>(i)] == '\0');
        return 0;
    }
    const bool cut = expected.size() > limit || (mode % 3 == 1 && held.size() > limit);
    if (cut) expected.resize(limit);
    FUZZ_CHECK(result == (cut ? 1 : 0));
    FUZZ_CHECK(std::memchr(block.data(), '\0', blockSize) != nullptr);
    FUZZ_CHECK(std::string(block.data()) == expected);
    return 0;
}
