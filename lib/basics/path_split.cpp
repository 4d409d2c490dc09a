/*
 * Cuts path texts into views that all point into the caller's text. CutPath reads forward once,
 * taking a drive first and then the elements. DirectoryCut derives the parent's cut from that
 * result by comparing addresses, which works only because text and elements view the same
 * characters.
 */
#include "quorva/basics/path_split.h"

#include "quorva/basics/path_marks.h"

namespace quorva {

PathTail SplitAtLastSeparator(std::string_view path) {
    for (size_t i = path.size(); i > 0; --i) {
        if (IsSeparator(path[i - 1])) return PathTail{path.substr(0, i - 1), path.substr(i)};
    }
    // The empty directory is taken from path, not default-built, because DirectoryCut compares the
    // elements' ends with its data().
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

PathCut PathCut::DirectoryCut() const {
    PathCut cut;
    cut.text = SplitAtLastSeparator(text).directory;
    // The drive is the text's first two characters, which the directory
    // holds whole when it holds a separator after them.
    if (drive != 0 && cut.text.size() >= 2) cut.drive = drive;
    const size_t at = cut.drive != 0 ? 2 : 0;
    // Tested anew, as the directory may have lost its root: "Q:/x" becomes "Q:", where at is 2 and
    // nothing follows.
    cut.rooted = at < cut.text.size() && IsSeparator(cut.text[at]);
    const char* end = cut.text.data() + cut.text.size();
    for (const std::string_view element : elements) {
        // For "a/b/c" end lies just after b, so a and b are kept and c is dropped.
        if (element.data() + element.size() <= end) cut.elements.push_back(element);
    }
    return cut;
}

PathCut CutPath(std::string_view text) {
    PathCut cut;
    cut.text = text;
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
