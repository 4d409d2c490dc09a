#include "quorva/engine/nested_destination.h"

#include <string>
#include <utility>

#include "quorva/platform/handle_owners.h"
#include "quorva/platform/path_style.h"
#include "quorva/platform/system_calls.h"

namespace quorva::engine {

namespace {

using platform::Os;

// However deep a file system may nest, a way up longer than this has gone
// round in a circle.
constexpr int MOST_LEVELS_UP = 4096;

using platform::IsSeparator;

// The folder that holds the last element of text: "C:\a" gives "C:\", "a"
// the working directory (""), a root gives itself.
std::string ParentText(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && IsSeparator(text[end - 1])) --end;
    if (end == 0) return text;
    const size_t separator = text.find_last_of("\\/", end - 1);
    if (separator == std::string::npos) return text.size() > 1 && text[1] == ':' ? text.substr(0, 2) : std::string();
    size_t keep = separator;
    while (keep > 0 && IsSeparator(text[keep - 1])) --keep;
    // A root keeps its separator: "\a" gives "\", "C:\a" gives "C:\".
    if (keep == 0 || text[keep - 1] == ':') return text.substr(0, separator + 1);
    return text.substr(0, keep);
}

bool Opened(const std::string& text, platform::DirectoryHandle* directory) {
    return Os().openDirectory(text.empty() ? "." : text.c_str(), directory) == platform::OsCode::OK;
}

bool Same(const platform::EntryStatus& a, const platform::EntryStatus& b) {
    return a.device == b.device && a.identity == b.identity;
}

}  // namespace

bool LiesInside(const char* destination, platform::DirectoryHandle source) {
    platform::EntryStatus sourceStatus{};
    if (Os().directoryStatus(source, &sourceStatus) != platform::OsCode::OK) return false;
    std::string nearest = destination;
    platform::OwnedDirectory here;
    while (!Opened(nearest, here.Receive())) {
        const std::string parent = ParentText(nearest);
        if (parent == nearest) return false;
        nearest = parent;
    }
    // Up from what was opened, by the directories themselves: a link on the
    // way cannot hide that the destination is inside.
    bool inside = false;
    for (int level = 0; level < MOST_LEVELS_UP && !inside; ++level) {
        platform::EntryStatus status{};
        if (Os().directoryStatus(here.Get(), &status) != platform::OsCode::OK) break;
        inside = Same(status, sourceStatus);
        platform::OwnedDirectory above;
        const platform::OsResult code = Os().openDirectoryAbove(here.Get(), above.Receive());
        here = std::move(above);
        if (code != platform::OsCode::OK) break;
    }
    return inside;
}

}  // namespace quorva::engine
