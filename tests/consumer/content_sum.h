// A shared library's own interface: nothing of quorva shows through it.
#pragma once

#if defined(_WIN32)
#define CONTENT_SUM_API __declspec(dllexport)
#else
#define CONTENT_SUM_API __attribute__((visibility("default")))
#endif

// The number of files below a directory, -1 when none could be read.
CONTENT_SUM_API long long CountFiles(const char* directory);
