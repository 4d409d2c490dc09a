// Splits a fuzzer input into the arguments of one call: a few leading bytes
// for numbers and flags, then texts separated by a line feed. The seed files
// in fuzz/corpus are written in the same layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace fuzz {

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // The next byte, 0 when none is left.
    uint8_t Byte() { return position_ < size_ ? data_[position_++] : 0; }
    // The next bytes as little-endian unsigned number.
    uint64_t Bytes(int count) {
        uint64_t value = 0;
        for (int i = 0; i < count; ++i) value |= static_cast<uint64_t>(Byte()) << (8 * i);
        return value;
    }
    // Up to the next line feed (dropped), or the rest. Zero bytes are kept,
    // so the text may end early when read as a C string.
    std::string Text() {
        std::string text;
        while (position_ < size_ && data_[position_] != '\n') text += static_cast<char>(data_[position_++]);
        if (position_ < size_) ++position_;
        return text;
    }
    std::string Rest() {
        std::string text(reinterpret_cast<const char*>(data_ + position_), size_ - position_);
        position_ = size_;
        return text;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

// A zero-terminated copy in a heap block of exactly its size plus extra
// bytes, so that reading or writing past it is caught.
inline std::vector<char> Terminated(const std::string& text, size_t extra = 0) {
    std::vector<char> copy(text.size() + 1 + extra, '\0');
    std::memcpy(copy.data(), text.data(), text.size());
    return copy;
}

// Ends the run with a message: the fuzzer reports it as a crash.
#define FUZZ_CHECK(condition) \
    do { \
        if (!(condition)) { \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort(); \
        } \
    } while (0)

}  // namespace fuzz
