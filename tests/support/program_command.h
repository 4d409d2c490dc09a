// How a test names one of this build's programs (the test program itself,
// the tool) in a command it starts.
#pragma once

#include <string>

namespace quorva::testing {

// The program path, led by the emulator that runs this build's programs where
// the kernel cannot start them itself (a 32-bit Linux build under qemu-i386);
// the path alone everywhere else.
inline std::string ProgramCommand(const std::string& program) {
    const std::string emulator = QUORVA_EMULATOR;
    return emulator.empty() ? program : emulator + " " + program;
}

}  // namespace quorva::testing
