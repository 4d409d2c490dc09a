#include "scan/content_total.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "paths/working_directory.h"
#include "platform/system_calls.h"
#include "scan/dir_scanner.h"

namespace quorva {

namespace {

// One change of the working directory moves by a relative text of at most
// this many characters (a single longer name goes alone): the ANSI calls of
// some platforms refuse texts of MAX_PATH characters.
constexpr size_t CHANGE_STEP_LIMIT = 240;

// A text relative to the working directory goes to the scanner as ".\" and
// the rest, so a name such as "a:b" is never read as a drive.
constexpr size_t RELATIVE_LIMIT = SCAN_DIRECTORY_LIMIT - 2;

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

class Walk {
public:
    Walk(const char* path, UnreadableDirectory unreadable, void* context)
        : path_(path), unreadable_(unreadable), context_(context), scanner_(new DirScanner) {
        if (path_.size() == 2 && path_[1] == ':') path_.push_back('\\');
    }

    ContentTotal Run() {
        levelEnds_.push_back(path_.size());
        Visit();
        while (!pending_.empty()) EnterNext();
        scanner_->CloseSearch();
        RestoreWorkingDirectory();
        return total_;
    }

private:
    struct Pending {
        size_t level;
        size_t nameOffset;  // in pendingNames_, zero-terminated
    };

    void EnterNext() {
        const Pending next = pending_.back();
        pending_.pop_back();
        path_.resize(levelEnds_[next.level - 1]);
        if (!path_.empty() && !IsSeparator(path_.back())) path_.push_back('\\');
        path_.append(pendingNames_.c_str() + next.nameOffset);
        pendingNames_.resize(next.nameOffset);
        levelEnds_.resize(next.level);
        levelEnds_.push_back(path_.size());
        if (anchorValid_ && anchorLevel_ >= next.level) anchorValid_ = false;
        Visit();
    }

    void Visit() {
        const size_t level = levelEnds_.size() - 1;
        if (!ScannerText(level)) {
            Report();
            return;
        }
        DirScanner& scanner = *scanner_;
        if (!scanner.FirstEntry(text_)) {
            if (scanner.DirectoryReachable()) {
                ++total_.directories;
            } else {
                // A missing start, a file, or a directory gone since it was
                // listed holds nothing; only an existing directory is missed.
                const uint32_t attributes = platform::Os().getAttributes(text_);
                if (attributes != platform::INVALID_ATTRIBUTES &&
                    (attributes & platform::ATTRIBUTE_DIRECTORY) != 0) {
                    Report();
                }
            }
            return;
        }
        ++total_.directories;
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

    void Report() {
        ++total_.unreadable;
        if (unreadable_ != nullptr) unreadable_(path_.c_str(), context_);
    }

    // Where the text of the current directory starts when measured from the
    // directory of level.
    size_t RemainderStart(size_t level) const {
        size_t start = levelEnds_[level];
        if (start < path_.size() && IsSeparator(path_[start])) ++start;
        return start;
    }

    void SetRelativeText(size_t start) {
        if (start >= path_.size()) {
            std::strcpy(text_, ".");
        } else {
            std::strcpy(text_, ".\\");
            std::memcpy(text_ + 2, path_.data() + start, path_.size() - start);
            text_[2 + path_.size() - start] = '\0';
        }
    }

    // Fills text_ with what the scanner searches for the current directory;
    // false when the working directory could not be brought near enough.
    bool ScannerText(size_t level) {
        const size_t length = path_.size();
        if (anchorValid_ && length - RemainderStart(anchorLevel_) <= RELATIVE_LIMIT) {
            SetRelativeText(RemainderStart(anchorLevel_));
            return true;
        }
        if (length <= static_cast<size_t>(SCAN_DIRECTORY_LIMIT)) {
            // A relative start is measured from the working directory the
            // caller had.
            RestoreWorkingDirectory();
            std::memcpy(text_, path_.c_str(), length + 1);
            return true;
        }
        size_t anchor = 0;
        while (length - RemainderStart(anchor) > RELATIVE_LIMIT) ++anchor;
        if (!MoveTo(anchor, level)) return false;
        SetRelativeText(RemainderStart(anchor));
        return true;
    }

    // Makes the directory of anchor the working directory.
    bool MoveTo(size_t anchor, size_t /*level*/) {
        if (!savedRead_) {
            GetWorkingDirectory(saved_);
            savedRead_ = true;
        }
        // Without a way back the caller's working directory must stay.
        if (saved_[0] == '\0') return false;
        bool moved;
        if (anchorValid_) {
            moved = ChangeInSteps(RemainderStart(anchorLevel_), levelEnds_[anchor], false);
        } else {
            RestoreWorkingDirectory();
            moved = ChangeInSteps(0, levelEnds_[anchor], true);
        }
        if (!moved) {
            RestoreWorkingDirectory();
            return false;
        }
        anchorValid_ = true;
        anchorLevel_ = anchor;
        return true;
    }

    // The end of the next step from position: the last separator that keeps
    // the step within CHANGE_STEP_LIMIT, at least one name, and for the first
    // step from the start at least the root.
    size_t StepEnd(size_t position, size_t end, size_t minimum) const {
        if (end - position <= CHANGE_STEP_LIMIT) return end;
        size_t first = position + 1 > minimum ? position + 1 : minimum;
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

    bool ChangeInSteps(size_t begin, size_t end, bool fromStart) {
        moved_ = true;
        const size_t root = fromStart ? RootLength(path_) : 0;
        size_t position = begin;
        bool first = fromStart;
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

    void RestoreWorkingDirectory() {
        if (!moved_) return;
        ChangeDriveAndDirectory(saved_);
        moved_ = false;
        anchorValid_ = false;
    }

    std::string path_;
    UnreadableDirectory unreadable_;
    void* context_;
    std::unique_ptr<DirScanner> scanner_;
    ContentTotal total_;

    std::vector<size_t> levelEnds_;  // path_ length at each level of the current chain
    std::string pendingNames_;
    std::vector<Pending> pending_;
    char text_[SCAN_DIRECTORY_LIMIT + 2] = {};

    bool savedRead_ = false;
    char saved_[WORKING_DIRECTORY_SIZE] = {};
    bool moved_ = false;        // the working directory is not the caller's
    bool anchorValid_ = false;  // it is the directory of anchorLevel_ on the current chain
    size_t anchorLevel_ = 0;
};

}  // namespace

ContentTotal SumContent(const char* path, UnreadableDirectory unreadable, void* context) {
    Walk walk(path, unreadable, context);
    return walk.Run();
}

}  // namespace quorva
