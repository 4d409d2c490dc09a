/// \file
/// A path text split without copying: views into the caller's text (an empty
/// piece too points into it), valid as long as that text is. Both separators
/// count (path_marks.h).
#pragma once

#include <string_view>
#include <vector>

namespace quorva {

/// A path at its last separator.
struct PathTail {
    std::string_view directory;  ///< the text before the last separator, without it; empty without separator
    std::string_view name;  ///< the text after the last separator; the whole text without separator
};
/// Splits path at its last separator: "a\\b/c" gives "a\\b" and "c", "a\\"
/// gives "a" and "", "c" gives "" and "c", "\\c" gives "" and "c".
PathTail SplitAtLastSeparator(std::string_view path);

/// A name at its last dot.
struct NameParts {
    std::string_view base;  ///< the text before the last dot; the whole name without dot
    std::string_view extension;  ///< the text after the last dot, without it; empty without dot
    bool dotted = false;  ///< whether the name has a dot at all ("a." has, with an empty extension)
};
/// Splits name at its last dot: "archiv.tar.gz" gives "archiv.tar" and
/// "gz", ".profil" gives "" and "profil", "liste" gives "liste" and "".
NameParts SplitAtLastDot(std::string_view name);

/// A path text cut into its drive, whether it starts at a root, and its
/// elements between separators (either separator; empty ones left out). A
/// drive-relative form has its elements right after the colon: "Q:..\\x" is
/// the drive Q, not rooted, with ".." and "x".
struct PathCut {
    std::string_view text;  ///< the whole text cut
    char drive = 0;  ///< the drive letter upper-cased ("q:" gives 'Q'); 0 for none
    bool rooted = false;  ///< a separator follows the drive (or starts the text)
    std::vector<std::string_view> elements;  ///< the elements between separators, in order

    /// Whether an element is "." or "..".
    bool HasDotElement() const;
    /// The cut of the text before its last separator (PathTail's directory),
    /// taken from this cut: CutPath of that text, without cutting it again.
    PathCut DirectoryCut() const;
};
/// Cuts text as PathCut says.
PathCut CutPath(std::string_view text);

}  // namespace quorva
