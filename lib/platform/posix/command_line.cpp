// POSIX backend: generic UNIX code only.
//
// The arguments arrive as the bytes the user's shell passed; no conversion
// happens on the way, so every one is exact.
#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

void ProgramArgumentsOf(int argc, const char* const* argv, ProgramArguments* arguments) {
    arguments->texts.assign(argv, argv + argc);
    arguments->exact.assign(static_cast<size_t>(argc), true);
}

}  // namespace quorva::platform::backend
