// Win32 backend: only code for the Windows API and its C runtime.
//
// Batch reads for tree walks. Sizes and attributes come from the directory
// search itself, never from a call per file. Searches ask for the basic find
// data (no short names) and, on local drives, for large fetches; on network
// drives they keep to the default buffer, since some servers report a
// directory as empty when asked for more than 64 KiB at once. A directory
// handle is the directory's whole path in the \\?\ form, so its
// subdirectories open by whole paths of any length; the search itself is
// closed as soon as it reaches the end, so a handle held for the
// subdirectories holds no system resource.
#include <windows.h>

#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/win32/native_path.h"

namespace quorva::platform::backend {

namespace {

using win32::Narrow;
using win32::Widen;

// Reparse tags with this bit stand for another named entry: symbolic links
// (0xA000000C), junctions (0xA0000003) and the links of other subsystems. A
// directory with such a tag is a directory link and is not entered; other
// reparse directories (cloud placeholders and the like) are directories like
// any other. A reparse directory without a tag is taken as a link: entering
// a link by mistake could make the walk endless.
constexpr DWORD kNameSurrogateBit = 0x20000000;

struct Listing {
    std::wstring path;  // \\?\ form, without a trailing separator but for a drive root
    bool remote = false;
    HANDLE search = INVALID_HANDLE_VALUE;
    bool haveFound = false;  // found holds an entry not yet delivered
    WIN32_FIND_DATAW found;
};

std::wstring FullPath(const char* path) {
    std::wstring wide = Widen(path);
    for (wchar_t& c : wide) {
        if (c == L'/') c = L'\\';
    }
    if (wide.rfind(L"\\\\?\\", 0) == 0) return wide;
    if (wide.empty()) wide = L".";
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return std::wstring();
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, &full[0], nullptr);
    if (length == 0 || length >= needed) return std::wstring();
    full.resize(length);
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

bool IsRemote(const std::wstring& path) {
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return true;
    if (path.size() < 7 || path[5] != L':') return false;
    const std::wstring root = path.substr(4, 2) + L"\\";
    return GetDriveTypeW(root.c_str()) == DRIVE_REMOTE;
}

int Failure(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
        return DIRECTORY_GONE;
    default:
        return DIRECTORY_REFUSED;
    }
}

// path and a name, with one separator between them (a drive root such as
// \\?\C:\ keeps its own).
std::wstring Join(const std::wstring& path, const std::wstring& name) {
    return !path.empty() && path.back() == L'\\' ? path + name : path + L"\\" + name;
}

int Open(std::wstring path, bool remote, DirectoryHandle* opened) {
    *opened = NO_DIRECTORY;
    while (path.size() > 7 && path.back() == L'\\') path.pop_back();
    auto* listing = new Listing;
    listing->path = path;
    listing->remote = remote;
    const std::wstring pattern = Join(path, L"*");
    listing->search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &listing->found, FindExSearchNameMatch,
                                       nullptr, remote ? 0 : FIND_FIRST_EX_LARGE_FETCH);
    if (listing->search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A drive root without a single entry: no "." there to be found.
        const DWORD attributes = GetFileAttributesW(Join(path, L"").c_str());
        if (error == ERROR_FILE_NOT_FOUND && attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            *opened = reinterpret_cast<DirectoryHandle>(listing);
            return DIRECTORY_OPENED;
        }
        delete listing;
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                       ? DIRECTORY_REFUSED
                       : DIRECTORY_GONE;
        }
        return Failure(error);
    }
    listing->haveFound = true;
    *opened = reinterpret_cast<DirectoryHandle>(listing);
    return DIRECTORY_OPENED;
}

bool IsDotOrDotDot(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// Appends one entry to the batch; false when it does not fit.
bool Append(const WIN32_FIND_DATAW& found, DirectoryBatch* batch) {
    char name[4 * MAX_PATH];
    Narrow(found.cFileName, name, sizeof(name));
    const size_t nameLength = std::strlen(name);
    const size_t length = (sizeof(ListedEntry) + nameLength + 1 + 7) & ~size_t{7};
    if (batch->used + length > batch->capacity) return false;
    ListedEntry record;
    std::memset(&record, 0, sizeof(record));
    record.length = static_cast<uint16_t>(length);
    const DWORD attributes = found.dwFileAttributes;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        const DWORD tag = found.dwReserved0;
        const bool isLink = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
                            (tag == 0 || (tag & kNameSurrogateBit) != 0);
        record.kind = isLink ? LISTED_DIRECTORY_LINK : LISTED_DIRECTORY;
    } else {
        record.kind = LISTED_FILE;
        record.size = (static_cast<uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    }
    char* out = static_cast<char*>(batch->buffer) + batch->used;
    std::memcpy(out, &record, sizeof(record));
    std::memcpy(out + sizeof(record), name, nameLength + 1);
    batch->used += length;
    ++batch->count;
    return true;
}

}  // namespace

int OpenDirectory(const char* path, DirectoryHandle* opened) {
    const std::wstring full = FullPath(path);
    if (full.empty()) {
        *opened = NO_DIRECTORY;
        return DIRECTORY_GONE;
    }
    return Open(full, IsRemote(full), opened);
}

int OpenDirectoryAt(DirectoryHandle parent, const char* relative, DirectoryHandle* opened) {
    const auto* above = reinterpret_cast<const Listing*>(parent);
    std::wstring wide = Widen(relative);
    for (wchar_t& c : wide) {
        if (c == L'/') c = L'\\';
    }
    return Open(Join(above->path, wide), above->remote, opened);
}

int ReadDirectoryBatch(DirectoryHandle directory, DirectoryBatch* batch) {
    auto* listing = reinterpret_cast<Listing*>(directory);
    batch->used = 0;
    batch->count = 0;
    while (listing->search != INVALID_HANDLE_VALUE) {
        if (!listing->haveFound) {
            if (!FindNextFileW(listing->search, &listing->found)) {
                const DWORD error = GetLastError();
                ::FindClose(listing->search);
                listing->search = INVALID_HANDLE_VALUE;
                if (error != ERROR_NO_MORE_FILES) return -1;
                break;
            }
            listing->haveFound = true;
        }
        if (!IsDotOrDotDot(listing->found.cFileName)) {
            if (!Append(listing->found, batch)) return 1;
        }
        listing->haveFound = false;
    }
    return batch->count > 0 ? 1 : 0;
}

void CloseDirectory(DirectoryHandle directory) {
    if (directory == NO_DIRECTORY) return;
    auto* listing = reinterpret_cast<Listing*>(directory);
    if (listing->search != INVALID_HANDLE_VALUE) ::FindClose(listing->search);
    delete listing;
}

}  // namespace quorva::platform::backend
