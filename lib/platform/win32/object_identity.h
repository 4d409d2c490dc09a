// Win32 backend: which object an open handle stands for. The 64-bit file
// index is unique on NTFS and FAT, but not on ReFS, whose ids are 128 bits
// wide; the 128-bit id is taken where the volume gives it (on NTFS it is the
// index itself, widened), the index elsewhere.
#pragma once

#include <windows.h>

#include <cstdint>

namespace quorva::platform::win32 {

struct ObjectIdentity {
    uint64_t volume;  // the volume serial number (32 bits, as the status calls give it)
    uint64_t low;  // the id's low half: the file index where there is no 128-bit id
    uint64_t high;
};

// The identity of an open object; false when the system cannot tell it.
// info, when given, is the handle's GetFileInformationByHandle already read.
bool IdentityOf(HANDLE handle, ObjectIdentity* identity, const BY_HANDLE_FILE_INFORMATION* info = nullptr);

inline bool SameObject(const ObjectIdentity& a, const ObjectIdentity& b) {
    return a.volume == b.volume && a.low == b.low && a.high == b.high;
}

// Forgets which volumes gave no 128-bit ids (for tests that stand in for
// the system's answers).
void ForgetIdentityAnswers();

}  // namespace quorva::platform::win32
