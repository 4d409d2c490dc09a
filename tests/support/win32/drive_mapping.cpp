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
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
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

// Whether two paths open the same directory (volume and file identity).
bool SameDirectory(const std::string& a, const std::string& b) {
    BY_HANDLE_FILE_INFORMATION info[2];
    const std::string* paths[2] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
        const HANDLE handle = CreateFileA(paths[i]->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return false;
        const BOOL read = GetFileInformationByHandle(handle, &info[i]);
        CloseHandle(handle);
        if (!read) return false;
    }
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh && info[0].nFileIndexLow == info[1].nFileIndexLow;
}

}  // namespace

DriveMapping::DriveMapping(const std::string& directory) {
    const char* prefix = std::getenv("WINEPREFIX");
    const std::string host = HostPath(directory);
    if (prefix == nullptr || host.empty()) {
        whyNot_ = "maps a drive letter only under wine with WINEPREFIX set";
        return;
    }
    // Suites run side by side in one prefix: a letter that looked free may be
    // taken by another test meanwhile. ln -n never follows an existing link
    // (it would put the new one inside that test's directory), so a taken
    // letter fails, and the letter counts as this test's only when its root
    // is this very directory.
    // Q, R and S are the end-to-end tests' letters.
    for (const char* candidate = "PONYXWVU"; *candidate != '\0'; ++candidate) {
        const char letter = *candidate;
        if ((GetLogicalDrives() & (1u << (letter - 'A'))) != 0) continue;
        const std::string link = std::string(prefix) + "/dosdevices/" + static_cast<char>(letter - 'A' + 'a') + ":";
        RunHost("/bin/ln -sn \"" + host + "\" \"" + link + "\"");
        // The host program may still be running when its handle is signalled.
        const char root[4] = {letter, ':', '\\', '\0'};
        for (int wait = 0; wait < 100 && GetDriveTypeA(root) == DRIVE_NO_ROOT_DIR; ++wait) Sleep(50);
        if (!SameDirectory(root, directory)) continue;
        link_ = link;
        letter_ = letter;
        return;
    }
    whyNot_ = "no drive letter among P, O, N, Y, X, W, V, U could be linked to the test's directory";
}

DriveMapping::~DriveMapping() {
    if (link_.empty()) return;
    RunHost("/bin/rm -f \"" + link_ + "\"");
    if (letter_ == 0) return;
    const char root[4] = {letter_, ':', '\\', '\0'};
    for (int wait = 0; wait < 100 && GetDriveTypeA(root) != DRIVE_NO_ROOT_DIR; ++wait) Sleep(50);
}

}  // namespace quorva::testing
