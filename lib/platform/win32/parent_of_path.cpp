// Win32 backend: only code for the Windows API and its C runtime.
//
// The caller's own path text, parsed once at the door: the directory that
// holds its last element, opened, and that element as a name token.
#include <windows.h>

#include <cstring>
#include <string>

#include "quorva/platform/backend.h"
#include "quorva/platform/win32/handle_results.h"
#include "quorva/platform/win32/native_calls.h"
#include "quorva/platform/win32/native_path.h"
#include "quorva/platform/win32/open_directory.h"

namespace quorva::platform::backend {

OsResult OpenParentOf(const char* path, DirectoryHandle* parent, NameTokenBuffer* last) {
    *parent = NO_DIRECTORY;
    last->bytes = 0;
    std::wstring wide;
    if (!win32::Widen(path, &wide)) return OsCode::GONE;
    std::wstring directory;
    std::wstring element;
    if (!win32::SplitLastElement(path, &directory, &element)) return OsCode::WRONG_KIND;
    if (element.size() * sizeof(wchar_t) > NAME_TOKEN_CAPACITY) return OsCode::GONE;
    const HANDLE handle =
        CreateFileW(directory.c_str(), win32::DIRECTORY_ACCESS, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return win32::ResultOfError(GetLastError());
    DWORD attributes = 0;
    DWORD tag = 0;
    if (!win32::AttributesAndTag(handle, &attributes, &tag) || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        CloseHandle(handle);
        return OsCode::GONE;
    }
    *parent = win32::Adopt(handle, win32::IsRemotePath(directory));
    std::memcpy(last->data, element.data(), element.size() * sizeof(wchar_t));
    last->bytes = static_cast<uint16_t>(element.size() * sizeof(wchar_t));
    return OsCode::OK;
}

}  // namespace quorva::platform::backend
