/// \file
/// Numbers read the way the C library's atoi reads them (optional leading
/// white space, an optional sign, decimal digits up to the first other
/// character; no digits read as 0), but defined for every input: the value
/// wraps modulo 2^32 instead of overflowing, so a caller that keeps the low 8
/// or 16 bits gets those bits of the written number.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorva {

/// Reads from a zero-terminated text.
int32_t ReadDecimal(const char* text);

/// Reads from at most length characters of text (fewer when a terminator
/// comes first), as if they were a text of their own.
int32_t ReadDecimal(const char* text, size_t length);

}  // namespace quorva
