#include "scan/content_total.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "paths/network_drives.h"
#include "paths/path_names.h"
#include "paths/working_directory.h"
#include "platform/system_calls.h"
#include "scan/dir_scanner.h"

namespace quorva {

namespace {

// One change of the working directory moves by a relative text of at most
// this many characters (a single longer name goes alone): the ANSI calls of
// some platforms refuse texts of MAX_PATH characters.
constexpr size_t CHANGE_STEP_LIMIT = 240;

// The working directory is moved only to directories whose path is at most
// this long. Some platforms refuse a longer working directory, and some take
// it and then damage their own memory; and a name searched relative to it
// must still resolve to a path they take.
constexpr size_t NEAR_LIMIT = 240;

// A directory beyond NEAR_LIMIT is searched by its whole path. Where even
// that fails for a path at least this long, the path is longer than the
// platform opens at once (PATH_MAX), and the walk changes into it step by
// step instead.
constexpr size_t WHOLE_PATH_LIMIT = 4000;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Length of the part of a path that names where it starts: "D:\", "D:",
// "\\server\share\", "\" or nothing for a relative path.
size_t RootLength(const std::string& text) {
    if (text.size() >= 2 && text[1] == ':') return text.size() >= 3 && IsSeparator(text[2]) ? 3 : 2;
    if (text.size() >= 2 && IsSeparator(text[0]) && IsSeparator(text[1])) {
        int separators = 0;
        for (size_t i = 2; i < text.size(); ++i) {
            if (IsSeparator(text[i]) && ++separators == 2) return i + 1;
        }
        return text.size();
    }
    return !text.empty() && IsSeparator(text[0]) ? 1 : 0;
}

// Directories near the start (paths up to NEAR_LIMIT) are read through the
// scanner as a name of the working directory: the walk changes into the start
// by its path and from there moves by names and ".." only, and changes into a
// directory only to read its subdirectories. The system then resolves a name
// or two per search instead of the whole path. Links are never entered, so
// ".." always leads back the way the walk came. Directories farther down are
// read by their whole path through the platform's search, which takes long
// paths, and beyond what it opens at once by stepping into them.
class Walk {
public:
    Walk(const char* path, const ContentOptions& options)
        : path_(path), options_(options), scanner_(new DirScanner) {
        if (path_.size() == 2 && path_[1] == ':') path_.push_back('\\');
    }

    ContentTotal Run() {
        levelEnds_.push_back(path_.size());
        GetWorkingDirectory(saved_);
        canMove_ = saved_[0] != '\0';  // without a way back the caller's directory stays
        VisitStart();
        while (!pending_.empty()) EnterNext();
        scanner_->CloseSearch();
        ReturnToCaller();
        if (options_.allocationUnit > 0) {
            total_.allocated += (total_.directories + total_.unreadable) * options_.allocationUnit;
        }
        return total_;
    }

private:
    struct Pending {
        size_t level;
        size_t nameOffset;  // in pendingNames_, zero-terminated
    };

    static constexpr size_t NOWHERE = static_cast<size_t>(-1);

    bool IsNear() const { return path_.size() <= NEAR_LIMIT; }

    void VisitStart() {
        if (!IsNear() || !canMove_) {
            VisitFar(true);
            return;
        }
        if (!ChangeFromStart(path_.size())) {
            // The reconnect-and-retry rule: the start may lie on a remembered
            // network drive that is not connected.
            ReconnectDriveOfPath(path_.c_str());
            ReturnToCaller();
            if (!ChangeFromStart(path_.size())) {
                ReturnToCaller();
                // A missing start or a file holds nothing; an existing
                // directory that could not be entered is missed.
                if (IsDirectory(GetFileAttributesLong(path_.c_str()))) Report();
                return;
            }
        }
        cwdLevel_ = 0;
        VisitNear("");
    }

    void EnterNext() {
        const Pending next = pending_.back();
        pending_.pop_back();
        const std::string name = pendingNames_.c_str() + next.nameOffset;
        pendingNames_.resize(next.nameOffset);
        path_.resize(levelEnds_[next.level - 1]);
        if (!path_.empty() && !IsSeparator(path_.back())) path_.push_back('\\');
        path_.append(name);
        levelEnds_.resize(next.level);
        levelEnds_.push_back(path_.size());
        if (!IsNear() || !canMove_) {
            VisitFar(false);
            return;
        }
        if (!StandIn(next.level - 1)) {
            Report();
            return;
        }
        // ".\" keeps a name such as "a:b" from being read as a drive.
        const std::string text = ".\\" + name;
        const size_t waiting = pending_.size();
        const size_t waitingNames = pendingNames_.size();
        VisitNear(text.c_str());
        if (pending_.size() == waiting) return;
        if (platform::Os().changeDirectory(text.c_str()) == 0) {
            cwdLevel_ = next.level;
            return;
        }
        // Read a moment ago, its subdirectories cannot be reached now.
        pending_.resize(waiting);
        pendingNames_.resize(waitingNames);
        Report();
    }

