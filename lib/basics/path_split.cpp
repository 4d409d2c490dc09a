#include "quorva/basics/path_split.h"

#include "quorva/basics/path_marks.h"

namespace quorva {

PathTail SplitAtLastSeparator(std::string_view path) {
    for (size_t i = path.size(); i > 0; --i) {
        if (IsSeparator(path[i - 1])) return PathTail{path.substr(0, i - 1), path.substr(i)};
    }
    return PathTail{path.substr(0, 0), path};
}

NameParts SplitAtLastDot(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return NameParts{name, name.substr(name.size()), false};
    return NameParts{name.substr(0, dot), name.substr(dot + 1), true};
}

bool PathCut::HasDotElement() const {
    for (const std::string_view element : elements) {
        if (element == "." || element == "..") return true;
    }
    return false;
}

PathCut CutPath(std::string_view text) {
    PathCut cut;
    size_t at = 0;
    if (text.size() >= 2 && text[1] == ':') {
        const char first = text[0];
        if ((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')) {
            cut.drive = static_cast<char>(first >= 'a' ? first - 'a' + 'A' : first);
            at = 2;
        }
    }
    cut.rooted = at < text.size() && IsSeparator(text[at]);
    while (at < text.size()) {
        while (at < text.size() && IsSeparator(text[at])) ++at;
        const size_t start = at;
        while (at < text.size() && !IsSeparator(text[at])) ++at;
        if (at != start) cut.elements.push_back(text.substr(start, at - start));
    }
    return cut;
}

}  // namespace quorva
