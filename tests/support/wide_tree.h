// Windows tests only: a temporary tree made and removed through the wide
// calls in the \\?\ form, so that names the Win32 path rules would change or
// refuse ("foo.", "sp ", "con", "aux.txt") and names the code page lacks
// ("日本語") are made exactly as written.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace quorva::testing {

class WideTree {
public:
    WideTree() {
        wchar_t temp[MAX_PATH + 1];
        const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
        std::wstring base(temp, length);
        if (!base.empty() && base.back() == L'\\') base.pop_back();
        wchar_t full[MAX_PATH + 1];
        GetFullPathNameW(base.c_str(), MAX_PATH + 1, full, nullptr);
        for (unsigned n = GetCurrentProcessId() * 1000u + GetTickCount() % 1000u;; ++n) {
            root_ = std::wstring(L"\\\\?\\") + full + L"\\quorva-wide-" + std::to_wstring(n);
            if (CreateDirectoryW(root_.c_str(), nullptr)) break;
        }
    }
    ~WideTree() { RemoveAll(root_); }
    WideTree(const WideTree&) = delete;
    WideTree& operator=(const WideTree&) = delete;

    // The root in the \\?\ form, and as a library text (the temporary
    // folder's path is plain ASCII).
    const std::wstring& Root() const { return root_; }
    std::string RootText() const {
        std::string text;
        for (wchar_t c : root_.substr(4)) text += static_cast<char>(c);
        return text;
    }
    std::wstring operator/(const std::wstring& relative) const { return root_ + L"\\" + relative; }

    bool AddFile(const std::wstring& relative, uint64_t size, DWORD attributes = FILE_ATTRIBUTE_NORMAL) const {
        const HANDLE file =
            CreateFileW((*this / relative).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        std::string data(static_cast<size_t>(size), 'q');
        DWORD written = 0;
        const bool ok =
            size == 0 || (WriteFile(file, data.data(), static_cast<DWORD>(size), &written, nullptr) && written == size);
        CloseHandle(file);
        return ok;
    }
    bool AddDirectory(const std::wstring& relative) const {
        return CreateDirectoryW((*this / relative).c_str(), nullptr) != 0;
    }
    bool Exists(const std::wstring& relative) const {
        return GetFileAttributesW((*this / relative).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

private:
    static void RemoveAll(const std::wstring& path) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return;
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            if (!DeleteFileW(path.c_str())) RemoveDirectoryW(path.c_str());
            return;
        }
        WIN32_FIND_DATAW found;
        const HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = found.cFileName;
                if (name != L"." && name != L"..") RemoveAll(path + L"\\" + name);
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        RemoveDirectoryW(path.c_str());
    }

    std::wstring root_;
};

// Whether the process code page carries name exactly: an independent
// reading of the conversion the backend must make.
inline bool CodePageCarries(const std::wstring& name) {
    if (GetACP() == CP_UTF8) return true;
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name.data(), static_cast<int>(name.size()),
                                           nullptr, 0, nullptr, &usedDefault);
    return length > 0 && !usedDefault;
}

// The tree of the uncarried-name cases: "gut.txt" (1 byte), "b\u0101r.txt"
// (2) and a directory "\u65e5\u672c\u8a9e" holding "x.txt" (4). Where the
// code page carries either name (UncarriedNamesCarried), the cases have
// nothing to show and skip.
inline bool UncarriedNamesCarried() {
    return CodePageCarries(L"b\u0101r.txt") || CodePageCarries(L"\u65e5\u672c\u8a9e");
}
inline bool AddUncarriedNames(const WideTree& tree) {
    return tree.AddFile(L"gut.txt", 1) && tree.AddFile(L"b\u0101r.txt", 2) &&
           tree.AddDirectory(L"\u65e5\u672c\u8a9e") && tree.AddFile(L"\u65e5\u672c\u8a9e\\x.txt", 4);
}

}  // namespace quorva::testing
