// POSIX backend: the status of many names below one directory, read
// together through status_ring.h.
#include <errno.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>

#include "quorva/platform/backend.h"
#include "quorva/platform/posix/name_token.h"
#include "quorva/platform/posix/stat_entry.h"
#include "quorva/platform/posix/status_ring.h"

namespace quorva::platform::backend {

namespace {

// Names read in one go: a ring's worth, so that the texts of one part stay
// few (each token becomes a terminated text of its own).
constexpr size_t PART = 64;

int ResultOf(int error) { return error == ENAMETOOLONG ? OS_GONE : posix::ResultOfError(error); }

void Describe(int parent, const char* name, const posix::NameStatus& answer, EntryStatus* status) {
    std::memset(status, 0, sizeof(*status));
    struct stat info;
    std::memset(&info, 0, sizeof(info));
    info.st_mode = static_cast<mode_t>(answer.mode);
    info.st_size = static_cast<off_t>(answer.size);
    status->attributes = posix::AttributesOf(info, name, false);
    posix::DescribeKind(parent, name, info.st_mode, answer.size, status);
}

}  // namespace

void StatusOfNames(DirectoryHandle parent, const NameToken* names, size_t count, int* results, EntryStatus* statuses) {
    const int directory = static_cast<int>(parent);
    constexpr size_t TEXT = NAME_TOKEN_CAPACITY + 1;
    std::unique_ptr<char[]> texts;
    const char* asked[PART];
    size_t index[PART];
    posix::NameStatus answers[PART];
    for (size_t start = 0; start < count; start += PART) {
        const size_t end = count - start < PART ? count : start + PART;
        size_t parts = 0;
        for (size_t i = start; i < end; ++i) {
            // A token that no entry can be called is never looked up.
            posix::TokenName text(names[i]);
            if (!text.Valid()) {
                results[i] = OS_WRONG_KIND;
                std::memset(&statuses[i], 0, sizeof(statuses[i]));
                continue;
            }
            if (!texts) texts.reset(new char[PART * TEXT]);
            char* kept = &texts[parts * TEXT];
            std::memcpy(kept, text.CStr(), names[i].bytes + 1);
            asked[parts] = kept;
            index[parts] = i;
            ++parts;
        }
        posix::StatusOfNames(directory, asked, parts, answers);
        for (size_t k = 0; k < parts; ++k) {
            const size_t i = index[k];
            results[i] = answers[k].error == 0 ? OS_OK : ResultOf(answers[k].error);
            if (results[i] == OS_OK) {
                Describe(directory, asked[k], answers[k], &statuses[i]);
            } else {
                std::memset(&statuses[i], 0, sizeof(statuses[i]));
            }
        }
    }
}

}  // namespace quorva::platform::backend
