/// \file
/// The total size of everything below a directory, at any depth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "quorva/platform/native_error.h"
#include "quorva/platform/volume_layout.h"

namespace quorva {

/// A pseudo file system (platform/pseudo_mounts.h) the walk met below its
/// path and did not enter.
struct LeftOutMount {
    std::string path;  ///< its full path, as the paths of UnreadableDirectory are formed
    std::string type;  ///< its type as the system names it ("proc", "sysfs")
};

/// What SumContent counted.
struct ContentTotal {
    /// Whole 64-bit sizes, summed exactly; a sum past 2^64 - 1 stays at
    /// 2^64 - 1 (so does every other sum here), which no drive holds.
    uint64_t bytes = 0;
    uint64_t files = 0;  ///< files counted
    uint64_t directories = 0;  ///< read, the start included
    uint64_t unreadable = 0;  ///< directories that exist but could not be read
    /// Entries whose status could not be read (ContentLeftOut::ENTRY_UNREADABLE);
    /// the rest of their directories is counted.
    uint64_t unreadableEntries = 0;
    /// Directories left out as loops or beyond the depth where a loop can no
    /// longer be told (ContentLeftOut::LOOP, ContentLeftOut::TOO_DEEP).
    uint64_t loops = 0;
    /// With ContentOptions::allocationUnit: each file's size rounded up to a
    /// whole number of units (an empty file takes none) plus one unit for each
    /// directory met, read or unreadable, the start included. With
    /// ContentOptions::targetLayout: what a copy of the tree takes on that
    /// volume (AllocationModel, allocation_model.h; an unreadable directory
    /// as an empty one). 0 otherwise.
    uint64_t allocated = 0;
    /// With targetLayout: the format is one the count cannot be exact for
    /// (tmpfs, btrfs, XFS, ReFS, network, unknown), allocated is an estimate.
    bool allocationEstimated = false;
    /// With targetLayout: what the format refuses however much is free
    /// (ALLOCATION_* bits of allocation_model.h); 0 when nothing.
    uint32_t allocationRefused = 0;
    /// With ContentOptions::fileSizeLimit: the files of at least that size, and
    /// the full path of the one that comes first in byte order (so the answer
    /// does not depend on the order of the walk); "" when there is none.
    uint64_t filesAtLimit = 0;
    /// see filesAtLimit; formed as the paths of UnreadableDirectory are
    std::string firstFileAtLimit;
    /// The pseudo file systems met below the path and left out, in byte order
    /// of their paths (POSIX only: nothing on Windows).
    std::vector<LeftOutMount> leftOutMounts;
};

/// What the walk left out, beside unreadable directories.
enum class ContentLeftOut {
    /// An entry whose status could not be read: its size is unknown.
    ENTRY_UNREADABLE,
    /// A directory that is one already on the way from the start (a bind
    /// mount of an ancestor): reading it would repeat the ancestor without end.
    LOOP,
    /// A directory more than UNTOLD_LOOP_DEPTH levels below the first one
    /// whose identity cannot tell a loop (SumContent).
    TOO_DEEP,
};

/// Called with the full path of each entry the walk left out and why, once
/// each, on the thread that called SumContent; error is the native error
/// of the failed status read (ENTRY_UNREADABLE), empty otherwise.
using LeftOutEntry = void (*)(const char* path, ContentLeftOut why, const platform::NativeError& error, void* context);

/// How many levels a walk goes below a directory whose identity cannot tell
/// a loop (a file system that gives every directory the number 0, or one
/// number to several), before it leaves the directories deeper still out.
constexpr size_t UNTOLD_LOOP_DEPTH = 256;

/// Called with the full path of each directory that exists but cannot be read
/// (or whose read failed part-way), once each, on the thread that called
/// SumContent; its content is missing from the total. The path is the one
/// given, with the names below it joined by the platform's separator
/// (platform::PathSeparator); a drive letter stays as given
/// (platform::PlatformPathForm gives the platform's form of it all).
using UnreadableDirectory = void (*)(const char* path, void* context);

/// The same, with why the directory could not be opened or read: the native
/// error of the call that failed (cause None when the system gave none).
using UnreadableDirectoryError = void (*)(const char* path, const platform::NativeError& error, void* context);

/// What the walk has counted so far.
struct ContentProgress {
    uint64_t bytes = 0;  ///< bytes of the files counted so far
    uint64_t files = 0;  ///< files counted so far
    uint64_t directories = 0;  ///< directories read so far
};

/// Called on the thread that called SumContent, often while the walk runs
/// (after each directory that thread reads, after each batch of entries of a
/// large one, and every 50 ms while it waits for the other threads); it must
/// be cheap and decides itself whether to show anything. The counts may lag
/// behind the other threads' work but never go down.
using ContentProgressReport = void (*)(const ContentProgress& soFar, void* context);

/// What SumContent reports while it runs, and what it counts beyond sizes.
struct ContentOptions {
    UnreadableDirectory unreadable = nullptr;  ///< called for each directory that cannot be read; may be null
    UnreadableDirectoryError unreadableError = nullptr;  ///< called as well, when set
    LeftOutEntry leftOut = nullptr;  ///< called for each entry left out otherwise; may be null
    ContentProgressReport progress = nullptr;  ///< called while the walk runs; may be null
    void* context = nullptr;  ///< handed to both callbacks
    uint64_t allocationUnit = 0;  ///< > 0: fill ContentTotal::allocated
    /// Set: fill ContentTotal::allocated by what a copy takes on a volume of
    /// this layout (allocationUnit is then not used); fileSizeLimit stays the
    /// caller's (AllocationModel::FileSizeLimit tells the format's).
    const platform::VolumeLayout* targetLayout = nullptr;
    uint64_t fileSizeLimit = 0;  ///< > 0: fill filesAtLimit and firstFileAtLimit
    /// Threads that read directories at once: 0 takes QUORVA_THREADS or, when
    /// that is unset, as many as the drive's latency asks for, up to the
    /// default (WalkThreads, scan/walk_threads.h; ReadPace, read_pace.h); 1
    /// walks on the calling thread alone with one read in flight. Every
    /// total is the same whatever the count.
    unsigned threads = 0;
};

/// Sums the sizes of all files in path and in all directories below it, hidden
/// and system ones included.
/// - "D:" is taken as the root of D:. A path that names no directory (missing,
///   a file) gives an empty total and no report. When the start cannot be
///   opened, its drive is reconnected (a remembered network drive) and it is
///   tried once more.
/// - Links below path are never followed: a link to a file counts as the
///   link itself (its own size on POSIX, as the search reports it on Windows,
///   where that is 0); directory links (symbolic links, junctions) are not
///   entered, so a link loop cannot make the walk endless. Other reparse
///   directories (cloud placeholders) are entered. path itself may be a link
///   and is followed. A file with several hard links counts once per name.
/// - On POSIX the kernel's views of itself and automount points met below
///   path (proc, sysfs, devtmpfs, devpts, cgroup, cgroup2, debugfs, tracefs,
///   securityfs, bpf, pstore, configfs, efivarfs, fusectl, mqueue, nsfs,
///   binfmt_misc, selinuxfs, rpc_pipefs, autofs: /proc's size of memory, and
///   warnings by the dozen, are no content to copy) are left out, told by the
///   mount table before they are opened, so that no automount is triggered;
///   ContentTotal::leftOutMounts names them. path itself may lie on one, and
///   is walked as asked.
///   An entry whose status cannot be read is left out (options.leftOut) and
///   the rest of its directory counts.
/// - Mount points are entered as every other directory. A directory whose
///   device and identity are already on the way from the start and that is
///   the root of a mount (a bind mount of an ancestor) is not read again,
///   nor counted: its content is the ancestor's, and the walk would never
///   end (options.leftOut, LOOP). Within one mount the same identity twice
///   on one way is no loop but a file system without stable numbers (FUSE
///   without them, a redirector that gives every directory 0): the walk goes
///   on there, and leaves out what lies more than UNTOLD_LOOP_DEPTH levels
///   below the first directory it could not tell (TOO_DEEP).
/// - Several threads read directories at once (ContentOptions::threads): the
///   walk starts on the calling thread alone and starts the others only when
///   directories are waiting, and, unless the count is set, only as many as
///   the time its reads take asks for: the cores' worth on a fast drive, up
///   to a few dozen on a slow one, where each read also keeps more status
///   reads in flight. Each thread keeps a stack of its own and takes the
///   oldest directories of another when it runs dry.
/// - No depth or path length is too much, and the working directory is never
///   changed: each directory is opened by its name, exactly as the read of
///   the directory above gave it, from an open directory above it; no name
///   is ever read as a path, so a name such as "x\..\.." is only itself.
///   Open handles stay bounded (a few hundred, more only for trees many
///   thousand levels deep); memory grows with the directories waiting, never
///   with C++ frames.
ContentTotal SumContent(const char* path, const ContentOptions& options);

/// The byte sum alone, with unreadable directories reported.
ContentTotal SumContent(const char* path, UnreadableDirectory unreadable, void* context);

}  // namespace quorva
