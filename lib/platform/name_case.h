// How the backend's file system tells names apart without regard to case,
// for the wildcard matching of directory searches. Each backend defines it
// (posix/name_case.cpp, win32/name_case.cpp); it is no entry of the system
// call table, since the rule is the file system's and nothing to stand in for.
#pragma once

#include <string>

namespace quorva::platform::backend {

// The characters of a name text, each folded to one code that two characters
// share exactly when the file system takes them as the same letter (on
// Windows by the system's own case table, umlauts and every other letter it
// knows included). False when the backend folds no more than the letters A to
// Z, which the caller then folds itself byte by byte.
bool FoldNameCase(const char* text, std::u32string* folded);

}  // namespace quorva::platform::backend