    // Makes the directory of level on the current chain the working
    // directory, by ".." from below or, where that fails, from the start.
    bool StandIn(size_t level) {
        if (cwdLevel_ == level) return true;
        if (ClimbTo(level)) return true;
        ReturnToCaller();
        if (!ChangeFromStart(levelEnds_[level])) {
            ReturnToCaller();
            return false;
        }
        cwdLevel_ = level;
        return true;
    }

    bool ClimbTo(size_t level) {
        if (cwdLevel_ == NOWHERE || cwdLevel_ < level) return false;
        while (cwdLevel_ > level) {
            std::string step;
            while (cwdLevel_ > level && step.size() + 3 <= CHANGE_STEP_LIMIT) {
                step += "..\\";
                --cwdLevel_;
            }
            if (platform::Os().changeDirectory(step.c_str()) != 0) {
                cwdLevel_ = NOWHERE;
                return false;
            }
        }
        return true;
    }

    // Reads the directory that text names relative to the working directory
    // ("" for the working directory itself) through the scanner.
    void VisitNear(const char* text) {
        char directory[SCAN_DIRECTORY_LIMIT + 2];
        const size_t length = std::strlen(text);
        std::memcpy(directory, text, length + 1);
        DirScanner& scanner = *scanner_;
        if (!scanner.FirstEntry(directory)) {
            if (scanner.DirectoryReachable()) {
                ++total_.directories;
            } else if (IsDirectory(platform::Os().getAttributes(length == 0 ? "." : text))) {
                Report();
            }
            return;
        }
        ++total_.directories;
        const size_t level = levelEnds_.size() - 1;
        do {
            if (!scanner.CurrentIsDirectory()) {
                Count(scanner.CurrentFullSize(), scanner.CurrentName());
            } else if ((scanner.CurrentAttributes() & platform::ATTRIBUTE_REPARSE_POINT) == 0) {
                Push(level + 1, scanner.CurrentName());
            }
        } while (scanner.NextEntry());
        ReportProgress();
    }

    // Reads the current directory by its whole path, or for a path longer
    // than the platform opens at once, by changing into it.
    void VisitFar(bool isStart) {
        // A relative start is measured from the caller's working directory.
        ReturnToCaller();
        std::string pattern = path_;
        if (!pattern.empty() && !IsSeparator(pattern.back())) pattern.push_back('\\');
        pattern += "*.*";
        if (ReadAll(pattern.c_str())) return;
        if (isStart) {
            ReconnectDriveOfPath(path_.c_str());
            if (ReadAll(pattern.c_str())) return;
        }
        if (path_.size() >= WHOLE_PATH_LIMIT && canMove_) {
            const bool entered = ChangeFromStart(path_.size());
            cwdLevel_ = NOWHERE;
            const bool read = entered && ReadAll("*.*");
            ReturnToCaller();
            // Listed as a directory, or entered: it is there and missed.
            if (!read && (entered || !isStart)) Report();
            return;
        }
        if (IsDirectory(platform::Os().getAttributes(path_.c_str()))) Report();
    }

    // The platform's search of every entry; false when it cannot read the
    // directory (one without any entry, a drive root, is read and empty).
    bool ReadAll(const char* pattern) {
        auto& os = platform::Os();
        platform::DirectoryEntry entry;
        const platform::SearchHandle search = os.findFirst(pattern, &entry);
        if (search == platform::NO_SEARCH) {
            if (!os.searchMatchedNothing(pattern)) return false;
            ++total_.directories;
            return true;
        }
        ++total_.directories;
        const size_t level = levelEnds_.size() - 1;
        do {
            if ((entry.attributes & platform::ATTRIBUTE_DIRECTORY) == 0) {
                Count(entry.fullSize, entry.name);
            } else if ((entry.attributes & platform::ATTRIBUTE_REPARSE_POINT) == 0 && !IsDotOrDotDot(entry.name)) {
                Push(level + 1, entry.name);
            }
        } while (os.findNext(search, &entry) == 0);
        os.findClose(search);
        ReportProgress();
        return true;
    }

    static bool IsDotOrDotDot(const char* name) {
        return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
    }

