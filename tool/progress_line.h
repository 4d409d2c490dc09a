// The line that shows a person at the console how far a long fit check has
// come, on stderr, rewritten in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "quorva/content/content_total.h"

namespace quorva::tool {

// A walk shorter than this shows nothing.
constexpr uint64_t PROGRESS_DELAY_MILLISECONDS = 1000;
// Redraws come at most this often: ten a second.
constexpr uint64_t PROGRESS_INTERVAL_MILLISECONDS = 100;
// The line is drawn one column short of the console's width, asked at each
// redraw, so that it never wraps and a carriage return always reaches its
// start; this wide where the console does not tell its width.
constexpr size_t PROGRESS_WIDTH = 79;
// Narrower than this, the line would say nothing worth reading: it is left out.
constexpr size_t PROGRESS_MIN_WIDTH = 20;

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
    // PROGRESS_INTERVAL_MILLISECONDS, cut to the console's width at that
    // moment (a window resized meanwhile included), and not at all while the
    // console is narrower than PROGRESS_MIN_WIDTH + 1 columns.
    void Show(const ContentProgress& soFar);
    // Takes the line off the screen, leaving the cursor at the start of the
    // empty line, so that the next text stands there alone. A later Show()
    // draws it again.
    void Erase();

    // ContentOptions::progress with this object as its context.
    static void Report(const ContentProgress& soFar, void* line);

    bool Enabled() const { return enabled_; }

private:
    // The columns a line may take now without wrapping.
    size_t Room() const;

    std::FILE* stream_;
    bool enabled_;
    uint64_t start_;
    uint64_t lastDrawn_ = 0;
    bool drawnOnce_ = false;
    size_t shownWidth_ = 0;  // characters on the screen now; 0 when erased
};

}  // namespace quorva::tool
