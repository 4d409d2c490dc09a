#include "quorva/engine/name_descent.h"

#include "quorva/platform/system_calls.h"

namespace quorva::engine {

using platform::Os;

platform::DirectoryHandle DescentLevels::Held(size_t) const { return platform::NO_DIRECTORY; }

platform::OsResult DescentLevels::OpenChild(platform::DirectoryHandle from, platform::NameToken name,
                                            platform::DirectoryHandle* opened) {
    return Os().openChildDirectory(from, name, opened);
}

bool DescentLevels::Keep(size_t, platform::DirectoryHandle) { return false; }

platform::OsResult DescendByName(platform::DirectoryHandle ancestor, size_t count, DescentLevels& levels,
                                 platform::DirectoryHandle* reached) {
    platform::DirectoryHandle from = ancestor;
    bool fromPassing = false;  // opened only to reach the next level
    for (size_t i = 0; i < count; ++i) {
        platform::DirectoryHandle opened = levels.Held(i);
        bool passing = false;
        if (opened == platform::NO_DIRECTORY) {
            platform::OsResult code = levels.OpenChild(from, levels.Name(i), &opened);
            if (code == platform::OsCode::OK) {
                code = CheckSameDirectory(opened, levels.Identity(i));
                if (code != platform::OsCode::OK) Os().closeDirectory(opened);
            }
            if (code != platform::OsCode::OK) {
                if (fromPassing) Os().closeDirectory(from);
                return IsReplaced(code) ? platform::OsCode::GONE : code;
            }
            passing = !levels.Keep(i, opened);
        }
        if (fromPassing) Os().closeDirectory(from);
        from = opened;
        fromPassing = passing;
    }
    *reached = from;
    return platform::OsCode::OK;
}

}  // namespace quorva::engine