    void Count(uint64_t size, const char* name) {
        total_.bytes += size;
        ++total_.files;
        const uint64_t unit = options_.allocationUnit;
        if (unit > 0) total_.allocated += size / unit * unit + (size % unit != 0 ? unit : 0);
        if (options_.fileSizeLimit > 0 && size >= options_.fileSizeLimit) NoteAtLimit(name);
        if (++sinceProgress_ >= PROGRESS_INTERVAL) ReportProgress();
    }

    void NoteAtLimit(const char* name) {
        ++total_.filesAtLimit;
        std::string full = path_;
        if (!full.empty() && !IsSeparator(full.back())) full.push_back('\\');
        full += name;
        if (total_.firstFileAtLimit.empty() || full < total_.firstFileAtLimit) total_.firstFileAtLimit = full;
    }

    void ReportProgress() {
        sinceProgress_ = 0;
        if (options_.progress == nullptr) return;
        ContentProgress soFar;
        soFar.bytes = total_.bytes;
        soFar.files = total_.files;
        soFar.directories = total_.directories;
        options_.progress(soFar, options_.context);
    }

    void Push(size_t level, const char* name) {
        pending_.push_back(Pending{level, pendingNames_.size()});
        pendingNames_.append(name);
        pendingNames_.push_back('\0');
    }

    static bool IsDirectory(uint32_t attributes) {
        return attributes != platform::INVALID_ATTRIBUTES && (attributes & platform::ATTRIBUTE_DIRECTORY) != 0;
    }

    void Report() {
        ++total_.unreadable;
        if (options_.unreadable != nullptr) options_.unreadable(path_.c_str(), options_.context);
    }

    void ReturnToCaller() {
        if (!moved_) return;
        ChangeDriveAndDirectory(saved_);
        moved_ = false;
        cwdLevel_ = NOWHERE;
    }

    // The end of the next step from position: the last separator that keeps
    // the step within CHANGE_STEP_LIMIT, at least one name, and for the first
    // step at least the root.
    size_t StepEnd(size_t position, size_t end, size_t minimum) const {
        if (end - position <= CHANGE_STEP_LIMIT) return end;
        const size_t first = position + 1 > minimum ? position + 1 : minimum;
        size_t best = std::string::npos;
        for (size_t i = first; i < end && i - position <= CHANGE_STEP_LIMIT; ++i) {
            if (IsSeparator(path_[i])) best = i;
        }
        if (best != std::string::npos) return best;
        for (size_t i = first; i < end; ++i) {
            if (IsSeparator(path_[i])) return i;
        }
        return end;
    }

    // From the caller's working directory into the directory whose text is
    // path_[0, end), in steps the platform takes. The caller records the
    // level it reached.
    bool ChangeFromStart(size_t end) {
        moved_ = true;
        const size_t root = RootLength(path_);
        size_t position = 0;
        bool first = true;
        while (position < end) {
            const size_t stepEnd = StepEnd(position, end, first ? root : 0);
            std::string step = path_.substr(position, stepEnd - position);
            int result;
            if (first && root >= 2 && step[1] == ':') {
                // The drive as well as its directory: later relative steps
                // are taken on that drive.
                if (step[0] >= 'a' && step[0] <= 'z') step[0] = static_cast<char>(step[0] - 'a' + 'A');
                result = ChangeDriveAndDirectory(step.c_str());
            } else if (first && root > 0) {
                result = platform::Os().changeDirectory(step.c_str());
            } else {
                result = platform::Os().changeDirectory((".\\" + step).c_str());
            }
            if (result != 0) return false;
            first = false;
            position = stepEnd + 1;
        }
        return true;
    }

    std::string path_;
    static constexpr unsigned PROGRESS_INTERVAL = 256;  // entries between reports within a directory

    const ContentOptions& options_;
    unsigned sinceProgress_ = 0;
    std::unique_ptr<DirScanner> scanner_;
    ContentTotal total_;

    std::vector<size_t> levelEnds_;  // path_ length at each level of the current chain
    std::string pendingNames_;
    std::vector<Pending> pending_;

    char saved_[WORKING_DIRECTORY_SIZE] = {};
    bool canMove_ = false;        // the caller's working directory can be restored
    bool moved_ = false;          // the working directory is not the caller's
    size_t cwdLevel_ = NOWHERE;   // the level of the working directory on the chain
};

}  // namespace

ContentTotal SumContent(const char* path, const ContentOptions& options) {
    Walk walk(path, options);
    return walk.Run();
}

ContentTotal SumContent(const char* path, UnreadableDirectory unreadable, void* context) {
    ContentOptions options;
    options.unreadable = unreadable;
    options.context = context;
    return SumContent(path, options);
}

}  // namespace quorva
