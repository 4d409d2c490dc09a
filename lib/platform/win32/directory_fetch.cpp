// Win32 backend: only code for the Windows API and its C runtime.
#include "quorva/platform/win32/directory_fetch.h"

#include <atomic>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

#include "quorva/platform/win32/native_calls.h"

namespace quorva::platform::win32 {

namespace {

// The head every form shares (documented layouts); the forms differ in what
// follows the extended attributes' size.
struct RecordHead {
    ULONG next;
    ULONG fileIndex;
    LARGE_INTEGER creationTime;
    LARGE_INTEGER accessTime;
    LARGE_INTEGER writeTime;
    LARGE_INTEGER changeTime;
    LARGE_INTEGER endOfFile;
    LARGE_INTEGER allocationSize;
    ULONG attributes;
    ULONG nameBytes;
    ULONG eaSize;  // the reparse tag, for a reparse point, in all but the extended form
};
static_assert(offsetof(RecordHead, attributes) == 56 && offsetof(RecordHead, eaSize) == 64,
              "the shared head of the directory records");

// Where each form's name starts, and the extended form's own tag field.
constexpr size_t EXTENDED_TAG_OFFSET = 68;
constexpr size_t EXTENDED_NAME_OFFSET = 88;  // after the tag and a 128-bit id
constexpr size_t BOTH_NAME_OFFSET = 104;  // after the short name and a 64-bit id
constexpr size_t FULL_ID_NAME_OFFSET = 80;  // after a 64-bit id
constexpr size_t FULL_NAME_OFFSET = 68;

// Classes of the calls (documented values; some newer than the headers of
// this build).
constexpr auto EXTENDED_ID_CLASS = static_cast<FILE_INFO_BY_HANDLE_CLASS>(19);
constexpr auto BOTH_ID_CLASS = static_cast<FILE_INFO_BY_HANDLE_CLASS>(10);
constexpr auto FULL_CLASS = static_cast<FILE_INFO_BY_HANDLE_CLASS>(14);
constexpr auto FULL_ID_INFORMATION = static_cast<FILE_INFORMATION_CLASS>(38);

FetchForm After(FetchForm form) {
    switch (form) {
    case FetchForm::UNKNOWN: return FetchForm::EXTENDED_ID;
    case FetchForm::EXTENDED_ID: return FetchForm::BOTH_ID;
    case FetchForm::BOTH_ID: return FetchForm::FULL_ID;
    default: return FetchForm::FULL;
    }
}

// Which volumes refused which forms: the first form left to ask, by volume
// serial number. Most runs never see a refusal and never take the lock.
std::atomic<bool> anyRefusal{false};
std::mutex refusalsLock;
std::vector<std::pair<uint32_t, FetchForm>> firstForms;

FetchForm FirstFormOf(uint32_t serial) {
    std::lock_guard<std::mutex> hold(refusalsLock);
    for (const auto& known : firstForms) {
        if (known.first == serial) return known.second;
    }
    return FetchForm::EXTENDED_ID;
}

// Only ever further down: two threads that learn of one volume at once end
// with the lower form.
void NoteFirstForm(uint32_t serial, FetchForm form) {
    std::lock_guard<std::mutex> hold(refusalsLock);
    anyRefusal.store(true, std::memory_order_release);
    for (auto& known : firstForms) {
        if (known.first == serial) {
            if (known.second < form) known.second = form;
            return;
        }
    }
    firstForms.emplace_back(serial, form);
}

bool VolumeSerial(HANDLE directory, uint32_t* serial) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(directory, &info)) return false;
    *serial = info.dwVolumeSerialNumber;
    return true;
}

DWORD FetchIn(HANDLE directory, FetchForm form, void* buffer, size_t bytes) {
    const DWORD size = static_cast<DWORD>(bytes);
    if (form == FetchForm::FULL_ID) {
        if (Native().queryDirectoryFile == nullptr) return ERROR_INVALID_FUNCTION;
        IO_STATUS_BLOCK io;
        const NTSTATUS status = Native().queryDirectoryFile(directory, nullptr, nullptr, nullptr, &io, buffer, size,
                                                            FULL_ID_INFORMATION, FALSE, nullptr, FALSE);
        return NT_SUCCESS(status) ? ERROR_SUCCESS : Native().statusToError(status);
    }
    const FILE_INFO_BY_HANDLE_CLASS kind = form == FetchForm::EXTENDED_ID ? EXTENDED_ID_CLASS
                                           : form == FetchForm::BOTH_ID   ? BOTH_ID_CLASS
                                                                          : FULL_CLASS;
    return Native().getFileInformation(directory, kind, buffer, size) ? ERROR_SUCCESS : GetLastError();
}

}  // namespace

bool IsFormRefusal(DWORD error) {
    return error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_LEVEL ||
           error == ERROR_INVALID_FUNCTION;
}

DWORD FetchEntries(HANDLE directory, FetchForm* form, void* buffer, size_t bytes) {
    if (*form != FetchForm::UNKNOWN) return FetchIn(directory, *form, buffer, bytes);
    uint32_t serial = 0;
    bool known = anyRefusal.load(std::memory_order_acquire) && VolumeSerial(directory, &serial);
    FetchForm tried = known ? FirstFormOf(serial) : FetchForm::EXTENDED_ID;
    for (;;) {
        const DWORD error = FetchIn(directory, tried, buffer, bytes);
        // Only the first fetch chooses: a form that read entries (or found
        // none) is kept for the whole listing.
        if (!IsFormRefusal(error) || tried == FetchForm::FULL) {
            if (!IsFormRefusal(error)) *form = tried;
            return error;
        }
        if (!known) known = VolumeSerial(directory, &serial);
        if (known) NoteFirstForm(serial, After(tried));
        tried = After(tried);
    }
}

FetchedEntry EntryAt(const unsigned char* record, FetchForm form) {
    const auto* head = reinterpret_cast<const RecordHead*>(record);
    size_t nameOffset = FULL_NAME_OFFSET;
    DWORD tag = head->eaSize;
    switch (form) {
    case FetchForm::EXTENDED_ID:
        nameOffset = EXTENDED_NAME_OFFSET;
        tag = *reinterpret_cast<const ULONG*>(record + EXTENDED_TAG_OFFSET);
        break;
    case FetchForm::BOTH_ID: nameOffset = BOTH_NAME_OFFSET; break;
    case FetchForm::FULL_ID: nameOffset = FULL_ID_NAME_OFFSET; break;
    default: break;
    }
    FetchedEntry entry;
    entry.name = reinterpret_cast<const wchar_t*>(record + nameOffset);
    entry.units = head->nameBytes / sizeof(wchar_t);
    entry.size = static_cast<uint64_t>(head->endOfFile.QuadPart);
    entry.attributes = head->attributes;
    entry.tag = (head->attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? tag : 0;
    entry.next = head->next;
    return entry;
}

void ForgetFetchForms() {
    std::lock_guard<std::mutex> hold(refusalsLock);
    firstForms.clear();
    anyRefusal.store(false, std::memory_order_release);
}

}  // namespace quorva::platform::win32
