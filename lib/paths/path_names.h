/// \file
/// Splitting and joining path names.
///
/// Paths are single-byte texts; both the backslash and the slash separate
/// directories. Every text handled here fits in PATH_TEXT_SIZE characters with
/// its terminator; a longer input is read only up to its first 599 characters.
/// The accessors return a static buffer of their own, which keeps its text
/// until the next call of the same function. Their pieces keep the
/// separators of the path given, and PathWithoutExtension joins with a
/// backslash on every platform ("/srv/x/a.txt" gives "/srv/x\\a"): the
/// library's form, which its calls take; platform::PlatformPathForm
/// (platform/path_style.h) gives the platform's.
#pragma once

#include <cstdint>

namespace quorva {

constexpr int PATH_TEXT_SIZE = 600;  ///< characters of a path text with its terminator
constexpr int LONG_PATH_LENGTH = 256;  ///< from this length on a path is handled by its bare name in its directory

/// Directory, name without extension and extension into three caller buffers
/// of at least PATH_TEXT_SIZE characters each. Always 0.
int SplitPath(const char* path, char* dir, char* base, char* ext);

const char* PathDirectory(const char* path);  ///< the directory part, as SplitPath gives it
const char* PathFileName(const char* path);  ///< base plus "." and extension when there is one
const char* PathBaseName(const char* path);  ///< the name without extension, as SplitPath gives it
const char* PathExtension(const char* path);  ///< the extension without its dot, as SplitPath gives it
const char* PathWithoutExtension(const char* path);  ///< joined with a backslash

/// The upper-cased first character when the second is a colon, else 0.
char PathDriveLetter(const char* path);

/// "C:" becomes "C:\" in place (the buffer needs room for one more character);
/// every other text stays as it is.
void AppendBackslash(char* text);

/// The attribute word of a path of up to PATH_TEXT_SIZE - 1 characters
/// (INVALID_ATTRIBUTES when it does not exist, and for a longer text). Paths of
/// LONG_PATH_LENGTH characters or more are read through their directory as the
/// working directory, which is the same again after the call, or by the whole
/// path where the platform keeps no working directory that long but takes the
/// whole path (ChooseLongPathRoute); when the directory cannot be entered the
/// answer is "not found".
uint32_t GetFileAttributesLong(const char* path);

}  // namespace quorva
