/// \file
/// A text built in a caller's fixed buffer, never written past its end, by one
/// of two rules for what does not fit:
///
/// - `CUT_TO_FIT`: a piece that does not fit is kept as far as it fits; the
///   text fills the buffer. For texts a person reads, where a beginning is
///   better than nothing.
/// - `WHOLE_PIECES`: a piece that does not fit is left off whole. For paths
///   and other texts that name something: a path cut in the middle of a name
///   could name another file.
///
/// Under both rules nothing more is taken once something was left off, so a
/// result is always a beginning of the full text and never a text with a gap.
#pragma once

#include <cstddef>
#include <cstring>
#include <initializer_list>

namespace quorva {

/// What a BoundedText does with a piece that does not fit, as said above.
enum class TextOverflow { CUT_TO_FIT, WHOLE_PIECES };

/// A text in a caller's buffer of size bytes (size at least 1, the terminator
/// counted), built by Append.
class BoundedText {
public:
    /// buffer is made the empty text.
    BoundedText(char* buffer, size_t size, TextOverflow rule = TextOverflow::WHOLE_PIECES)
        : buffer_(buffer), size_(size), rule_(rule) {
        buffer_[0] = '\0';
    }

    /// The text buffer holds already, read up to size - 1 characters, goes on:
    /// a buffer without a terminator there counts as cut to size - 1
    /// characters (Full()).
    static BoundedText Continuing(char* buffer, size_t size, TextOverflow rule) {
        const size_t held = strnlen(buffer, size);
        BoundedText text(buffer, size, rule, held < size ? held : size - 1, held >= size);
        text.buffer_[text.length_] = '\0';
        return text;
    }

    /// The empty text in buffer, whose terminator only the first Append
    /// writes: that piece may be the text buffer holds now, or a part of it.
    static BoundedText Overwriting(char* buffer, size_t size, TextOverflow rule) {
        return BoundedText(buffer, size, rule, 0, false);
    }

    /// False when the character was left off (now or before).
    bool Append(char c) { return Append(&c, 1); }
    /// False when the piece, or a part of it, was left off (now or before).
    /// Nothing of piece is read past what the buffer could still take and
    /// one more character, so it need not end within a buffer of its own; it
    /// may lie within this text's buffer.
    bool Append(const char* piece) { return Append(piece, strnlen(piece, Room() + 1)); }
    /// The same for the first length characters of piece.
    bool Append(const char* piece, size_t length) {
        if (full_) return false;
        size_t kept = length;
        if (length > Room()) {
            full_ = true;
            kept = rule_ == TextOverflow::CUT_TO_FIT ? Room() : 0;
        }
        std::memmove(buffer_ + length_, piece, kept);
        length_ += kept;
        buffer_[length_] = '\0';
        return !full_;
    }

    size_t Length() const { return length_; }  ///< characters held, without the terminator
    /// True once something was left off.
    bool Full() const { return full_; }

private:
    BoundedText(char* buffer, size_t size, TextOverflow rule, size_t held, bool full)
        : buffer_(buffer), size_(size), rule_(rule), length_(held), full_(full) {}

    size_t Room() const { return size_ - 1 - length_; }

    char* buffer_;
    size_t size_;
    TextOverflow rule_;
    size_t length_ = 0;
    bool full_ = false;
};

/// The pieces one after the other in buffer (size bytes, at least 1) by rule;
/// false when something was left off.
inline bool ComposeText(char* buffer, size_t size, TextOverflow rule, std::initializer_list<const char*> pieces) {
    BoundedText text(buffer, size, rule);
    for (const char* piece : pieces) text.Append(piece);
    return !text.Full();
}

}  // namespace quorva
