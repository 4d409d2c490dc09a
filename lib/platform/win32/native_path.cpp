// Win32 backend: only code for the Windows API and its C runtime.
#include "quorva/platform/win32/native_path.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "quorva/platform/path_style.h"

namespace quorva::platform::win32 {

namespace {

constexpr size_t LONG_PATH = 248;  // CreateDirectory's limit is the lowest

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
    return text.compare(0, std::wcslen(prefix), prefix) == 0;
}

// Only \\?\ written with backslashes reaches the file system as it stands
// (no "." or ".." resolved, no slash turned, no length limit).
bool IsLiteral(const std::wstring& text) { return StartsWith(text, L"\\\\?\\"); }

// \\.\, and \\?\ written with any slash (//?/, //./): a device path,
// which Windows normalises as it does a drive path. Such a text is not to be
// rewritten by hand: \\.\T:\x made into \\?\UNC\.\T:\x names nothing.
bool IsDevicePath(const std::wstring& text) {
    return text.size() >= 4 && IsSeparator(text[0]) && IsSeparator(text[1]) && (text[2] == L'.' || text[2] == L'?') &&
           IsSeparator(text[3]) && !IsLiteral(text);
}

bool IsPrefixed(const std::wstring& text) { return IsLiteral(text) || IsDevicePath(text); }

// \\?\UNC\ or \\.\UNC\, "UNC" in any case, as Windows reads it.
bool IsPrefixedUnc(const std::wstring& text) {
    return IsPrefixed(text) && text.size() >= 8 && _wcsnicmp(text.c_str() + 4, L"UNC\\", 4) == 0;
}

// The long form of a full path: \\?\ before a drive path, \\?\UNC\ for a
// share; a normalised device path takes the \\?\ prefix in place of its own
// (both lead to the same object, only \\?\ lifts the length limit).
std::wstring LongForm(const std::wstring& full) {
    if (IsLiteral(full)) return full;
    if (IsDevicePath(full)) return L"\\\\?\\" + full.substr(4);
    if (StartsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// GetFullPathName of any text but a literal one.
std::wstring Normalised(const std::wstring& wide) {
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return std::wstring();
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, &full[0], nullptr);
    if (length == 0 || length >= needed) return std::wstring();
    full.resize(length);
    return full;
}

bool IsSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

bool HasLoneSurrogate(const wchar_t* text, size_t units) {
    for (size_t i = 0; i < units; ++i) {
        if (IsHighSurrogate(text[i]) && i + 1 < units && IsLowSurrogate(text[i + 1])) {
            ++i;
        } else if (IsSurrogate(text[i])) {
            return true;
        }
    }
    return false;
}

// One conversion without best fit: the bytes written (or needed, without
// out), 0 when a character has no exact form. UTF-8 refuses the best-fit
// flag and the used-default question; it reports invalid input by failing.
int ConvertExactly(const wchar_t* text, int units, char* out, int capacity) {
    const UINT codePage = GetACP();
    if (codePage == CP_UTF8) {
        return WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, units, out, capacity, nullptr, nullptr);
    }
    BOOL usedDefault = FALSE;
    const int written =
        WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text, units, out, capacity, nullptr, &usedDefault);
    return usedDefault ? 0 : written;
}

// Character by character: what the code page has exactly, '?' for the rest;
// cut at a character's end with a closing '?' when it does not fit.
void Render(const wchar_t* text, size_t units, char* out, size_t capacity) {
    std::string rendering;
    std::vector<size_t> ends;  // where each character's bytes end
    for (size_t i = 0; i < units;) {
        const size_t length = IsHighSurrogate(text[i]) && i + 1 < units && IsLowSurrogate(text[i + 1]) ? 2 : 1;
        char piece[16];
        int written = 0;
        if (!(length == 1 && IsSurrogate(text[i]))) {
            written = ConvertExactly(text + i, static_cast<int>(length), piece, sizeof(piece));
        }
        if (written <= 0) {
            piece[0] = '?';
            written = 1;
        }
        rendering.append(piece, static_cast<size_t>(written));
        ends.push_back(rendering.size());
        i += length;
    }
    if (rendering.size() >= capacity) {
        size_t keep = 0;
        for (size_t end : ends) {
            if (end + 2 > capacity) break;
            keep = end;
        }
        rendering.resize(keep);
        if (capacity >= 2) rendering += '?';
    }
    std::memcpy(out, rendering.data(), rendering.size());
    out[rendering.size()] = '\0';
}

}  // namespace

bool Widen(const char* text, std::wstring* wide) {
    wide->clear();
    if (text[0] == '\0') return true;
    const int length = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    if (length <= 0) return false;
    wide->assign(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text, -1, &(*wide)[0], length);
    wide->resize(static_cast<size_t>(length - 1));
    return true;
}

std::wstring Widen(const char* text) {
    std::wstring wide;
    Widen(text, &wide);
    return wide;
}

bool NarrowCounted(const wchar_t* text, size_t units, char* out, size_t capacity) {
    if (capacity == 0) return false;
    if (units == 0) {
        out[0] = '\0';
        return true;
    }
    if (!HasLoneSurrogate(text, units) && units <= 0x7FFFFFFF) {
        const int needed = ConvertExactly(text, static_cast<int>(units), nullptr, 0);
        if (needed > 0 && static_cast<size_t>(needed) < capacity) {
            ConvertExactly(text, static_cast<int>(units), out, needed);
            out[needed] = '\0';
            return true;
        }
    }
    Render(text, units, out, capacity);
    return false;
}

