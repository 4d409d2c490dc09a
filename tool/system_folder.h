// The real folder behind a path below the system folder.
#pragma once

#include <string>

namespace quorva::tool {

// The path to walk for path: path itself, except in a 32-bit program on
// 64-bit Windows, where a path below the system folder (System32, however
// spelled, relative paths included) would show the 32-bit folder SysWOW64
// in its place; there it is the same place by the name that reaches the real
// folder (Windows\Sysnative\...). Asks the platform for the redirection and,
// only when it is active, for the full path.
std::string PathToWalk(const std::string& path);

// A path the walk met below walked (what PathToWalk gave for given), named as
// below given, so that messages speak of the folder the user named.
std::string PathAsGiven(const std::string& met, const std::string& walked, const std::string& given);

}  // namespace quorva::tool
