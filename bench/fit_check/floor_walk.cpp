// The floor under the fit check: the least a walk of a tree must do to sum
// its file sizes, with no library between it and the kernel. Each thread
// takes directories from one shared list, reads each with getdents64 into
// a 64 KiB buffer and asks the status of every entry that is not a
// directory; with rings (the default where the kernel has them) those
// status reads go to the kernel as statx through an io_uring ring of DEPTH
// entries per thread and stay in flight across directories, otherwise one
// fstatat each.
//
//   floor_walk [--one-by-one] [--threads N] [--depth N] <path>
//   prints "<bytes> <files> <directories> <way>"
//
// Links are not followed; a link counts its own size, as in the fit check.
#include <dirent.h>
#include <fcntl.h>
#include <linux/io_uring.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Walker threads share one Work: each takes a directory path, ReadDirectory lists it, and
// subdirectories go back on the list while other entries add to the totals. With a ring, a status
// read outlives the listing that queued it, so OpenDirectory counts its users and the last Release
// closes the descriptor and reports the directory done. A directory found through a status answer
// is added before its parent is released, so unfinished cannot reach zero while part of the tree
// is still to come. That zero is what ends the walkers. Work is shared under its lock or through
// atomics; each Ring belongs to one thread.
struct Work {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::string> directories;
    size_t unfinished = 0;  // waiting or being read
    std::atomic<uint64_t> bytes{0}, files{0}, read{0};

    void Add(std::string path) {
        std::lock_guard<std::mutex> hold(lock);
        directories.push_back(std::move(path));
        ++unfinished;
        wake.notify_one();
    }
    // False when the whole tree is done.
    bool Take(std::string* path, bool wait) {
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            if (!directories.empty()) {
                *path = std::move(directories.back());
                directories.pop_back();
                return true;
            }
            // With wait false, a false result says only that nothing is queued right now, so
            // Walker asks AllDone before it leaves.
            if (unfinished == 0 || !wait) return false;
            wake.wait(hold);
        }
    }
    void Done() {
        std::lock_guard<std::mutex> hold(lock);
        // Every sleeping walker has to see the zero and return; waking one would leave the others
        // waiting for good.
        if (--unfinished == 0) wake.notify_all();
    }
    bool AllDone() {
        std::lock_guard<std::mutex> hold(lock);
        return unfinished == 0;
    }
};

// One open directory whose status reads are still in flight.
struct OpenDirectory {
    // Status reads name their entries relative to this descriptor, so it stays open until the last
    // of them is answered.
    int descriptor;
    std::string path;
    // A plain integer is enough because the thread that opened the directory also queues its reads
    // and takes in their answers.
    unsigned users;  // the reader and the reads in flight
};

// Call this only after adding whatever the answer revealed, since the last release may count the
// directory as done and end the walk.
void Release(OpenDirectory* directory, Work& work) {
    if (--directory->users > 0) return;
    close(directory->descriptor);
    delete directory;
    work.Done();
}

