// A small read-only FUSE file system for tests, a fixed tree in memory with
// one oddity that real drives show and a test cannot make otherwise:
//
//   odd_file_system eio <mountpoint> [fuse options]
//       seven files of 1000 bytes and one, "kaputt", whose status read
//       fails with EIO (a failing sector, a server that drops one entry);
//   odd_file_system sameino <mountpoint> [fuse options]
//       seven files of 2000 bytes in six directories, every directory
//       numbered 1, as file systems without stable numbers do.
//
// Runs in the foreground until unmounted (fusermount3 -u). The kernel keeps
// no status, so each read reaches the oddity.
#define FUSE_USE_VERSION 312
#include <fuse3/fuse.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Node {
    std::string path;  // "/" for the root
    bool directory;
    off_t size;
    ino_t number;
    bool fails;
};

std::vector<Node> nodes;
bool sameNumbers = false;

void Build(const std::string& mode) {
    nodes.push_back({"/", true, 0, 1, false});
    if (mode == "eio") {
        for (int i = 0; i < 7; ++i) nodes.push_back({"/datei" + std::to_string(i), false, 1000, 10u + i, false});
        nodes.push_back({"/kaputt", false, 1000, 9, true});
        return;
    }
    sameNumbers = true;
    const char* directories[] = {"/d1", "/d1/x", "/d1/x/y", "/d2", "/d2/x", "/d3"};
    nodes.push_back({"/datei", false, 2000, 100, false});
    ino_t number = 101;
    for (const char* directory : directories) {
        nodes.push_back({directory, true, 0, 1, false});
        nodes.push_back({std::string(directory) + "/datei", false, 2000, number++, false});
    }
}

const Node* Find(const char* path) {
    for (const Node& node : nodes) {
        if (node.path == path) return &node;
    }
    return nullptr;
}

std::string Parent(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

void Fill(const Node& node, struct stat* status) {
    std::memset(status, 0, sizeof(*status));
    status->st_mode = node.directory ? (S_IFDIR | 0755) : (S_IFREG | 0644);
    status->st_nlink = node.directory ? 2 : 1;
    status->st_size = node.size;
    status->st_ino = node.number;
}

void* Init(fuse_conn_info* connection, fuse_config* config) {
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    config->negative_timeout = 0;
    config->use_ino = sameNumbers ? 1 : 0;
    connection->want &= ~FUSE_CAP_READDIRPLUS;
    connection->want &= ~FUSE_CAP_READDIRPLUS_AUTO;
    return nullptr;
}

int GetAttr(const char* path, struct stat* status, fuse_file_info*) {
    const Node* node = Find(path);
    if (node == nullptr) return -ENOENT;
    if (node->fails) return -EIO;
    Fill(*node, status);
    return 0;
}

int ReadDirectory(const char* path, void* buffer, fuse_fill_dir_t filler, off_t, fuse_file_info*, fuse_readdir_flags) {
    const Node* directory = Find(path);
    if (directory == nullptr || !directory->directory) return -ENOTDIR;
    filler(buffer, ".", nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    filler(buffer, "..", nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    for (const Node& node : nodes) {
        if (node.path == "/" || Parent(node.path) != directory->path) continue;
        struct stat status;
        Fill(node, &status);
        filler(buffer, node.path.substr(node.path.rfind('/') + 1).c_str(), &status, 0,
               static_cast<fuse_fill_dir_flags>(0));
    }
    return 0;
}

int Open(const char* path, fuse_file_info* info) {
    const Node* node = Find(path);
    if (node == nullptr) return -ENOENT;
    if ((info->flags & O_ACCMODE) != O_RDONLY) return -EROFS;
    return node->fails ? -EIO : 0;
}

int Read(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info*) {
    const Node* node = Find(path);
    if (node == nullptr || node->directory) return -ENOENT;
    if (offset >= node->size) return 0;
    const size_t count = std::min<size_t>(size, static_cast<size_t>(node->size - offset));
    std::memset(buffer, 'x', count);
    return static_cast<int>(count);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (std::strcmp(argv[1], "eio") != 0 && std::strcmp(argv[1], "sameino") != 0)) {
        (void)std::fprintf(stderr, "usage: %s eio|sameino <mountpoint> [fuse options]\n", argv[0]);
        return 2;
    }
    Build(argv[1]);
    fuse_operations operations{};
    operations.init = Init;
    operations.getattr = GetAttr;
    operations.readdir = ReadDirectory;
    operations.open = Open;
    operations.read = Read;
    std::vector<char*> arguments{argv[0], argv[2], const_cast<char*>("-f")};
    for (int i = 3; i < argc; ++i) arguments.push_back(argv[i]);
    return fuse_main(static_cast<int>(arguments.size()), arguments.data(), &operations, nullptr);
}
