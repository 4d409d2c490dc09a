// POSIX backend: status reads in batches. The ring is set up with the raw
// system calls (io_uring_setup, io_uring_enter and three mmaps), so that the
// static 32-bit build needs no library for it; each thread has its own ring,
// so nothing in it is shared, and a thread's ring goes with the thread.
#include "quorva/platform/posix/status_ring.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>

#if defined(__linux__) && __has_include(<linux/io_uring.h>)
#include <linux/io_uring.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#define QUORVA_STATUS_RING 1
#endif

namespace quorva::platform::posix {

namespace {

std::atomic<int> forcedWay{STATUS_AUTOMATIC};

void OneByOne(int directory, const char* const* names, size_t count, NameStatus* statuses) {
    for (size_t i = 0; i < count; ++i) {
        struct stat info;
        if (fstatat(directory, names[i], &info, AT_SYMLINK_NOFOLLOW) != 0) {
            statuses[i] = NameStatus{errno, 0, 0};
        } else {
            statuses[i] = NameStatus{0, static_cast<uint32_t>(info.st_mode), static_cast<uint64_t>(info.st_size)};
        }
    }
}

#ifdef QUORVA_STATUS_RING

// Room for the most reads in flight a caller may ask for: a slow drive's
// wait hides behind the others; a fast one asks for fewer, so that a
// directory's batch stays in the caches.
constexpr unsigned RING_ENTRIES = STATUS_RING_DEPTH;

// Whether rings work here: unknown until the first thread's probe.
constexpr int RINGS_UNKNOWN = 0;
constexpr int RINGS_WORK = 1;
constexpr int RINGS_REFUSED = 2;
std::atomic<int> ringsHere{RINGS_UNKNOWN};

class StatusRing {
public:
    StatusRing() {
        io_uring_params params{};
        descriptor_ = static_cast<int>(syscall(__NR_io_uring_setup, RING_ENTRIES, &params));
        if (descriptor_ < 0) return;
        sqBytes_ = params.sq_off.array + params.sq_entries * sizeof(uint32_t);
        cqBytes_ = params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe);
        const bool single = (params.features & IORING_FEAT_SINGLE_MMAP) != 0;
        if (single && cqBytes_ > sqBytes_) sqBytes_ = cqBytes_;
        sq_ = Map(sqBytes_, IORING_OFF_SQ_RING);
        cq_ = single ? sq_ : Map(cqBytes_, IORING_OFF_CQ_RING);
        sqeBytes_ = params.sq_entries * sizeof(io_uring_sqe);
        sqes_ = static_cast<io_uring_sqe*>(Map(sqeBytes_, IORING_OFF_SQES));
        if (sq_ == nullptr || cq_ == nullptr || sqes_ == nullptr) {
            Release();
            return;
        }
        char* sq = static_cast<char*>(sq_);
        char* cq = static_cast<char*>(cq_);
        sqTail_ = reinterpret_cast<unsigned*>(sq + params.sq_off.tail);
        sqMask_ = *reinterpret_cast<unsigned*>(sq + params.sq_off.ring_mask);
        sqArray_ = reinterpret_cast<unsigned*>(sq + params.sq_off.array);
        cqHead_ = reinterpret_cast<unsigned*>(cq + params.cq_off.head);
        cqTail_ = reinterpret_cast<unsigned*>(cq + params.cq_off.tail);
        cqMask_ = *reinterpret_cast<unsigned*>(cq + params.cq_off.ring_mask);
        cqes_ = reinterpret_cast<io_uring_cqe*>(cq + params.cq_off.cqes);
        capacity_ = params.sq_entries < RING_ENTRIES ? params.sq_entries : RING_ENTRIES;
        // The kernel hands each status read to a worker of the thread's
        // own, by default at most four per core: on a drive that waits,
        // a batch of 21 then took three waits in turn instead of one
        // (95 ms against 30 at 10 ms a call). DEFAULT_STATUS_IN_FLIGHT
        // workers per ring hide a directory chunk's waits, while the walk's
        // 32 threads stay at some two thousand kernel workers at most,
        // not eight thousand; a kernel without the call (before 5.15)
        // keeps its limit, which costs time, never results.
        unsigned workers[2] = {static_cast<unsigned>(DEFAULT_STATUS_IN_FLIGHT), 0};  // bounded, unbounded (0: as it is)
        syscall(__NR_io_uring_register, descriptor_, IORING_REGISTER_IOWQ_MAX_WORKERS, workers, 2);
    }
    ~StatusRing() { Release(); }
    StatusRing(const StatusRing&) = delete;
    StatusRing& operator=(const StatusRing&) = delete;