class Ring {
public:
    explicit Ring(unsigned depth) {
        io_uring_params params{};
        fd_ = static_cast<int>(syscall(__NR_io_uring_setup, depth, &params));
        if (fd_ < 0) return;
        // The index array is the last part of the submission ring and the entries the last part of
        // the completion ring, so offset plus length gives each mapping's size. A kernel with the
        // single-mapping feature puts both in one, which must fit the larger.
        const size_t sqBytes = params.sq_off.array + params.sq_entries * sizeof(uint32_t);
        const size_t cqBytes = params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe);
        const size_t both = sqBytes > cqBytes ? sqBytes : cqBytes;
        char* sq = static_cast<char*>(
            mmap(nullptr, both, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd_, IORING_OFF_SQ_RING));
        char* cq = (params.features & IORING_FEAT_SINGLE_MMAP)
                       ? sq
                       : static_cast<char*>(mmap(nullptr, cqBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE,
                                                 fd_, IORING_OFF_CQ_RING));
        sqes_ =
            static_cast<io_uring_sqe*>(mmap(nullptr, params.sq_entries * sizeof(io_uring_sqe), PROT_READ | PROT_WRITE,
                                            MAP_SHARED | MAP_POPULATE, fd_, IORING_OFF_SQES));
        if (sq == MAP_FAILED || cq == MAP_FAILED || sqes_ == MAP_FAILED) {
            close(fd_);
            fd_ = -1;
            return;
        }
        sqTail_ = reinterpret_cast<unsigned*>(sq + params.sq_off.tail);
        sqMask_ = *reinterpret_cast<unsigned*>(sq + params.sq_off.ring_mask);
        sqArray_ = reinterpret_cast<unsigned*>(sq + params.sq_off.array);
        cqHead_ = reinterpret_cast<unsigned*>(cq + params.cq_off.head);
        cqTail_ = reinterpret_cast<unsigned*>(cq + params.cq_off.tail);
        cqMask_ = *reinterpret_cast<unsigned*>(cq + params.cq_off.ring_mask);
        cqes_ = reinterpret_cast<io_uring_cqe*>(cq + params.cq_off.cqes);
        // The kernel rounds the entry count up to a power of two: a depth of 50 gives 64 entries,
        // yet only 50 slots are used. Reads in flight therefore never exceed either ring.
        depth_ = depth < params.sq_entries ? depth : params.sq_entries;
        // Sized once and never again, because the kernel holds addresses inside the slots while
        // reads are in flight.
        slots_.resize(depth_);
        for (unsigned i = 0; i < depth_; ++i) free_.push_back(i);
    }
    ~Ring() {
        if (fd_ >= 0) close(fd_);
    }
    Ring(const Ring&) = delete;
    Ring& operator=(const Ring&) = delete;
    bool Ready() const { return fd_ >= 0; }
    bool Full() const { return free_.empty(); }
    // Counts every slot in use, including reads added but not yet handed to the kernel.
    unsigned InFlight() const { return depth_ - static_cast<unsigned>(free_.size()); }

    // Needs a free slot, so the caller checks Full first. The name is copied because the listing
    // buffer may be refilled before the read is submitted, and Enter needs it again to build a
    // subdirectory's path.
    void Add(OpenDirectory* directory, const char* name) {
        const unsigned slot = free_.back();
        free_.pop_back();
        Slot& s = slots_[slot];
        s.directory = directory;
        const size_t length = std::strlen(name);
        std::memcpy(s.name, name, length < sizeof(s.name) ? length + 1 : sizeof(s.name));
        s.name[sizeof(s.name) - 1] = 0;
        ++directory->users;
        const unsigned tail = *sqTail_;
        // The tail counts on without being reset and the mask turns it into an index: with 64
        // entries, tail 130 lands on index 2.
        io_uring_sqe* entry = &sqes_[tail & sqMask_];
        std::memset(entry, 0, sizeof(*entry));
        entry->opcode = IORING_OP_STATX;
        entry->fd = directory->descriptor;
        entry->addr = reinterpret_cast<uintptr_t>(s.name);
        entry->len = STATX_TYPE | STATX_SIZE;
        // For statx this field carries the address the result is written to, and len above carries
        // the mask of wanted fields.
        entry->off = reinterpret_cast<uintptr_t>(&s.answer);
        entry->statx_flags = AT_SYMLINK_NOFOLLOW;
        entry->user_data = slot;
        sqArray_[tail & sqMask_] = tail & sqMask_;
        // The release order makes the filled entry visible to the kernel before the new tail that
        // announces it.
        __atomic_store_n(sqTail_, tail + 1, __ATOMIC_RELEASE);
        ++unsubmitted_;
    }

    // Hands what was added to the kernel and takes in at least wait answers.
    void Enter(unsigned wait, Work& work) {
        for (;;) {
            const long entered =
                syscall(__NR_io_uring_enter, fd_, unsubmitted_, wait, IORING_ENTER_GETEVENTS, nullptr, 0);
            if (entered >= 0) {
                // The kernel may accept fewer entries than offered; the remainder goes with the
                // next call.
                unsubmitted_ -= static_cast<unsigned>(entered);
                break;
            }
            if (errno != EINTR && errno != EAGAIN && errno != EBUSY) {
                std::perror("io_uring_enter");
                std::exit(1);
            }
        }
        unsigned head = *cqHead_;
        const unsigned end = __atomic_load_n(cqTail_, __ATOMIC_ACQUIRE);
        for (; head != end; ++head) {
            const io_uring_cqe& done = cqes_[head & cqMask_];
            Slot& s = slots_[static_cast<unsigned>(done.user_data)];
            // A failed read adds nothing to the totals, but its directory and slot are still given
            // back below.
            if (done.res == 0) {
                // Directories arrive here when the listing did not give their type.
                if (S_ISDIR(s.answer.stx_mode)) {
                    work.Add(s.directory->path + "/" + s.name);
                } else {
                    work.bytes += s.answer.stx_size;
                    ++work.files;
                }
            }
            Release(s.directory, work);
            free_.push_back(static_cast<unsigned>(done.user_data));
        }
        // Moving the head lets the kernel reuse these entries, so it happens after the last of
        // them has been read.
        __atomic_store_n(cqHead_, head, __ATOMIC_RELEASE);
    }

