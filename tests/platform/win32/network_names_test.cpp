// The remembered network drives' names on their way between the wide WNet
// calls and the library's texts of the process code page. No machine here
// has a network drive: the connection is stood in for beneath the backend.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorva/platform/os_types.h"
#include "quorva/platform/system_calls.h"
#include "quorva/platform/win32/native_calls.h"

namespace quorva::platform {
namespace {

// What the stand-in connection holds and what it was asked.
struct Connection {
    std::wstring remote;
    DWORD status = ERROR_CONNECTION_UNAVAIL;
    std::vector<DWORD> lengthsOffered;
    std::vector<std::wstring> added;
    std::vector<std::wstring> addedLocal;
    std::vector<DWORD> addFlags;
};
Connection connection;

DWORD WINAPI StandInGet(LPCWSTR, LPWSTR remote, LPDWORD length) {
    connection.lengthsOffered.push_back(*length);
    if (connection.status != NO_ERROR && connection.status != ERROR_CONNECTION_UNAVAIL) return connection.status;
    if (connection.remote.size() + 1 > *length) {
        *length = static_cast<DWORD>(connection.remote.size() + 1);
        return ERROR_MORE_DATA;
    }
    std::copy(connection.remote.begin(), connection.remote.end(), remote);
    remote[connection.remote.size()] = L'\0';
    return connection.status;
}

DWORD WINAPI StandInAdd(LPNETRESOURCEW resource, LPCWSTR, LPCWSTR, DWORD flags) {
    connection.added.emplace_back(resource->lpRemoteName);
    connection.addedLocal.emplace_back(resource->lpLocalName);
    connection.addFlags.push_back(flags);
    return resource->dwType == RESOURCETYPE_DISK ? NO_ERROR : ERROR_BAD_NET_NAME;
}

class NetworkNames : public ::testing::Test {
protected:
    void SetUp() override {
        connection = Connection();
        win32::Native().getConnection = StandInGet;
        win32::Native().addConnection = StandInAdd;
    }
    void TearDown() override { win32::RestoreNativeCalls(); }
};

bool CodePageHas(const std::wstring& text) {
    if (GetACP() == CP_UTF8) return true;
    BOOL usedDefault = FALSE;
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), -1, nullptr, 0, nullptr, &usedDefault);
    return !usedDefault;
}

std::string InCodePage(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &bytes[0], length, nullptr, nullptr);
    bytes.resize(bytes.size() - 1);
    return bytes;
}

// A share whose name the code page carries comes back as its bytes and is
// connected again under the very same name; one it cannot carry is refused,
// where a best fit would have connected (and saved to the profile) "big".
TEST_F(NetworkNames, AShareIsNamedExactlyOrRefused) {
    const std::wstring names[] = {L"\\\\server\\daten", L"\\\\server\\M\u00FCller", L"\\\\server\\b\u012Bg",
                                  L"\\\\server\\\u5927", L"\\\\server\\a\xD800"};
    for (const std::wstring& name : names) {
        connection = Connection();
        connection.remote = name;
        char remote[REMOTE_NAME_BYTES] = {0};
        uint32_t size = sizeof(remote);
        const uint32_t status = Os().getConnection("S:", remote, &size);
        const bool carried = CodePageHas(name) && name.back() != L'\xD800';
        const std::string label = std::to_string(static_cast<unsigned>(name.back()));
        if (!carried) {
            EXPECT_NE(status, NET_OK) << label;
            EXPECT_NE(status, NET_CONNECTION_UNAVAIL) << label;
            EXPECT_EQ(std::string(remote).find("big"), std::string::npos) << label;
            continue;
        }
        ASSERT_EQ(status, NET_CONNECTION_UNAVAIL) << label;
        EXPECT_EQ(remote, InCodePage(name)) << label;
        EXPECT_EQ(Os().addConnection("S:", remote), NET_OK) << label;
        ASSERT_EQ(connection.added.size(), 1u) << label;
        EXPECT_EQ(connection.added[0], name) << label;
        EXPECT_EQ(connection.addedLocal[0], L"S:") << label;
        EXPECT_EQ(connection.addFlags[0], static_cast<DWORD>(CONNECT_UPDATE_PROFILE)) << label;
    }
}

// The wide call is offered its buffer in characters; a name longer than
// that is read whole with a second call, and one whose bytes do not fit the
// caller's buffer says how many it needs.
TEST_F(NetworkNames, BuffersCountCharactersForTheWideCallAndBytesForTheCaller) {
    connection.status = NO_ERROR;
    connection.remote = L"\\\\server\\" + std::wstring(200, L'a');
    char remote[REMOTE_NAME_BYTES] = {0};
    uint32_t size = sizeof(remote);
    ASSERT_EQ(Os().getConnection("S:", remote, &size), NET_OK);
    ASSERT_EQ(connection.lengthsOffered.size(), 1u);
    EXPECT_EQ(connection.lengthsOffered[0], static_cast<DWORD>(REMOTE_NAME_SIZE)) << "characters, not bytes";
    EXPECT_EQ(remote, InCodePage(connection.remote));

    connection = Connection();
    connection.status = NO_ERROR;
    connection.remote = L"\\\\server\\" + std::wstring(1000, L'b');
    size = sizeof(remote);
    EXPECT_EQ(Os().getConnection("S:", remote, &size), NET_MORE_DATA);
    EXPECT_EQ(size, connection.remote.size() + 1) << "the bytes the name needs";
    EXPECT_EQ(connection.lengthsOffered.size(), 2u) << "read whole before it is measured in bytes";

    connection = Connection();
    connection.status = ERROR_NOT_CONNECTED;
    size = sizeof(remote);
    EXPECT_EQ(Os().getConnection("S:", remote, &size), NET_NOT_CONNECTED);
}

}  // namespace
}  // namespace quorva::platform
