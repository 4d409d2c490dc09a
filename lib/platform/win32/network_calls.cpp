// Win32 backend: only code for the Windows API and its C runtime.
#include "quorva/platform/win32/network_calls.h"

namespace quorva::platform::win32 {

NetworkCalls RealNetworkCalls() { return NetworkCalls{WNetGetConnectionW, WNetAddConnection2W}; }

NetworkCalls& LiveNetworkCalls() {
    static NetworkCalls calls = RealNetworkCalls();
    return calls;
}

}  // namespace quorva::platform::win32
