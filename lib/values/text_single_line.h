/// \file
/// Multi-line text, also with HTML line breaks, as one line.
#pragma once

namespace quorva {

/// Size of the buffer ToSingleLine's result lives in.
constexpr int SINGLE_LINE_SIZE = 2000;

/// The text as one line, in a static buffer of SINGLE_LINE_SIZE characters
/// that keeps it until the next ToSingleLine. Each line break becomes one
/// blank, tried in this order: "<br>" (small letters only), carriage return
/// and line feed, a carriage return alone, a tab followed by a line feed, a
/// line feed alone. Everything else is copied, blanks included, so two breaks
/// in a row give two blanks. Then one blank at the end, if there is one, is
/// removed. A longer result is cut to SINGLE_LINE_SIZE - 1 characters before
/// that last step.
const char* ToSingleLine(const char* text);

}  // namespace quorva