private:
    struct Slot {
        OpenDirectory* directory;
        char name[256];
        struct statx answer;
    };
    int fd_ = -1;
    io_uring_sqe* sqes_ = nullptr;
    unsigned *sqTail_ = nullptr, *sqArray_ = nullptr, *cqHead_ = nullptr, *cqTail_ = nullptr;
    unsigned sqMask_ = 0, cqMask_ = 0, depth_ = 0, unsubmitted_ = 0;
    io_uring_cqe* cqes_ = nullptr;
    std::vector<Slot> slots_;
    std::vector<unsigned> free_;
};

void ReadDirectory(const std::string& path, Work& work, Ring* ring, std::vector<char>& buffer) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        // A directory that cannot be opened still has to leave the unfinished count, or the walk
        // would never end.
        work.Done();
        return;
    }
    ++work.read;
    // The one user is this reader, which keeps the descriptor open even if all reads queued so far
    // are answered mid-listing.
    auto* directory = new OpenDirectory{descriptor, path, 1};
    for (;;) {
        const long got = syscall(SYS_getdents64, descriptor, buffer.data(), buffer.size());
        if (got <= 0) break;
        for (long at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer.data() + at);
            at += entry->d_reclen;
            const char* name = entry->d_name;
            // Skips "." and "..", which would send the walk round in circles; ".git" and "..."
            // pass.
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
            if (entry->d_type == DT_DIR) {
                work.Add(path + "/" + name);
                continue;
            }
            if (ring != nullptr) {
                if (ring->Full()) ring->Enter(1, work);
                ring->Add(directory, name);
                continue;
            }
            struct stat info;
            if (fstatat(descriptor, name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
            if (S_ISDIR(info.st_mode)) {
                work.Add(path + "/" + name);
            } else {
                work.bytes += static_cast<uint64_t>(info.st_size);
                ++work.files;
            }
        }
    }
    // Submits the remaining reads without waiting, so the kernel works on them while this thread
    // takes its next directory.
    if (ring != nullptr && ring->InFlight() > 0) ring->Enter(0, work);
    Release(directory, work);
}

void Walker(Work& work, bool rings, unsigned depth) {
    std::vector<char> buffer(size_t{64} * 1024);
    Ring ring(rings ? depth : 0);
    Ring* use = rings && ring.Ready() ? &ring : nullptr;
    std::string path;
    for (;;) {
        // While status reads are in flight, a thread with nothing to read
        // takes their answers in, which may bring new directories.
        if (work.Take(&path, use == nullptr || use->InFlight() == 0)) {
            ReadDirectory(path, work, use, buffer);
        } else if (use != nullptr && use->InFlight() > 0) {
            use->Enter(1, work);
        } else if (work.AllDone()) {
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool rings = true;
    unsigned threads = 2, depth = 64;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--one-by-one") == 0) {
            rings = false;
        } else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
            threads = static_cast<unsigned>(std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--depth") == 0 && i + 1 < argc) {
            depth = static_cast<unsigned>(std::atoi(argv[++i]));
        } else {
            path = argv[i];
        }
    }
    if (path == nullptr || threads == 0 || depth == 0) {
        (void)std::fprintf(stderr, "usage: floor_walk [--one-by-one] [--threads N] [--depth N] <path>\n");
        return 2;
    }
    if (rings) {
        Ring probe(1);
        rings = probe.Ready();
    }
    Work work;
    work.Add(path);
    std::vector<std::thread> walkers;
    for (unsigned i = 0; i < threads; ++i) walkers.emplace_back(Walker, std::ref(work), rings, depth);
    for (std::thread& walker : walkers) walker.join();
    std::printf("%llu %llu %llu %s\n", static_cast<unsigned long long>(work.bytes.load()),
                static_cast<unsigned long long>(work.files.load()), static_cast<unsigned long long>(work.read.load()),
                rings ? "rings" : "one-by-one");
    return 0;
}
