#include "tool/system_folder.h"

#include <cctype>

#include "quorva/platform/path_style.h"
#include "quorva/platform/platform_facts.h"
#include "quorva/platform/system_calls.h"

namespace quorva::tool {

namespace {

using platform::IsSeparator;

bool SameCharacter(char a, char b) {
    if (IsSeparator(a) && IsSeparator(b)) return true;
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// The length of folder at text[start] when text names folder or a path below
// it there, without regard to case or the kind of separator; 0 otherwise.
size_t FolderAt(const std::string& text, size_t start, std::string folder) {
    while (!folder.empty() && IsSeparator(folder.back())) folder.pop_back();
    if (folder.empty() || text.size() - start < folder.size()) return 0;
    for (size_t i = 0; i < folder.size(); ++i) {
        if (!SameCharacter(text[start + i], folder[i])) return 0;
    }
    const size_t end = start + folder.size();
    return end == text.size() || IsSeparator(text[end]) ? folder.size() : 0;
}

// The length of a device prefix at the start of text: \\?\ or \\.\, with
// either slash (//./C:/... names the same folder as C:\...); 0 without one.
size_t DevicePrefix(const std::string& text) {
    if (text.size() < 4 || !IsSeparator(text[0]) || !IsSeparator(text[1]) || !IsSeparator(text[3])) return 0;
    return text[2] == '?' || text[2] == '.' ? 4 : 0;
}

}  // namespace

std::string PathToWalk(const std::string& path) {
    auto& os = platform::Os();
    platform::FolderRedirection redirection;
    os.folderRedirectionOf(&redirection);
    if (!redirection.active || path.empty()) return path;
    std::string full;
    if (!os.fullPath(path.c_str(), &full)) return path;
    // A path in a device form (\\?\, \\.\, //./, //?/) is redirected all
    // the same: the system folder below it is System32 however it is reached.
    const size_t start = DevicePrefix(full);
    const size_t length = FolderAt(full, start, redirection.systemDirectory);
    if (length == 0) return path;
    return full.substr(0, start) + redirection.nativeSystemDirectory + full.substr(start + length);
}

std::string PathAsGiven(const std::string& met, const std::string& walked, const std::string& given) {
    if (walked == given || met.compare(0, walked.size(), walked) != 0) return met;
    std::string rest = met.substr(walked.size());
    std::string named = given;
    // One separator between the two, whichever of them brings it.
    const bool namedEnds = !named.empty() && IsSeparator(named.back());
    const bool restStarts = !rest.empty() && IsSeparator(rest.front());
    if (namedEnds && restStarts) rest.erase(0, 1);
    if (!namedEnds && !restStarts && !rest.empty()) named += platform::PathSeparator();
    return named + rest;
}

}  // namespace quorva::tool
