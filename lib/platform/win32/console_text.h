// A message of the process code page as a console shows it right.
#pragma once

#include <string>

namespace quorva::platform::win32 {

// text in UTF-16, each line feed preceded by a carriage return as the C
// runtime's text mode writes it (one that has its carriage return keeps it).
// Empty when text cannot be read in the process code page.
std::wstring ConsoleText(const char* text);

}  // namespace quorva::platform::win32
