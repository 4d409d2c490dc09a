// Win32 backend: only code for the Windows API and its C runtime.
//
// ntdll is a system DLL in every process; its entries are looked up once
// rather than linked, so the exe needs no import library beyond mingw's
// defaults.
#include "quorva/platform/win32/native_calls.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace quorva::platform::win32 {

namespace {

// Keeps a table of system functions that can be swapped at run time, and opens entries relative to
// a directory handle through it. Real holds the functions as looked up and stays constant; Live
// starts as a copy of it, and Native hands that copy out by reference. RestoreNativeCalls copies
// the real table back. Both relative opens end in OpenBelowRoot, which calls through Native and so
// sees a replaced entry.
template <typename Function>
Function Lookup(const char* name) {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    // An export that ntdll does not have leaves its table entry null.
    FARPROC found = ntdll == nullptr ? nullptr : GetProcAddress(ntdll, name);
    Function function = nullptr;
    static_assert(sizeof(function) == sizeof(found), "function pointers are alike");
    std::memcpy(&function, &found, sizeof(function));
    return function;
}

NativeCalls SystemCalls() {
    NativeCalls calls;
    calls.createFile = Lookup<decltype(calls.createFile)>("NtCreateFile");
    calls.setInformationFile = Lookup<decltype(calls.setInformationFile)>("NtSetInformationFile");
    calls.statusToError = Lookup<decltype(calls.statusToError)>("RtlNtStatusToDosError");
    calls.setFileInformation = SetFileInformationByHandle;
    calls.getFileInformation = GetFileInformationByHandleEx;
    calls.queryDirectoryFile = Lookup<decltype(calls.queryDirectoryFile)>("NtQueryDirectoryFile");
    calls.queryVolumeInformation = Lookup<decltype(calls.queryVolumeInformation)>("NtQueryVolumeInformationFile");
    calls.finalPathName = GetFinalPathNameByHandleW;
    calls.getConnection = WNetGetConnectionW;
    calls.addConnection = WNetAddConnection2W;
    return calls;
}

const NativeCalls& Real() {
    static const NativeCalls calls = SystemCalls();
    return calls;
}

NativeCalls& Live() {
    // Built from Real on first use, so a later change here never reaches the constant table.
    static NativeCalls calls = Real();
    return calls;
}

}  // namespace

NativeCalls& Native() { return Live(); }

// The assignment takes no lock: restore, or replace an entry, only while no other thread calls
// through the table.
void RestoreNativeCalls() { Live() = Real(); }

const NativeCalls& RealNativeCalls() { return Real(); }

// Accepts only a single path element, counted in bytes: a backslash would lead further down, a
// colon would name a stream, and "." and ".." are no entries. The opens below do not call this
// check.
bool IsEntryName(const void* name, uint16_t bytes) {
    if (bytes == 0 || bytes % 2 != 0) return false;
    // A token may lie at any address: its units are read byte-wise.
    const auto* raw = static_cast<const unsigned char*>(name);
    const size_t count = bytes / 2;
    // Low byte first: the bytes 5C 00 give 0x005C, a backslash.
    const auto unit = [raw](size_t i) { return static_cast<wchar_t>(raw[2 * i] | (raw[2 * i + 1] << 8)); };
    for (size_t i = 0; i < count; ++i) {
        const wchar_t c = unit(i);
        if (c == L'\\' || c == L':' || c == L'\0') return false;
    }
    // The count is tested before the second unit is read; "..." and ".a" pass.
    if (unit(0) == L'.' && (count == 1 || (count == 2 && unit(1) == L'.'))) return false;
    return true;
}

namespace {

// The caller owns the handle in opened and must close it; on failure opened stays
// INVALID_HANDLE_VALUE.
NTSTATUS OpenBelowRoot(HANDLE root, const void* name, uint16_t bytes, ACCESS_MASK access, ULONG disposition,
                       ULONG options, ULONG attributes, HANDLE* opened) {
    *opened = INVALID_HANDLE_VALUE;
    // The system refuses a name whose units do not start at an even address
    // (STATUS_DATATYPE_MISALIGNMENT); a token makes no such promise.
    std::vector<wchar_t> aligned;
    if (reinterpret_cast<uintptr_t>(name) % alignof(wchar_t) != 0) {
        // The extra unit keeps the buffer non-empty for zero bytes and gives room for an odd
        // count: 5 bytes get 3 units.
        aligned.resize(bytes / sizeof(wchar_t) + 1);
        std::memcpy(aligned.data(), name, bytes);
        name = aligned.data();
    }
    UNICODE_STRING text;
    // Both lengths count bytes, not units, and no terminator is needed.
    text.Length = bytes;
    text.MaximumLength = bytes;
    text.Buffer = const_cast<PWSTR>(static_cast<const wchar_t*>(name));
    OBJECT_ATTRIBUTES object;
    InitializeObjectAttributes(&object, &text, OBJ_CASE_INSENSITIVE, root, nullptr);
    IO_STATUS_BLOCK io;
    HANDLE handle = nullptr;
    // The synchronous option requires SYNCHRONIZE access; together they make reads and writes on
    // the handle finish before they return.
    const NTSTATUS status = Native().createFile(&handle, access | SYNCHRONIZE, &object, &io, nullptr, attributes,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, disposition,
                                                options | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
    if (NT_SUCCESS(status)) *opened = handle;
    return status;
}

}  // namespace

NTSTATUS OpenRelative(HANDLE root, const void* name, uint16_t bytes, ACCESS_MASK access, ULONG disposition,
                      ULONG options, ULONG attributes, HANDLE* opened) {
    // With this option a link as the last element is opened itself, not its target.
    return OpenBelowRoot(root, name, bytes, access, disposition, options | FILE_OPEN_REPARSE_POINT, attributes, opened);
}

NTSTATUS OpenRelativeThroughReparsePoint(HANDLE root, const void* name, uint16_t bytes, ACCESS_MASK access,
                                         ULONG options, HANDLE* opened) {
    // Without that option a reparse point is followed; FILE_OPEN fails when the name does not
    // exist, so nothing is created.
    return OpenBelowRoot(root, name, bytes, access, FILE_OPEN, options, 0, opened);
}

}  // namespace quorva::platform::win32
