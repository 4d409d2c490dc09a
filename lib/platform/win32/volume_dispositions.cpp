// Win32 backend: only code for the Windows API and its C runtime.
#include "quorva/platform/win32/volume_dispositions.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace quorva::platform::win32 {

namespace {

std::mutex answersLock;
std::vector<uint32_t> refusingVolumes;  // few: one per volume ever refused

}  // namespace

bool VolumeTakesDispositionEx(uint32_t volumeSerial) {
    std::lock_guard<std::mutex> hold(answersLock);
    return std::find(refusingVolumes.begin(), refusingVolumes.end(), volumeSerial) == refusingVolumes.end();
}

void NoteVolumeLacksDispositionEx(uint32_t volumeSerial) {
    std::lock_guard<std::mutex> hold(answersLock);
    if (std::find(refusingVolumes.begin(), refusingVolumes.end(), volumeSerial) == refusingVolumes.end()) {
        refusingVolumes.push_back(volumeSerial);
    }
}

void ForgetDispositionAnswers() {
    std::lock_guard<std::mutex> hold(answersLock);
    refusingVolumes.clear();
}

}  // namespace quorva::platform::win32
