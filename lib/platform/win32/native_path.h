// Library path texts to the wide paths of the Windows calls, and names back.
//
// Texts are in the process code page (the ANSI code page, UTF-8 where the
// exe's manifest asks for it). No conversion here ever takes a "best fit"
// character: a name whose characters the code page lacks would otherwise
// come back as the text of another file (bār.txt as bar.txt).
//
// A path the plain calls could not take (a full path of MAX_PATH and more)
// goes to the wide calls in its \\?\ form, so every operation of this
// backend reaches paths of any length the file system allows.
#pragma once

#include <cstddef>
#include <string>

namespace quorva::platform::win32 {

// The wide path for text: unchanged (slashes made backslashes) while its full
// path is short, else the \\?\ form of the full path. A \\?\ text (with
// backslashes) passes as it stands. A device path (\\.\, or //?/ and //./
// with slashes) is Windows's to normalise: unchanged while short, else its
// normalised text in the \\?\ form. Empty when the text is no valid text of
// the code page.
std::wstring WidePath(const char* path);

// The full path of a wide path text, as GetFullPathName spells it (a text
// in the \\?\ form as it stands, a device path normalised); empty when it
// cannot be had.
std::wstring FullPathOf(const std::wstring& wide);

// The text widened; false (and wide empty) when text holds bytes that are no
// character of the code page.
bool Widen(const char* text, std::wstring* wide);
// The same, empty on failure.
std::wstring Widen(const char* text);

// units of UTF-16 text (not necessarily terminated) into out, capacity bytes
// with the terminator. True when the text carries the name exactly. False
// when a character has no exact form in the code page (or is a lone
// surrogate) or the text does not fit: out then holds a rendering in which
// each such character is a '?' and a cut text ends with '?'. '?' is never
// part of a file name, so a rendering never names another file.
bool NarrowCounted(const wchar_t* text, size_t units, char* out, size_t capacity);

// The same for a terminated text.
bool Narrow(const wchar_t* text, char* out, int capacity);

// The full path of path and the mount path of the volume that holds it
// (C:\, \\server\share\, a mounted folder), as Windows spells them; false
// when either cannot be had.
bool FullAndVolumePath(const char* path, std::wstring* full, std::wstring* volume);

// Whether a wide path lies on a network drive or share.
bool IsRemotePath(const std::wstring& wide);

// The caller's path text split once, at the door, for an operation on its
// last element: the directory that holds it (a path of its own, links in it
// followed as Windows follows them) and the element itself. A text keeps its
// Win32 meaning ("foo." names foo). False for a text without a last element:
// empty, a drive or share root, a device name.
bool SplitLastElement(const char* path, std::wstring* parent, std::wstring* last);

// The names "." and ".." as a directory read gives them, units long.
inline bool IsDotOrDotDot(const wchar_t* name, size_t units) {
    return name[0] == L'.' && (units == 1 || (units == 2 && name[1] == L'.'));
}

}  // namespace quorva::platform::win32
