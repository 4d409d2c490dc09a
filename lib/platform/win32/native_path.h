// Library path texts to the wide paths of the Windows calls.
//
// Texts are in the ANSI code page. A path the ANSI calls could not take
// (MAX_PATH and more) goes to the wide calls in its \\?\ form, so every
// operation of this backend reaches paths of any length the file system
// allows.
#pragma once

#include <string>

namespace quorva::platform::win32 {

std::wstring WidePath(const char* path);

std::wstring Widen(const char* text);

// Wide text back to the ANSI code page, into a buffer of capacity bytes.
void Narrow(const wchar_t* text, char* out, int capacity);

// The full path of path and the mount path of the volume that holds it
// (C:\, \\server\share\, a mounted folder), as Windows spells them; false
// when either cannot be had.
bool FullAndVolumePath(const char* path, std::wstring* full, std::wstring* volume);

}  // namespace quorva::platform::win32
