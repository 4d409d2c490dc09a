// The line that shows a person at the console how far a long fit check has
// come, on stderr, rewritten in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "quorva/scan/content_total.h"

namespace quorva::tool {

// A walk shorter than this shows nothing.
constexpr uint64_t PROGRESS_DELAY_MILLISECONDS = 1000;
// Redraws come at most this often: ten a second.
constexpr uint64_t PROGRESS_INTERVAL_MILLISECONDS = 100;
// Longest line drawn, so that it never wraps on an 80-column console and a
// carriage return always reaches its start.
constexpr size_t PROGRESS_WIDTH = 79;

class ProgressLine {
public:
    // Draws only when stream is a console (asked once, here, through the
    // platform seam); the time starts now, on the seam's monotonic clock.
    explicit ProgressLine(std::FILE* stream);
    // Erases the line if it is still shown.
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Cheap when nothing is to be drawn; draws once the walk has run for more
    // than PROGRESS_DELAY_MILLISECONDS, then at most every
    // PROGRESS_INTERVAL_MILLISECONDS.
    void Show(const ContentProgress& soFar);
    // Takes the line off the screen, leaving the cursor at the start of the
    // empty line, so that the next text stands there alone. A later Show()
    // draws it again.
    void Erase();

    // ContentOptions::progress with this object as its context.
    static void Report(const ContentProgress& soFar, void* line);

    bool Enabled() const { return enabled_; }

private:
    std::FILE* stream_;
    bool enabled_;
    uint64_t start_;
    uint64_t lastDrawn_ = 0;
    bool drawnOnce_ = false;
    size_t shownWidth_ = 0;  // characters on the screen now; 0 when erased
};

}  // namespace quorva::tool
