#include "quorva/paths/startup_context.h"

#include <cstring>

#include "quorva/platform/system_calls.h"

namespace quorva {

StartupContext& TheStartupContext() {
    static StartupContext context;
    return context;
}

int InitStartupContext() {
    StartupContext& context = TheStartupContext();
    std::memset(&context, 0, sizeof(context));
    // A limit of 199 with the terminator: a longer working directory leaves
    // the start directory empty rather than cut.
    if (platform::Os().getWorkingDirectory(context.startDirectory, START_DIRECTORY_SIZE - 1) != platform::OS_OK) {
        context.startDirectory[0] = '\0';
    }
    return 0;
}

}  // namespace quorva
