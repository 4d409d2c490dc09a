/*
 * Settles the start path and the thread count, then hands both to one ContentWalk and returns what
 * its Run gives.
 */
#include "quorva/content/content_total.h"

#include <algorithm>
#include <string>
#include <utility>

#include "quorva/content/content_walk.h"
#include "quorva/content/walk_threads.h"

namespace quorva {

ContentTotal SumContent(const char* path, const ContentOptions& options) {
    std::string start = path;
    // On Windows a bare "D:" means that drive's current directory; the backslash makes it the
    // root.
    if (start.size() == 2 && start[1] == ':') start.push_back('\\');
    // Stays 0 when no count was asked for; set > 0 below tells the walk that its count is fixed.
    const unsigned set = options.threads > 0 ? std::min(options.threads, WALK_THREAD_LIMIT) : WalkThreadsSet();
    // Asked once: the system's answer is read from a file each time.
    const unsigned cores = WalkCores();
    const unsigned threads = set > 0 ? set : WalkThreadsFor(nullptr, cores);
    ContentWalk walk(std::move(start), options, threads, set > 0, cores);
    return walk.Run();
}

ContentTotal SumContent(const char* path, UnreadableDirectory unreadable, void* context) {
    ContentOptions options;
    options.unreadable = unreadable;
    options.context = context;
    return SumContent(path, options);
}

}  // namespace quorva