    bool Ready() const { return descriptor_ >= 0; }

    // One batch of at most capacity_ names (one fewer with self); false when
    // the kernel refused the submission itself (the caller reads these names
    // one by one, and the directory's numbers stay unread).
    bool Read(int directory, const char* const* names, size_t count, NameStatus* statuses,
              DirectoryNumbers* self = nullptr) {
        unsigned tail = *sqTail_;
        const size_t entries = count + (self != nullptr ? 1 : 0);
        if (self != nullptr) {
            // The directory itself, through the descriptor the names are read
            // below: the very handle the walk opened, not a name that could
            // have been replaced meanwhile.
            const unsigned slot = tail & sqMask_;
            io_uring_sqe* entry = &sqes_[slot];
            *entry = io_uring_sqe{};
            entry->opcode = IORING_OP_STATX;
            entry->fd = directory;
            entry->addr = reinterpret_cast<uintptr_t>("");
            entry->len = STATX_INO;
            entry->off = reinterpret_cast<uintptr_t>(&answers_[count]);
            entry->statx_flags = AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW;
            entry->user_data = count;
            sqArray_[slot] = slot;
            ++tail;
        }
        for (size_t i = 0; i < count; ++i) {
            const unsigned slot = tail & sqMask_;
            io_uring_sqe* entry = &sqes_[slot];
            *entry = io_uring_sqe{};
            entry->opcode = IORING_OP_STATX;
            entry->fd = directory;
            entry->addr = reinterpret_cast<uintptr_t>(names[i]);
            entry->len = STATX_TYPE | STATX_MODE | STATX_SIZE;
            entry->off = reinterpret_cast<uintptr_t>(&answers_[i]);
            entry->statx_flags = AT_SYMLINK_NOFOLLOW;
            entry->user_data = i;
            sqArray_[slot] = slot;
            ++tail;
        }
        __atomic_store_n(sqTail_, tail, __ATOMIC_RELEASE);
        size_t done = 0;
        unsigned toSubmit = static_cast<unsigned>(entries);
        while (done < entries) {
            const long entered = syscall(__NR_io_uring_enter, descriptor_, toSubmit,
                                         static_cast<unsigned>(entries - done), IORING_ENTER_GETEVENTS, nullptr, 0);
            if (entered < 0) {
                if (errno == EINTR || errno == EAGAIN || errno == EBUSY) continue;
                // The ring is unusable from now on: this batch is read one by
                // one by the caller, and so is everything after it. Requests
                // still in flight may only write into answers_, which stays.
                Release();
                return false;
            }
            toSubmit -= static_cast<unsigned>(entered) < toSubmit ? static_cast<unsigned>(entered) : toSubmit;
            unsigned head = *cqHead_;
            const unsigned end = __atomic_load_n(cqTail_, __ATOMIC_ACQUIRE);
            for (; head != end; ++head) {
                const io_uring_cqe& completion = cqes_[head & cqMask_];
                const size_t i = static_cast<size_t>(completion.user_data);
                if (i == count) {
                    // Only an answer that holds the number counts; any other
                    // leaves the caller to ask on its own.
                    const struct statx& answer = answers_[count];
                    self->read = completion.res == 0 && (answer.stx_mask & STATX_INO) != 0;
                    if (self->read) {
                        self->device = static_cast<uint64_t>(makedev(answer.stx_dev_major, answer.stx_dev_minor));
                        self->identity = answer.stx_ino;
                    }
                } else if (completion.res < 0) {
                    statuses[i] = NameStatus{-completion.res, 0, 0};
                } else {
                    statuses[i] = NameStatus{0, answers_[i].stx_mode, answers_[i].stx_size};
                }
                ++done;
            }
            __atomic_store_n(cqHead_, head, __ATOMIC_RELEASE);
        }
        return true;
    }

