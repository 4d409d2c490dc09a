// Win32 backend: which volumes answered that they have no
// FileDispositionInfoEx (the delete with POSIX semantics that also ignores
// the read-only attribute). Each remove decides for its own volume: an NTFS
// volume takes it on Windows 10 1809 and later while a FAT stick or a
// server beside it may not, so one refusal does not stand for every volume.
#pragma once

#include <cstdint>

namespace quorva::platform::win32 {

// False once the volume (by its serial number) refused the call.
bool VolumeTakesDispositionEx(uint32_t volumeSerial);
void NoteVolumeLacksDispositionEx(uint32_t volumeSerial);

// Forgets every refusal (for tests that stand in for the system's answer).
void ForgetDispositionAnswers();

}  // namespace quorva::platform::win32
