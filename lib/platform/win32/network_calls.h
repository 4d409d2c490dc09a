// The wide calls of the network connections, in a table of their own: no
// machine here has a remembered network drive, so a test stands in for the
// connection beneath the backend's narrowing of its names.
#pragma once

#include <windows.h>
#include <winnetwk.h>

namespace quorva::platform::win32 {

struct NetworkCalls {
    DWORD(WINAPI* getConnection)(LPCWSTR localName, LPWSTR remoteName, LPDWORD length);
    DWORD(WINAPI* addConnection)(LPNETRESOURCEW resource, LPCWSTR password, LPCWSTR user, DWORD flags);
};

// The live table: WNetGetConnectionW and WNetAddConnection2W until a test
// replaces an entry (and puts it back with RealNetworkCalls()).
NetworkCalls& LiveNetworkCalls();
NetworkCalls RealNetworkCalls();

}  // namespace quorva::platform::win32
