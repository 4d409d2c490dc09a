/// \file
/// Builds a text in a fixed buffer without ever writing past it. What does not
/// fit is left off: the text ends after the last piece that fitted whole, and
/// once one piece was left off nothing more is taken, so a result is always a
/// beginning of the full text and never a text with a gap.
#pragma once

#include <cstddef>
#include <cstring>

namespace quorva {

/// A text built in a caller's fixed buffer, as said above.
class BoundedText {
public:
    /// buffer holds size bytes, size at least 1; it is made the empty text.
    BoundedText(char* buffer, size_t size) : buffer_(buffer), size_(size) { buffer_[0] = '\0'; }

    /// False, and nothing written, when the piece does not fit.
    bool Append(char c) { return Append(&c, 1); }
    bool Append(const char* piece) { return Append(piece, std::strlen(piece)); }  ///< as Append(piece, its length)
    bool Append(
        const char* piece,
        size_t length) {  ///< false, and nothing written, when the piece does not fit or something was left off before
        if (full_ || length > size_ - 1 - length_) {
            full_ = true;
            return false;
        }
        std::memcpy(buffer_ + length_, piece, length);
        length_ += length;
        buffer_[length_] = '\0';
        return true;
    }

    size_t Length() const { return length_; }  ///< characters held, without the terminator
    /// True once something was left off.
    bool Full() const { return full_; }

private:
    char* buffer_;
    size_t size_;
    size_t length_ = 0;
    bool full_ = false;
};

}  // namespace quorva
