// Test doubles through the OS table: replace entries for one scope, and the
// real calls come back when it ends, on failure too.
#pragma once

#include <map>
#include <string>

#include "quorva/platform/system_calls.h"

namespace quorva::testing {

class ScopedSystemCalls {
public:
    ScopedSystemCalls() : saved_(platform::Os()) {}
    ~ScopedSystemCalls() { platform::Os() = saved_; }
    ScopedSystemCalls(const ScopedSystemCalls&) = delete;
    ScopedSystemCalls& operator=(const ScopedSystemCalls&) = delete;

    platform::SystemCalls* operator->() { return &platform::Os(); }

private:
    platform::SystemCalls saved_;
};

// Network drive connections, which no machine here has: a table of drive
// letters with their remote names, remembered or connected. Installing it
// replaces getConnection, addConnection and driveType for its lifetime.
class FakeNetwork {
public:
    struct Drive {
        std::string remoteName;
        bool connected = false;
        bool refusesConnection = false;
    };

    FakeNetwork();
    ~FakeNetwork();

    void Remember(char letter, const std::string& remoteName, bool connected);
    void RefuseConnection(char letter) { drives_[Upper(letter)].refusesConnection = true; }
    void AddLocalDrive(char letter) { localDrives_[Upper(letter)] = true; }
    bool IsConnected(char letter) const;
    int AddConnectionCalls() const { return addConnectionCalls_; }
    int GetConnectionCalls() const { return getConnectionCalls_; }

private:
    static char Upper(char letter);
    static uint32_t GetConnection(const char* localName, char* remoteName, uint32_t* size);
    static uint32_t AddConnection(const char* localName, const char* remoteName);
    static int DriveType(const char* root);

    ScopedSystemCalls calls_;
    std::map<char, Drive> drives_;
    std::map<char, bool> localDrives_;
    int addConnectionCalls_ = 0;
    int getConnectionCalls_ = 0;
    static FakeNetwork* active_;
};

// Makes the n-th call (counting from 1) of openStream, readStream or
// writeStream fail, for faults that no real fixture produces on cue.
class StreamFaults {
public:
    enum class Call { OPEN, READ, WRITE };
    StreamFaults(Call call, int failingCall);
    ~StreamFaults();
    int Calls() const { return count_; }

private:
    static std::FILE* Open(const char* path, const char* mode);
    static size_t Read(void* buffer, size_t size, size_t count, std::FILE* stream);
    static size_t Write(const void* buffer, size_t size, size_t count, std::FILE* stream);
    bool Fails();

    ScopedSystemCalls scope_;
    int failingCall_;
    int count_ = 0;
    static StreamFaults* active_;
};

}  // namespace quorva::testing
