// A message of the process code page as a console shows it right.
#pragma once

#include <string>

namespace quorva::platform::win32 {

// text in UTF-16, each line feed preceded by a carriage return as the C
// runtime's text mode writes it (one that has its carriage return keeps it).
// Empty when text cannot be read in the process code page.
std::wstring ConsoleText(const char* text);

// The code page of a log that stderr goes to (a file or a pipe): the
// console's output code page, as cmd writes its own lines there, else the
// OEM code page, the one a console starts with.
unsigned LogCodePage();

// text in codePage, for a log: a character the code page lacks becomes its
// default character, never a best-fit look-alike. text itself when it
// cannot be read in the process code page or codePage is that code page.
std::string LogText(const char* text, unsigned codePage);

}  // namespace quorva::platform::win32
