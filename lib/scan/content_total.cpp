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

// The walk stands beside or in the directories it reads: it changes into the
// start by its path and from there moves by names and ".." only, searching
// each directory as a name of the working directory, and changes into a
// directory only to read its subdirectories. No path grows with the depth, a
// directory of any depth is reached with short texts, and the system resolves
// a name or two per search instead of the whole path. Links are never
// entered, so ".." always leads back the way the walk came.
class Walk {
public:
    Walk(const char* path, UnreadableDirectory unreadable, void* context)
        : path_(path), unreadable_(unreadable), context_(context), scanner_(new DirScanner) {
        if (path_.size() == 2 && path_[1] == ':') path_.push_back('\\');
    }

    ContentTotal Run() {
        levelEnds_.push_back(path_.size());
        GetWorkingDirectory(saved_);
        if (saved_[0] == '\0') {
            // Without a way back the caller's working directory must stay:
            // searched by whole paths, as deep as the scanner's fields go.
            RunByPaths();
            return total_;
        }
        if (EnterStart()) {
            Visit("");
            while (!pending_.empty()) EnterNext();
        }
        scanner_->CloseSearch();
        ChangeDriveAndDirectory(saved_);
        return total_;
    }

private:
    struct Pending {
        size_t level;
        size_t nameOffset;  // in pendingNames_, zero-terminated
    };

    static constexpr size_t NOWHERE = static_cast<size_t>(-1);

    bool EnterStart() {
        cwdLevel_ = 0;
        if (ChangeFromStart(path_.size())) return true;
        // The reconnect-and-retry rule: the start may lie on a remembered
        // network drive that is not connected.
        ReconnectDriveOfPath(path_.c_str());
        ChangeDriveAndDirectory(saved_);
        if (ChangeFromStart(path_.size())) return true;
        ChangeDriveAndDirectory(saved_);
        // A missing start or a file holds nothing; an existing directory that
        // could not be entered is missed.
        if (IsDirectory(GetFileAttributesLong(path_.c_str()))) Report();
        return false;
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
        if (!StandIn(next.level - 1)) {
            Report();
            return;
        }
        // ".\" keeps a name such as "a:b" from being read as a drive.
        const std::string text = ".\\" + name;
        const size_t waiting = pending_.size();
        const size_t waitingNames = pendingNames_.size();
        Visit(text.c_str());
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
        ChangeDriveAndDirectory(saved_);
        cwdLevel_ = NOWHERE;
        if (!ChangeFromStart(levelEnds_[level])) return false;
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

    // Reads the directory text names (relative to the working directory):
    // sizes of its files, names of its subdirectories onto the stack.
    void Visit(const char* text) {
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
        Collect(levelEnds_.size() - 1);
    }

    void Collect(size_t level) {
        DirScanner& scanner = *scanner_;
        do {
            if (!scanner.CurrentIsDirectory()) {
                total_.bytes += scanner.CurrentFullSize();
                ++total_.files;
            } else if ((scanner.CurrentAttributes() & platform::ATTRIBUTE_REPARSE_POINT) == 0) {
                pending_.push_back(Pending{level + 1, pendingNames_.size()});
                pendingNames_.append(scanner.CurrentName());
                pendingNames_.push_back('\0');
            }
        } while (scanner.NextEntry());
    }

    void RunByPaths() {
        VisitByPath();
        while (!pending_.empty()) {
            const Pending next = pending_.back();
            pending_.pop_back();
            path_.resize(levelEnds_[next.level - 1]);
            if (!path_.empty() && !IsSeparator(path_.back())) path_.push_back('\\');
            path_.append(pendingNames_.c_str() + next.nameOffset);
            pendingNames_.resize(next.nameOffset);
            levelEnds_.resize(next.level);
            levelEnds_.push_back(path_.size());
            VisitByPath();
        }
        scanner_->CloseSearch();
    }

    void VisitByPath() {
        if (path_.size() > static_cast<size_t>(SCAN_DIRECTORY_LIMIT)) {
            Report();
            return;
        }
        std::vector<char> text(path_.begin(), path_.end());
        text.push_back('\0');
        DirScanner& scanner = *scanner_;
        if (!scanner.FirstEntry(text.data())) {
            if (scanner.DirectoryReachable()) {
                ++total_.directories;
            } else if (IsDirectory(platform::Os().getAttributes(text.data()))) {
                Report();
            }
            return;
        }
        ++total_.directories;
        Collect(levelEnds_.size() - 1);
    }

    static bool IsDirectory(uint32_t attributes) {
        return attributes != platform::INVALID_ATTRIBUTES && (attributes & platform::ATTRIBUTE_DIRECTORY) != 0;
    }

    void Report() {
        ++total_.unreadable;
        if (unreadable_ != nullptr) unreadable_(path_.c_str(), context_);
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
                // ".\" keeps a name such as "a:b" from being read as a drive.
                result = platform::Os().changeDirectory((".\\" + step).c_str());
            }
            if (result != 0) return false;
            first = false;
            position = stepEnd + 1;
        }
        return true;
    }

    std::string path_;
    UnreadableDirectory unreadable_;
    void* context_;
    std::unique_ptr<DirScanner> scanner_;
    ContentTotal total_;

    std::vector<size_t> levelEnds_;  // path_ length at each level of the current chain
    std::string pendingNames_;
    std::vector<Pending> pending_;

    char saved_[WORKING_DIRECTORY_SIZE] = {};
    size_t cwdLevel_ = NOWHERE;  // the level of the working directory on the chain
};

}  // namespace

ContentTotal SumContent(const char* path, UnreadableDirectory unreadable, void* context) {
    Walk walk(path, unreadable, context);
    return walk.Run();
}

}  // namespace quorva