bool Narrow(const wchar_t* text, char* out, int capacity) {
    if (capacity <= 0) return false;
    return NarrowCounted(text, std::wcslen(text), out, static_cast<size_t>(capacity));
}

std::wstring FullPathOf(const std::wstring& wide) {
    if (IsLiteral(wide)) return wide;
    if (wide.empty()) return std::wstring();
    return Normalised(wide);
}

std::wstring WidePath(const char* path) {
    std::wstring wide;
    if (!Widen(path, &wide)) return std::wstring();
    if (IsLiteral(wide)) return wide;
    if (IsDevicePath(wide)) {
        // Windows normalises it and then holds it to MAX_PATH; the long form
        // of the normalised text carries any length.
        const std::wstring full = Normalised(wide);
        if (full.size() < LONG_PATH || !IsPrefixed(full)) return wide;
        return LongForm(full);
    }
    for (wchar_t& c : wide) {
        if (c == L'/') c = L'\\';
    }
    // The length that counts is the full path's: a short relative text in a
    // deep working directory needs the long form as much as a long text.
    // A trailing "\*.*" and the like survive GetFullPathName; "." and ".."
    // are resolved, which the \\?\ form would not do.
    const std::wstring full = FullPathOf(wide);
    if (full.size() < LONG_PATH) return wide;
    return LongForm(full);
}

bool FullAndVolumePath(const char* path, std::wstring* full, std::wstring* volume) {
    *full = FullPathOf(WidePath(path[0] == '\0' ? "." : path));
    if (full->empty()) return false;
    const size_t length = full->size();
    volume->assign(length + 2, L'\0');
    if (!GetVolumePathNameW(full->c_str(), &(*volume)[0], static_cast<DWORD>(volume->size()))) return false;
    volume->resize(wcslen(volume->c_str()));
    return !volume->empty();
}

namespace {

// Where the root of a full path ends, its separator included when it has
// one: X:\, \\server\share\, \\?\X:\, \\?\UNC\server\share\, \\?\Volume{..}\.
size_t RootLength(const std::wstring& full) {
    auto afterComponents = [&full](size_t start, int count) {
        size_t position = start;
        for (int i = 0; i < count; ++i) {
            const size_t separator = full.find(L'\\', position);
            if (separator == std::wstring::npos) return full.size();
            position = separator + 1;
        }
        return position;
    };
    if (IsPrefixed(full)) {
        if (IsPrefixedUnc(full)) return afterComponents(8, 2);
        return afterComponents(4, 1);
    }
    if (StartsWith(full, L"\\\\")) return afterComponents(2, 2);
    if (full.size() >= 2 && full[1] == L':') return full.size() >= 3 && full[2] == L'\\' ? 3 : 2;
    return 0;
}

}  // namespace

bool SplitLastElement(const char* path, std::wstring* parent, std::wstring* last) {
    parent->clear();
    last->clear();
    std::wstring wide;
    if (!Widen(path, &wide) || wide.empty()) return false;
    // A device path is read as Windows reads it, normalised first.
    if (IsDevicePath(wide)) wide = Normalised(wide);
    if (wide.empty()) return false;
    const bool prefixed = IsPrefixed(wide);
    if (!IsLiteral(wide)) {
        for (wchar_t& c : wide) {
            if (c == L'/') c = L'\\';
        }
        // A bare drive names its root here as everywhere in the library.
        if (wide.size() == 2 && wide[1] == L':') return false;
    }
    // A last element of dots and blanks alone ("." and ".." above all) would
    // be resolved to the directory above or to the one that holds it: the
    // text names no entry of its own to act on.
    size_t end = wide.size();
    while (end > 0 && wide[end - 1] == L'\\') --end;
    const size_t start = wide.find_last_of(L'\\', end == 0 ? 0 : end - 1);
    const size_t first = start == std::wstring::npos ? 0 : start + 1;
    if (first < end && wide.find_first_not_of(L". ", first) >= end) return false;
    std::wstring full = FullPathOf(wide);
    if (full.empty()) return false;
    // GetFullPathName makes a device name (NUL, COM1) into \\.\NUL: no
    // entry of a directory.
    if (!prefixed && IsPrefixed(full)) return false;
    const size_t root = RootLength(full);
    while (full.size() > root && full.back() == L'\\') full.pop_back();
    if (full.size() <= root) return false;
    const size_t separator = full.rfind(L'\\');
    if (separator == std::wstring::npos || separator + 1 < root) return false;
    *last = full.substr(separator + 1);
    // The root keeps its separator (C:\ is the root, C: the drive's
    // working directory); any other directory goes without one.
    const std::wstring directory = full.substr(0, separator + 1 == root ? root : separator);
    *parent = directory.size() < LONG_PATH ? directory : LongForm(directory);
    return !last->empty();
}

bool IsRemotePath(const std::wstring& wide) {
    const std::wstring full = FullPathOf(wide);
    if (IsPrefixedUnc(full)) return true;
    size_t drive = 0;
    if (IsPrefixed(full)) {
        drive = 4;
    } else if (StartsWith(full, L"\\\\")) {
        return true;
    }
    if (full.size() < drive + 2 || full[drive + 1] != L':') return false;
    const wchar_t root[] = {full[drive], L':', L'\\', L'\0'};
    return GetDriveTypeW(root) == DRIVE_REMOTE;
}

}  // namespace quorva::platform::win32
