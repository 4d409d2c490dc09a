// What a process can hand its caller as exit status.
#pragma once

namespace quorva::platform {

// The largest exit code the platform passes on whole: 255 on POSIX, whose
// statuses have 8 bits; Windows passes any int.
int MaxExitCode();

}  // namespace quorva::platform
