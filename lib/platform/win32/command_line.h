// UTF-16 texts of the system to the process code page, character for
// character or not at all.
#pragma once

#include <cstddef>
#include <string>

namespace quorva::platform::win32 {

// Converts length UTF-16 units of text to the process code page into out.
// True when every character arrived as itself: false when the code page has
// no bytes for one (out then holds the code page's default character there,
// never a best-fit look-alike such as "i" for "ī") or when text holds half a
// surrogate pair.
bool NarrowExactly(const wchar_t* text, size_t length, std::string* out);

// The process code page (1252, 932, 65001 for UTF-8, ...).
unsigned ProcessCodePage();

// True when text holds nothing but 7-bit characters, which every process
// code page carries as they are.
bool IsPlainAscii(const char* text);

}  // namespace quorva::platform::win32
