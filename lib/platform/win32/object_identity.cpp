// Win32 backend: only code for the Windows API and its C runtime.
#include "quorva/platform/win32/object_identity.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "quorva/platform/win32/directory_fetch.h"
#include "quorva/platform/win32/native_calls.h"

namespace quorva::platform::win32 {

namespace {

// FileIdInfo (documented layout and class).
struct IdInformation {
    ULONGLONG volumeSerial;
    unsigned char id[16];
};
constexpr auto ID_INFO_CLASS = static_cast<FILE_INFO_BY_HANDLE_CLASS>(18);

// Volumes (by serial) that refused the 128-bit id: not asked again. Most
// runs never see one and never take the lock.
std::atomic<bool> anyRefusal{false};
std::mutex refusalsLock;
std::vector<uint32_t> refusingVolumes;

// The flag is read without the lock; a false that is out of date costs only one more query, whose
// refusal NoteRefusal takes without a second entry.
bool VolumeRefused(uint32_t serial) {
    if (!anyRefusal.load(std::memory_order_acquire)) return false;
    std::lock_guard<std::mutex> hold(refusalsLock);
    return std::find(refusingVolumes.begin(), refusingVolumes.end(), serial) != refusingVolumes.end();
}

void NoteRefusal(uint32_t serial) {
    std::lock_guard<std::mutex> hold(refusalsLock);
    // Two threads can both be refused by a volume before either has noted it, so the serial may
    // already be here.
    if (std::find(refusingVolumes.begin(), refusingVolumes.end(), serial) == refusingVolumes.end()) {
        refusingVolumes.push_back(serial);
    }
    // Set after the serial is in the list, so a reader that sees true goes on to search under the
    // lock.
    anyRefusal.store(true, std::memory_order_release);
}

// Eight bytes read lowest first: 01 02 and six zeros give 0x0201.
uint64_t Half(const unsigned char* bytes) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

}  // namespace

bool IdentityOf(HANDLE handle, ObjectIdentity* identity, const BY_HANDLE_FILE_INFORMATION* info) {
    BY_HANDLE_FILE_INFORMATION own;
    if (info == nullptr) {
        if (!GetFileInformationByHandle(handle, &own)) return false;
        info = &own;
    }
    // The index form is filled in first, so a refused or failed query below still leaves a
    // complete identity, with high at 0.
    identity->volume = info->dwVolumeSerialNumber;
    identity->low = (static_cast<uint64_t>(info->nFileIndexHigh) << 32) | info->nFileIndexLow;
    identity->high = 0;
    if (VolumeRefused(info->dwVolumeSerialNumber)) return true;
    IdInformation wide;
    if (Native().getFileInformation(handle, ID_INFO_CLASS, &wide, sizeof(wide))) {
        identity->low = Half(wide.id);
        identity->high = Half(wide.id + 8);
    } else if (IsFormRefusal(GetLastError()) || GetLastError() == ERROR_CALL_NOT_IMPLEMENTED) {
        // After any other failure the index serves this call alone, and the next call asks the
        // volume again.
        NoteRefusal(info->dwVolumeSerialNumber);
    }
    return true;
}

void ForgetIdentityAnswers() {
    std::lock_guard<std::mutex> hold(refusalsLock);
    refusingVolumes.clear();
    anyRefusal.store(false, std::memory_order_release);
}

}  // namespace quorva::platform::win32
