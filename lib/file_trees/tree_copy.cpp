/*
 * Copies the files that match a pattern from one directory tree into another. CopyTree splits the
 * pattern into a root and a name matcher, opens the root, turns down a destination inside it and
 * hands both ends to CopyInside. The destination goes along as an object whose Open makes the
 * missing folders, so the nesting check has to come before any Open.
 */
#include "quorva/file_trees/tree_copy.h"

#include <string>
#include <vector>

#include "quorva/basics/path_split.h"
#include "quorva/engine/copy_walk.h"
#include "quorva/engine/nested_destination.h"
#include "quorva/engine/root_opener.h"
#include "quorva/file_trees/tree_patterns.h"
#include "quorva/platform/system_calls.h"
#include "quorva/trees/directory_chain.h"

namespace quorva {

namespace {

// The destination is made only when the first file for it comes.
class MadeDestination : public engine::CopyDestination {
public:
    explicit MadeDestination(const std::string& text) : text_(text) {}
    platform::OsResult Open(platform::DirectoryHandle* opened) override {
        platform::OsResult code = platform::Os().openDirectory(text_.c_str(), opened);
        if (code.Is(platform::OsCode::GONE)) {
            if (CreateDirectoryChain(text_.c_str()) != 0) return platform::OsCode::FAILED;
            made_ = true;
            // Opened again for the handle the first try could not give; a folder that vanished in
            // between comes back as GONE.
            code = platform::Os().openDirectory(text_.c_str(), opened);
        }
        // GONE passes through as it is; other failures become REFUSED, with the native code kept.
        if (code.Ok() || code.Is(platform::OsCode::GONE)) return code;
        return platform::OsResult(platform::OsCode::REFUSED, code.native);
    }
    bool MadeByOpen() const override { return made_; }

private:
    std::string text_;
    bool made_ = false;
};

}  // namespace

int CopyTree(const char* sourcePattern, const char* destinationDirectory) {
    const PathTail pattern = SplitAtLastSeparator(sourcePattern);
    const std::string root(pattern.directory);
    const NameMatcher matcher = CopyPatternMatcher(std::string(pattern.name));

    engine::KeptRoot source;
    const platform::OsResult opened = source.Open(SearchableDirectory(root).c_str());
    // A missing root has nothing to copy and counts as success.
    if (opened == platform::OS_GONE) return 0;
    if (opened != platform::OS_OK) return 1;

    // A copy into its own tree would read what it has just written, and
    // copy the copies again below them.
    if (engine::LiesInside(destinationDirectory, source.Handle())) return 1;

    MadeDestination destination(destinationDirectory);
    engine::CopyOptions options;
    // Holds matcher by reference, so matcher must outlive the CopyInside call.
    options.matches = [&matcher](const char* name) { return matcher.Matches(name); };
    options.keepAttributes = true;
    options.stopAtFailure = true;
    const engine::CopyCounts counts = engine::CopyInside(source.Handle(), destination, options);
    // Entries left out count as well: ten files copied and one pipe passed over leave special at
    // 1, and the result is 1.
    const bool whole = counts.failed == 0 && counts.fileLinks == 0 && counts.special == 0 && counts.unreadable == 0;
    return whole ? 0 : 1;
}

}  // namespace quorva
