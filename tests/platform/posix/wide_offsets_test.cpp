// Compile-time checks only: the POSIX backend passes file sizes, offsets and
// times through the C library's own types, which a 32-bit build makes 64 bits
// wide only when it is compiled for large files and 64-bit times. Without
// that a file of 2 GiB or more fails to open or stat, and every time after
// January 2038 wraps (the date-time and large-file cases then fail at run
// time; these say why at once).
#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>

static_assert(sizeof(off_t) == 8, "off_t holds 64 bits (large-file build)");
static_assert(sizeof(std::time_t) == 8, "time_t holds 64 bits (no wrap in 2038)");
static_assert(sizeof(static_cast<struct stat*>(nullptr)->st_size) == 8, "stat reports 64-bit sizes");
static_assert(sizeof(static_cast<struct stat*>(nullptr)->st_mtime) == 8, "stat reports 64-bit times");
