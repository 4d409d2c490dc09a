// A file system that mirrors a directory read-only and waits a fixed time in
// every status and directory read, as a drive across a network would: the
// walk's cost then lies in how many of its calls it keeps in flight.
//
//   delay_mirror <source> <mountpoint> <delay-microseconds> [threads]
//
// Runs in the foreground until unmounted (fusermount3 -u <mountpoint>) or
// interrupted. The kernel keeps nothing: entry, attribute and negative
// timeouts are 0 and readdirplus is off, so each look at a name and each
// status comes here and pays the delay. threads (default 256) workers serve
// calls at once; the kernel may hand over as many as it has callers.
#define FUSE_USE_VERSION 312
#include <fuse3/fuse.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

std::string source;
long delayMicroseconds = 0;

void Wait() {
    if (delayMicroseconds <= 0) return;
    timespec span{delayMicroseconds / 1000000, (delayMicroseconds % 1000000) * 1000};
    while (nanosleep(&span, &span) != 0 && errno == EINTR) {
    }
}

std::string Mirrored(const char* path) { return source + path; }

void* Init(fuse_conn_info* connection, fuse_config* config) {
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    config->negative_timeout = 0;
    config->use_ino = 1;
    config->kernel_cache = 0;
    config->direct_io = 1;
    connection->want &= ~FUSE_CAP_READDIRPLUS;
    connection->want &= ~FUSE_CAP_READDIRPLUS_AUTO;
    connection->max_background = 256;
    connection->congestion_threshold = 192;
    return nullptr;
}

int GetAttr(const char* path, struct stat* status, fuse_file_info*) {
    Wait();
    return lstat(Mirrored(path).c_str(), status) == 0 ? 0 : -errno;
}

int ReadLink(const char* path, char* buffer, size_t size) {
    const ssize_t length = readlink(Mirrored(path).c_str(), buffer, size - 1);
    if (length < 0) return -errno;
    buffer[length] = 0;
    return 0;
}

int OpenDir(const char* path, fuse_file_info* info) {
    DIR* directory = opendir(Mirrored(path).c_str());
    if (directory == nullptr) return -errno;
    info->fh = reinterpret_cast<uintptr_t>(directory);
    return 0;
}

// The whole directory in one go (offset 0 for every entry): the library keeps
// it for the kernel's further reads, so the delay is paid once per listing.
int ReadDir(const char*, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info* info, fuse_readdir_flags) {
    Wait();
    DIR* directory = reinterpret_cast<DIR*>(info->fh);
    rewinddir(directory);
    while (dirent* entry = readdir(directory)) {
        struct stat status {};
        status.st_ino = entry->d_ino;
        status.st_mode = static_cast<mode_t>(DTTOIF(entry->d_type));
        if (fill(buffer, entry->d_name, &status, 0, static_cast<fuse_fill_dir_flags>(0)) != 0) break;
    }
    return 0;
}

int ReleaseDir(const char*, fuse_file_info* info) {
    closedir(reinterpret_cast<DIR*>(info->fh));
    return 0;
}

int Open(const char* path, fuse_file_info* info) {
    if ((info->flags & O_ACCMODE) != O_RDONLY) return -EROFS;
    const int file = open(Mirrored(path).c_str(), O_RDONLY);
    if (file < 0) return -errno;
    info->fh = static_cast<uint64_t>(file);
    return 0;
}

int Read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* info) {
    const ssize_t got = pread(static_cast<int>(info->fh), buffer, size, offset);
    return got < 0 ? -errno : static_cast<int>(got);
}

int Release(const char*, fuse_file_info* info) {
    close(static_cast<int>(info->fh));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        (void)std::fprintf(stderr, "usage: delay_mirror <source> <mountpoint> <delay-microseconds> [threads]\n");
        return 2;
    }
    char resolved[4096];
    if (realpath(argv[1], resolved) == nullptr) {
        std::perror(argv[1]);
        return 2;
    }
    source = resolved;
    if (source == "/") source.clear();
    delayMicroseconds = std::atol(argv[3]);
    const unsigned threads = argc == 5 ? static_cast<unsigned>(std::atoi(argv[4])) : 256;

    fuse_operations operations{};
    operations.init = Init;
    operations.getattr = GetAttr;
    operations.readlink = ReadLink;
    operations.opendir = OpenDir;
    operations.readdir = ReadDir;
    operations.releasedir = ReleaseDir;
    operations.open = Open;
    operations.read = Read;
    operations.release = Release;

    char program[] = "delay_mirror";
    char option[] = "-o";
    char options[] = "ro,default_permissions,fsname=delay_mirror";
    char* fuseArgv[] = {program, option, options, nullptr};
    fuse_args args = FUSE_ARGS_INIT(3, fuseArgv);
    fuse* session = fuse_new(&args, &operations, sizeof(operations), nullptr);
    if (session == nullptr) return 1;
    if (fuse_mount(session, argv[2]) != 0) {
        fuse_destroy(session);
        return 1;
    }
    fuse_set_signal_handlers(fuse_get_session(session));
    fuse_loop_config* loop = fuse_loop_cfg_create();
    fuse_loop_cfg_set_max_threads(loop, threads);
    fuse_loop_cfg_set_idle_threads(loop, threads);
    const int result = fuse_loop_mt(session, loop);
    fuse_loop_cfg_destroy(loop);
    fuse_remove_signal_handlers(fuse_get_session(session));
    fuse_unmount(session);
    fuse_destroy(session);
    return result == 0 ? 0 : 1;
}
