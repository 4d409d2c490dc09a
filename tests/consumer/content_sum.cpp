/*
 * Wraps SumContent in one plain function, so that callers need no quorva type.
 */
#include "content_sum.h"

#include "quorva/scan/content_total.h"

long long CountFiles(const char* directory) {
    const quorva::ContentTotal total = quorva::SumContent(directory, nullptr, nullptr);
    if (total.directories == 0) return -1;
    return static_cast<long long>(total.files);
}