    size_t Capacity() const { return capacity_; }

private:
    void* Map(size_t bytes, off_t offset) {
        void* at = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, descriptor_, offset);
        return at == MAP_FAILED ? nullptr : at;
    }
    void Release() {
        if (sqes_ != nullptr) munmap(sqes_, sqeBytes_);
        if (cq_ != nullptr && cq_ != sq_) munmap(cq_, cqBytes_);
        if (sq_ != nullptr) munmap(sq_, sqBytes_);
        sqes_ = nullptr;
        cq_ = sq_ = nullptr;
        if (descriptor_ >= 0) close(descriptor_);
        descriptor_ = -1;
    }

    int descriptor_ = -1;
    void* sq_ = nullptr;
    void* cq_ = nullptr;
    io_uring_sqe* sqes_ = nullptr;
    size_t sqBytes_ = 0, cqBytes_ = 0, sqeBytes_ = 0;
    unsigned* sqTail_ = nullptr;
    unsigned* sqArray_ = nullptr;
    unsigned sqMask_ = 0;
    unsigned* cqHead_ = nullptr;
    unsigned* cqTail_ = nullptr;
    unsigned cqMask_ = 0;
    io_uring_cqe* cqes_ = nullptr;
    size_t capacity_ = 0;
    // One more than the ring's reads of names: the directory's own.
    struct statx answers_[RING_ENTRIES + 1];
};

// The probe: a ring that sets up and answers one status read of the root as
// the system call itself does. Anything else (ENOSYS, EPERM, EINVAL for an
// unknown operation) means one by one from then on.
bool ProbeRing(StatusRing& ring) {
    if (!ring.Ready()) return false;
    const char* root = "/";
    NameStatus answer{};
    if (!ring.Read(AT_FDCWD, &root, 1, &answer) || answer.error != 0) return false;
    struct stat info;
    return stat("/", &info) == 0 && answer.mode == static_cast<uint32_t>(info.st_mode);
}

// The calling thread's ring, or null when rings are not to be used.
StatusRing* ThreadRing() {
    const int forced = forcedWay.load(std::memory_order_relaxed);
    if (forced == STATUS_ONE_BY_ONE) return nullptr;
    int state = ringsHere.load(std::memory_order_acquire);
    if (state == RINGS_REFUSED) return nullptr;
    thread_local StatusRing ring;
    if (state == RINGS_UNKNOWN) {
        state = ProbeRing(ring) ? RINGS_WORK : RINGS_REFUSED;
        ringsHere.store(state, std::memory_order_release);
    }
    return state == RINGS_WORK && ring.Ready() ? &ring : nullptr;
}

#endif

}  // namespace

void StatusOfNames(int directory, const char* const* names, size_t count, NameStatus* statuses, size_t inFlight,
                   DirectoryNumbers* self) {
    if (self != nullptr) self->read = false;
#ifdef QUORVA_STATUS_RING
    // A test that forces the rings gets them at any depth asked.
    if (inFlight == 0 || (inFlight == 1 && forcedWay.load(std::memory_order_relaxed) == STATUS_BATCHED)) {
        inFlight = DEFAULT_STATUS_IN_FLIGHT;
    }
    // A single read gains nothing from the ring's hand-over to the kernel's
    // workers; a name and the directory's own are two.
    if ((count > 1 || (count == 1 && self != nullptr)) && inFlight > 1) {
        if (StatusRing* ring = ThreadRing()) {
            const size_t depth = inFlight < ring->Capacity() ? inFlight : ring->Capacity();
            size_t done = 0;
            while (done < count) {
                // The directory's own read goes with the first part, in the
                // room of one name.
                DirectoryNumbers* with = done == 0 && depth > 1 ? self : nullptr;
                const size_t room = with != nullptr && depth > 1 ? depth - 1 : depth;
                const size_t part = count - done < room ? count - done : room;
                if (!ring->Read(directory, names + done, part, statuses + done, with)) break;
                done += part;
            }
            if (done < count) OneByOne(directory, names + done, count - done, statuses + done);
            return;
        }
    }
#else
    (void)inFlight;
#endif
    // One by one, the directory's own read is the caller's.
    OneByOne(directory, names, count, statuses);
}

void ForceStatusWay(int way) { forcedWay.store(way, std::memory_order_relaxed); }

bool StatusBatchesInUse() {
#ifdef QUORVA_STATUS_RING
    return ThreadRing() != nullptr;
#else
    return false;
#endif
}

}  // namespace quorva::platform::posix
