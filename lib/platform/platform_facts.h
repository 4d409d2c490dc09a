/// \file
/// The facts of the platform: what each backend states without asking the
/// system, fixed when it is compiled. Beside the system-call table
/// (system_calls.h) these are the seam's only functions that each backend
/// defines on its own: none of them acts, reads what the system holds or can
/// fail, so there is nothing a test could stand in for. Whatever asks the
/// system at run time is an entry of the table. native_error.h and
/// path_style.h, which declared some of them in 2.1, include this header.
#pragma once

namespace quorva::platform {

enum class ErrorCause;  // native_error.h

/// The separator that joins the names below a path in a text the library
/// hands out (a message, a name it reports): '\\' on Windows, '/' on POSIX.
/// A caller's own text keeps the separators it was given.
char PathSeparator();

/// Whether a path can hold a double quote. Windows: never, so a quote in an
/// argument is the command line's quoting gone astray (a batch file's
/// "%ZIEL%\" ends in \", which reads as a quote inside the argument). POSIX:
/// a name may hold one like any other byte.
bool QuoteCanBeInPath();

/// The largest exit code the platform passes on whole: 255 on POSIX, whose
/// statuses have 8 bits; Windows passes any int.
int MaxExitCode();

/// The cause a native error code (errno on POSIX, a Windows error code)
/// stands for.
ErrorCause CauseOfNativeError(int code);

}  // namespace quorva::platform
