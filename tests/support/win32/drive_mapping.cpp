#include "support/drive_mapping.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace quorva::testing {

namespace {

// Runs a program of the host system (wine starts them like its own) and
// waits for it. Its exit code does not come through: the caller looks at
// what it did.
void RunHost(std::string commandLine) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return;
    }
    WaitForSingleObject(process.hProcess, 30000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

std::string HostPath(const std::string& directory) {
    using ToHost = char* (*)(const wchar_t*);
    const auto toHost = reinterpret_cast<ToHost>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (toHost == nullptr) return std::string();
    const std::wstring wide(directory.begin(), directory.end());
    char* host = toHost(wide.c_str());
    if (host == nullptr) return std::string();
    std::string result = host;
    HeapFree(GetProcessHeap(), 0, host);
    return result;
}

}  // namespace

DriveMapping::DriveMapping(const std::string& directory) {
    const char* prefix = std::getenv("WINEPREFIX");
    const std::string host = HostPath(directory);
    if (prefix == nullptr || host.empty()) {
        whyNot_ = "maps a drive letter only under wine with WINEPREFIX set";
        return;
    }
    const DWORD drives = GetLogicalDrives();
    char letter = 0;
    // R and S are the end-to-end tests' letters.
    for (const char* candidate = "QPONYXWV"; *candidate != '\0' && letter == 0; ++candidate) {
        if ((drives & (1u << (*candidate - 'A'))) == 0) letter = *candidate;
    }
    if (letter == 0) {
        whyNot_ = "no free drive letter among Q, P, O, N, Y, X, W, V";
        return;
    }
    const std::string link = std::string(prefix) + "/dosdevices/" + static_cast<char>(letter - 'A' + 'a') + ":";
    RunHost("/bin/ln -s \"" + host + "\" \"" + link + "\"");
    link_ = link;
    // The host program may still be running when its handle is signalled.
    const char root[4] = {letter, ':', '\\', '\0'};
    for (int wait = 0; wait < 100 && GetDriveTypeA(root) == DRIVE_NO_ROOT_DIR; ++wait) Sleep(50);
    if (GetDriveTypeA(root) == DRIVE_NO_ROOT_DIR) {
        whyNot_ = "cannot link " + link;
        return;
    }
    letter_ = letter;
}

DriveMapping::~DriveMapping() {
    if (link_.empty()) return;
    RunHost("/bin/rm -f \"" + link_ + "\"");
    if (letter_ == 0) return;
    const char root[4] = {letter_, ':', '\\', '\0'};
    for (int wait = 0; wait < 100 && GetDriveTypeA(root) != DRIVE_NO_ROOT_DIR; ++wait) Sleep(50);
}

}  // namespace quorva::testing
