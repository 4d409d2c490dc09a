// The fit check of /P=<path>: does everything below a path fit on the drive?
#pragma once

#include <cstdint>
#include <string>

#include "quorva/platform/volume_layout.h"

namespace quorva::tool {

class ProgressLine;

enum class FitVerdict { FITS, DOES_NOT_FIT };

// The total size in bytes of every file below path, at any depth, each file
// with its whole size. A bare drive such as "D:" is measured from its root
// (the text is completed in place; the buffer needs room for one more
// character). 0 for a path that names no directory. Directory links below the
// path are not followed; the path itself may be one. Directories that cannot
// be read, and entries left out (SumContent's leftOut), are named on stderr.
double ContentSize(char* path);

// The file system of the drive the content is checked against (/C).
struct TargetDrive {
    // The content counts as what a copy takes on a volume of this layout
    // (AllocationModel, scan/allocation_model.h): files' clusters, folders'
    // entries, the format's records; a file the format cannot hold, a
    // folder of more entries than it takes, a full FAT12/16 root or too few
    // free inodes make the path not fit.
    platform::VolumeLayout layout;
};

// What the checked path named. A missing path or a file holds nothing and
// fits; the tool tells a person at a console so, that a typo is seen.
enum class PathKind { DIRECTORY, MISSING, FILE };

struct FitResult {
    FitVerdict verdict = FitVerdict::FITS;
    PathKind pathKind = PathKind::DIRECTORY;
    // The first file, in byte order of its path, that the target drive's file
    // system cannot hold, in the platform's form (PlatformPathForm); empty
    // when there is none.
    std::string fileTooLarge;
    // What the count lacks, each named on stderr as it was met: directories
    // or entries that could not be read, directories left out as loops (or
    // too deep to tell one), and whether /C's count is only an estimate.
    bool contentUnread = false;
    bool loopsLeftOut = false;
    bool countEstimated = false;
    // The format's size limit fileTooLarge broke (4 GiB on FAT).
    uint64_t sizeLimit = 0;
    // What the target's format refuses however much is free
    // (scan/allocation_model.h's ALLOCATION_* bits).
    uint32_t refused = 0;
};

// Compares the content of path with the free bytes of the drive: equal sizes
// fit. Pseudo file systems left out of the walk (POSIX: /proc, /sys, ...,
// ContentTotal::leftOutMounts) are named in one note on stderr at its end.
// A path below the system folder is read where it really lies, also in
// a 32-bit program on 64-bit Windows (PathToWalk, system_folder.h); every
// path it names is spelled as below the path given, in the platform's form
// (PlatformPathForm, platform/path_style.h). Without a target drive each file
// counts with its size; with one, as TargetDrive says. progress, when given,
// is shown while the walk runs and erased again before this returns;
// directories that cannot be read and entries left out are named on stderr
// as they are met.
FitResult CheckFit(const std::string& path, double freeBytes, const TargetDrive* target, ProgressLine* progress);

// The same without a target drive and without a progress line.
FitVerdict CheckFit(const std::string& path, double freeMegabytes);

}  // namespace quorva::tool
