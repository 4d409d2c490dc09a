/*
 * Replaces entries of the OS table with static functions, which reach their object through active_
 * because they have no this. So only one FakeNetwork and one StreamFaults can be in effect at a
 * time. Destructors clear active_ first, then the ScopedSystemCalls member puts back the whole
 * table it saved, so nested doubles must end in reverse order.
 */
#include "support/scoped_system_calls.h"

#include <cstring>

namespace quorva::testing {

FakeNetwork* FakeNetwork::active_ = nullptr;
StreamFaults* StreamFaults::active_ = nullptr;

FakeNetwork::FakeNetwork() {
    active_ = this;
    calls_->getConnection = GetConnection;
    calls_->addConnection = AddConnection;
    calls_->driveType = DriveType;
}

FakeNetwork::~FakeNetwork() { active_ = nullptr; }

char FakeNetwork::Upper(char letter) {
    return (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
}

void FakeNetwork::Remember(char letter, const std::string& remoteName, bool connected) {
    // An existing entry is updated, so a refusal set earlier by RefuseConnection stays.
    Drive& drive = drives_[Upper(letter)];
    drive.remoteName = remoteName;
    drive.connected = connected;
}

bool FakeNetwork::IsConnected(char letter) const {
    const auto found = drives_.find(Upper(letter));
    return found != drives_.end() && found->second.connected;
}

uint32_t FakeNetwork::GetConnection(const char* localName, char* remoteName, uint32_t* size) {
    ++active_->getConnectionCalls_;
    // Accepts exactly a character and a colon: "Q:" passes, "Q:\" does not. The order of the tests
    // keeps them from reading past the end of a shorter name.
    if (localName[0] == '\0' || localName[1] != ':' || localName[2] != '\0') {
        return platform::NET_NOT_CONNECTED;
    }
    const auto found = active_->drives_.find(Upper(localName[0]));
    if (found == active_->drives_.end()) return platform::NET_NOT_CONNECTED;
    const std::string& remote = found->second.remoteName;
    // The size counts the terminating zero: a name of 10 characters needs 11, and a caller
    // offering 10 gets 11 back in size to try again with.
    if (remote.size() + 1 > *size) {
        *size = static_cast<uint32_t>(remote.size() + 1);
        return platform::NET_MORE_DATA;
    }
    std::memcpy(remoteName, remote.c_str(), remote.size() + 1);
    // The name is filled in for a remembered but unconnected drive too, so a caller can pass it on
    // to AddConnection.
    return found->second.connected ? platform::NET_OK : platform::NET_CONNECTION_UNAVAIL;
}

uint32_t FakeNetwork::AddConnection(const char* localName, const char* remoteName) {
    ++active_->addConnectionCalls_;
    const auto found = active_->drives_.find(Upper(localName[0]));
    if (found == active_->drives_.end() || found->second.refusesConnection || found->second.remoteName != remoteName) {
        return 67;  // the network name cannot be found
    }
    found->second.connected = true;
    return platform::NET_OK;
}

int FakeNetwork::DriveType(const char* root) {
    const char letter = Upper(root[0]);
    const auto found = active_->drives_.find(letter);
    // Network drives come first: a letter that is also in localDrives_ is reported by its
    // connection.
    if (found != active_->drives_.end()) {
        return found->second.connected ? platform::DRIVE_TYPE_REMOTE : platform::DRIVE_TYPE_NO_ROOT_DIR;
    }
    if (active_->localDrives_.count(letter) != 0) return platform::DRIVE_TYPE_FIXED;
    return platform::DRIVE_TYPE_NO_ROOT_DIR;
}

StreamFaults::StreamFaults(Call call, int failingCall) : failingCall_(failingCall) {
    active_ = this;
    switch (call) {
    case Call::OPEN: scope_->openStream = Open; break;
    case Call::READ: scope_->readStream = Read; break;
    case Call::WRITE: scope_->writeStream = Write; break;
    }
}

StreamFaults::~StreamFaults() { active_ = nullptr; }

// Exactly one call fails: with failingCall 3, calls 1 and 2 go through, 3 fails and 4 goes through
// again.
bool StreamFaults::Fails() { return ++count_ == failingCall_; }

std::FILE* StreamFaults::Open(const char* path, const char* mode) {
    if (active_->Fails()) return nullptr;
    // Taken from the real table, since the entry in Os() is this very function and would call
    // itself without end.
    return platform::RealSystemCalls().openStream(path, mode);
}

size_t StreamFaults::Read(void* buffer, size_t size, size_t count, std::FILE* stream) {
    // The stream is not touched, so its end and error flags stay as they were.
    if (active_->Fails()) return 0;
    return platform::RealSystemCalls().readStream(buffer, size, count, stream);
}

size_t StreamFaults::Write(const void* buffer, size_t size, size_t count, std::FILE* stream) {
    if (active_->Fails()) return 0;
    return platform::RealSystemCalls().writeStream(buffer, size, count, stream);
}

}  // namespace quorva::testing
