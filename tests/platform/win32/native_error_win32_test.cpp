// Why a call failed, as the Win32 backend records it beside its own result.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "quorva/platform/native_error.h"
#include "quorva/platform/platform_facts.h"
#include "quorva/platform/system_calls.h"
#include "support/temp_dir.h"

namespace quorva::testing {
namespace {

using platform::ErrorCause;

// Several native codes share one cause: a missing file, a missing path and an unreachable network
// path are all NOT_FOUND. ERROR_SUCCESS gives NONE, while a sharing violation gives OTHER, so a
// failure without a closer cause still differs from no failure.
TEST(NativeErrorWin32, CommonErrorCodesHaveTheirCause) {
    const struct {
        DWORD code;
        ErrorCause cause;
    } cases[] = {
        {ERROR_SUCCESS, ErrorCause::NONE},
        {ERROR_ACCESS_DENIED, ErrorCause::ACCESS_DENIED},
        {ERROR_FILE_NOT_FOUND, ErrorCause::NOT_FOUND},
        {ERROR_PATH_NOT_FOUND, ErrorCause::NOT_FOUND},
        {ERROR_BAD_NETPATH, ErrorCause::NOT_FOUND},
        {ERROR_FILENAME_EXCED_RANGE, ErrorCause::NAME_TOO_LONG},
        {ERROR_CRC, ErrorCause::INPUT_OUTPUT},
        {ERROR_IO_DEVICE, ErrorCause::INPUT_OUTPUT},
        {ERROR_DISK_FULL, ErrorCause::NO_SPACE},
        {ERROR_HANDLE_DISK_FULL, ErrorCause::NO_SPACE},
        {ERROR_TOO_MANY_LINKS, ErrorCause::TOO_MANY_LINKS},
        {ERROR_CANT_RESOLVE_FILENAME, ErrorCause::TOO_MANY_LINKS},
        {ERROR_BROKEN_PIPE, ErrorCause::OUTPUT_CLOSED},
        {ERROR_NO_DATA, ErrorCause::OUTPUT_CLOSED},
        {ERROR_PIPE_NOT_CONNECTED, ErrorCause::OUTPUT_CLOSED},
        {ERROR_SHARING_VIOLATION, ErrorCause::OTHER},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::CauseOfNativeError(static_cast<int>(c.code)), c.cause) << c.code;
}

// The record is kept apart from the call's own result, so the test clears it first; a cause left
// by an earlier call could otherwise pass for this one. The parent folder exists and only the last
// name is missing.
TEST(NativeErrorWin32, AFailedOpenRecordsWhy) {
    TempDir temp;
    const std::string missing = temp / "fehlt";
    platform::ClearNativeError();
    platform::DirectoryHandle handle = platform::NO_DIRECTORY;
    EXPECT_NE(platform::Os().openDirectory(missing.c_str(), &handle), platform::OS_OK);
    EXPECT_EQ(platform::LastNativeError().cause, ErrorCause::NOT_FOUND);
    // Beside the cause, the record keeps the native code, which must not be zero after a failure.
    EXPECT_NE(platform::LastNativeError().code, 0);
    // Clearing must bring the cause back to NONE.
    platform::ClearNativeError();
    EXPECT_EQ(platform::LastNativeError().cause, ErrorCause::NONE);
}

}  // namespace
}  // namespace quorva::testing
