// Win32 backend: only code for the Windows API and its C runtime.
//
// ntdll is a system DLL in every process; its entries are looked up once
// rather than linked, so the exe needs no import library beyond mingw's
// defaults.
#include "platform/win32/native_calls.h"

#include <cstring>

namespace quorva::platform::win32 {

namespace {

template <typename Function>
Function Lookup(const char* name) {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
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
    return calls;
}

const NativeCalls& Real() {
    static const NativeCalls calls = SystemCalls();
    return calls;
}

NativeCalls& Live() {
    static NativeCalls calls = Real();
    return calls;
}

}  // namespace

NativeCalls& Native() { return Live(); }

void RestoreNativeCalls() { Live() = Real(); }

bool IsEntryName(const void* name, uint16_t bytes) {
    if (bytes == 0 || bytes % 2 != 0) return false;
    const auto* units = static_cast<const wchar_t*>(name);
    const size_t count = bytes / 2;
    for (size_t i = 0; i < count; ++i) {
        if (units[i] == L'\\' || units[i] == L':' || units[i] == L'\0') return false;
    }
    if (units[0] == L'.' && (count == 1 || (count == 2 && units[1] == L'.'))) return false;
    return true;
}

NTSTATUS OpenRelative(HANDLE root, const void* name, uint16_t bytes, ACCESS_MASK access, ULONG disposition,
                      ULONG options, ULONG attributes, HANDLE* opened) {
    *opened = INVALID_HANDLE_VALUE;
    UNICODE_STRING text;
    text.Length = bytes;
    text.MaximumLength = bytes;
    text.Buffer = const_cast<PWSTR>(static_cast<const wchar_t*>(name));
    OBJECT_ATTRIBUTES object;
    InitializeObjectAttributes(&object, &text, OBJ_CASE_INSENSITIVE, root, nullptr);
    IO_STATUS_BLOCK io;
    HANDLE handle = nullptr;
    const NTSTATUS status =
        Native().createFile(&handle, access | SYNCHRONIZE, &object, &io, nullptr, attributes,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, disposition,
                            options | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_REPARSE_POINT, nullptr, 0);
    if (NT_SUCCESS(status)) *opened = handle;
    return status;
}

}  // namespace quorva::platform::win32
