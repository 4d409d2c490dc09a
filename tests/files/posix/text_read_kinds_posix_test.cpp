// Text reads of what is no regular file: a device and a socket are refused
// (their content never ends, or is no text), a named pipe is read as a
// stream until its writer closes it.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "quorva/files/text_file_read.h"
#include "support/temp_dir.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;

TEST(TextReadKinds, DevicesSocketsAndDirectoriesAreNoText) {
    testing::TempDir dir;
    const fs::path socketPath = fs::path(dir.Path()) / "sockel";
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    fs::create_symlink("/dev/zero", fs::path(dir.Path()) / "null.txt");

    for (const std::string& path :
         {std::string("/dev/zero"), std::string("/dev/null"), socketPath.string(), dir / "null.txt", dir.Path()}) {
        char text[64] = "alt";
        EXPECT_FALSE(ReadTextFile(path.c_str(), text, sizeof(text), false)) << path;
        EXPECT_STREQ(text, "") << path;
    }
    close(listening);
}

TEST(TextReadKinds, APipeIsReadUntilItsWriterCloses) {
    testing::TempDir dir;
    const std::string pipe = dir / "rohr";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::thread writer([&pipe] {
        const int out = open(pipe.c_str(), O_WRONLY);
        if (out < 0) return;
        const char lines[] = "eins\n;nur Kommentar\nzwei ; mit Kommentar\n";
        (void)!write(out, lines, sizeof(lines) - 1);
        close(out);
    });
    char text[64] = {};
    const bool read = ReadTextFile(pipe.c_str(), text, sizeof(text), true);
    // A refused pipe would leave the writer waiting for a reader.
    const int release = read ? -1 : open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    writer.join();
    if (release >= 0) close(release);
    EXPECT_TRUE(read);
    EXPECT_STREQ(text, "eins\n\nzwei ");
}

}  // namespace
}  // namespace quorva
