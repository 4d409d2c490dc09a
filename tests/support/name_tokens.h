// Tokens for names the tests make up themselves, of ASCII characters: each
// character widened to a unit of the platform's tokens, as a read would give
// the name (UTF-16 on Windows, the bytes themselves on POSIX).
#pragma once

#include <cstring>
#include <string>

#include "quorva/platform/handle_operations.h"

namespace quorva::testing {

// The token's bytes of an ASCII name.
inline std::string TokenBytes(const std::string& ascii) {
    std::string bytes(ascii.size() * platform::NAME_TOKEN_UNIT, '\0');
    for (size_t i = 0; i < ascii.size(); ++i) bytes[i * platform::NAME_TOKEN_UNIT] = ascii[i];
    return bytes;
}

inline platform::NameTokenBuffer AsciiToken(const std::string& ascii) {
    platform::NameTokenBuffer token{};
    const std::string bytes = TokenBytes(ascii);
    std::memcpy(token.data, bytes.data(), bytes.size());
    token.bytes = static_cast<uint16_t>(bytes.size());
    return token;
}

// Whether a token names the ASCII name exactly.
inline bool TokenIs(platform::NameToken token, const std::string& ascii) {
    return std::string(static_cast<const char*>(token.data), token.bytes) == TokenBytes(ascii);
}

}  // namespace quorva::testing
