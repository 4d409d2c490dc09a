// Why a call failed, as the Win32 backend records it beside its own result.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/native_error.h"
#include "platform/system_calls.h"
#include "support/temp_dir.h"

namespace quorva::testing {
namespace {

using platform::ErrorCause;

TEST(NativeErrorWin32, CommonErrorCodesHaveTheirCause) {
    const struct {
        DWORD code;
        ErrorCause cause;
    } cases[] = {
        {ERROR_SUCCESS, ErrorCause::None},
        {ERROR_ACCESS_DENIED, ErrorCause::AccessDenied},
        {ERROR_FILE_NOT_FOUND, ErrorCause::NotFound},
        {ERROR_PATH_NOT_FOUND, ErrorCause::NotFound},
        {ERROR_BAD_NETPATH, ErrorCause::NotFound},
        {ERROR_FILENAME_EXCED_RANGE, ErrorCause::NameTooLong},
        {ERROR_CRC, ErrorCause::InputOutput},
        {ERROR_IO_DEVICE, ErrorCause::InputOutput},
        {ERROR_DISK_FULL, ErrorCause::NoSpace},
        {ERROR_HANDLE_DISK_FULL, ErrorCause::NoSpace},
        {ERROR_TOO_MANY_LINKS, ErrorCause::TooManyLinks},
        {ERROR_CANT_RESOLVE_FILENAME, ErrorCause::TooManyLinks},
        {ERROR_SHARING_VIOLATION, ErrorCause::Other},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::CauseOfNativeError(static_cast<int>(c.code)), c.cause) << c.code;
}

TEST(NativeErrorWin32, AFailedOpenRecordsWhy) {
    TempDir temp;
    const std::string missing = temp / "fehlt";
    platform::ClearNativeError();
    platform::DirectoryHandle handle = platform::NO_DIRECTORY;
    EXPECT_NE(platform::Os().openDirectory(missing.c_str(), &handle), platform::DIRECTORY_OPENED);
    EXPECT_EQ(platform::LastNativeError().cause, ErrorCause::NotFound);
    EXPECT_NE(platform::LastNativeError().code, 0);
    platform::ClearNativeError();
    EXPECT_EQ(platform::LastNativeError().cause, ErrorCause::None);
}

}  // namespace
}  // namespace quorva::testing
