#include "quorva/paths/path_names.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "quorva/basics/bounded_text.h"
#include "quorva/basics/path_split.h"
#include "quorva/paths/working_directory.h"
#include "quorva/platform/system_calls.h"

namespace quorva {

namespace {

// Every text here is cut at PATH_TEXT_SIZE - 1 characters: the fixed buffers
// never overrun.
void CopyText(char* target, std::string_view text) {
    BoundedText::Overwriting(target, PATH_TEXT_SIZE, TextOverflow::CUT_TO_FIT).Append(text.data(), text.size());
}

// first, separator and second into a PATH_TEXT_SIZE buffer, cut at its end.
void Join(char* result, const char* first, char separator, const char* second) {
    const char separatorText[2] = {separator, '\0'};
    ComposeText(result, PATH_TEXT_SIZE, TextOverflow::CUT_TO_FIT, {first, separatorText, second});
}

}  // namespace

int SplitPath(const char* path, char* dir, char* base, char* ext) {
    const PathTail tail = SplitAtLastSeparator(std::string_view(path, strnlen(path, PATH_TEXT_SIZE - 1)));
    const NameParts name = SplitAtLastDot(tail.name);
    CopyText(dir, tail.directory);
    CopyText(base, name.base);
    CopyText(ext, name.extension);
    return 0;
}

namespace {

// The three pieces of one split, for the accessors that keep one of them or
// join two.
struct PathPieces {
    explicit PathPieces(const char* path) { SplitPath(path, dir, base, ext); }
    char dir[PATH_TEXT_SIZE];
    char base[PATH_TEXT_SIZE];
    char ext[PATH_TEXT_SIZE];
};

// first joined to second with the separator, or first alone when second is empty.
const char* JoinUnlessEmpty(char* result, const char* first, char separator, const char* second) {
    if (second[0] != '\0') {
        Join(result, first, separator, second);
    } else {
        CopyText(result, first);
    }
    return result;
}

}  // namespace

const char* PathDirectory(const char* path) {
    static char result[PATH_TEXT_SIZE];
    const PathPieces pieces(path);
    return JoinUnlessEmpty(result, pieces.dir, 0, "");
}

const char* PathFileName(const char* path) {
    static char result[PATH_TEXT_SIZE];
    const PathPieces pieces(path);
    return JoinUnlessEmpty(result, pieces.base, '.', pieces.ext);
}

const char* PathBaseName(const char* path) {
    static char result[PATH_TEXT_SIZE];
    const PathPieces pieces(path);
    return JoinUnlessEmpty(result, pieces.base, 0, "");
}

const char* PathExtension(const char* path) {
    static char result[PATH_TEXT_SIZE];
    const PathPieces pieces(path);
    return JoinUnlessEmpty(result, pieces.ext, 0, "");
}

const char* PathWithoutExtension(const char* path) {
    static char result[PATH_TEXT_SIZE];
    const PathPieces pieces(path);
    // The directory comes first, so the base is appended only when there is one.
    if (pieces.dir[0] == '\0') return JoinUnlessEmpty(result, pieces.base, 0, "");
    Join(result, pieces.dir, '\\', pieces.base);
    return result;
}

char PathDriveLetter(const char* path) {
    if (path[0] == '\0' || path[1] != ':') return 0;
    const char first = path[0];
    return (first >= 'a' && first <= 'z') ? static_cast<char>(first - 'a' + 'A') : first;
}

void AppendBackslash(char* text) {
    if (text[0] != '\0' && text[1] == ':' && text[2] == '\0') {
        text[2] = '\\';
        text[3] = '\0';
    }
}

uint32_t GetFileAttributesLong(const char* path) {
    auto& os = platform::Os();
    if (strnlen(path, LONG_PATH_LENGTH) < static_cast<size_t>(LONG_PATH_LENGTH)) {
        return os.getAttributes(path);
    }
    // Cut to PATH_TEXT_SIZE, a longer path would name another file.
    if (strnlen(path, PATH_TEXT_SIZE) >= static_cast<size_t>(PATH_TEXT_SIZE)) {
        return platform::INVALID_ATTRIBUTES;
    }
    const SavedWorkingDirectory way;
    char saved[WORKING_DIRECTORY_SIZE];
    GetWorkingDirectory(saved);
    if (!way.IsSaved()) saved[0] = '\0';
    switch (ChooseLongPathRoute(path, saved)) {
    case LongPathRoute::WORKING_DIRECTORY: break;
    case LongPathRoute::WHOLE_PATH: return os.getAttributes(path);
    case LongPathRoute::UNREACHABLE: return platform::INVALID_ATTRIBUTES;
    }
    char name[PATH_TEXT_SIZE];
    CopyText(name, PathFileName(path));
    if (ChangeDriveAndDirectory(PathDirectory(path)) != 0) {
        // Never look the bare name up in whatever directory happens to be current.
        way.Restore();
        return platform::INVALID_ATTRIBUTES;
    }
    const uint32_t attributes = os.getAttributes(name);
    way.Restore();
    return attributes;
}

}  // namespace quorva
