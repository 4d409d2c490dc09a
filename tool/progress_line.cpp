#include "tool/progress_line.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "quorva/paths/drive_space.h"
#include "quorva/platform/system_calls.h"
#include "tool/messages.h"
#include "quorva/values/number_text.h"

namespace quorva::tool {

namespace {

// One write per redraw: an unbuffered stderr would otherwise take a system
// call per character, and a console would show the line half drawn.
void WriteAtOnce(std::FILE* stream, const std::string& text) {
    (void)std::fwrite(text.data(), 1, text.size(), stream);
    (void)std::fflush(stream);
}

}  // namespace

ProgressLine::ProgressLine(std::FILE* stream)
    : stream_(stream),
      enabled_(platform::Os().isConsole(stream)),
      start_(enabled_ ? platform::Os().monotonicMilliseconds() : 0) {}

ProgressLine::~ProgressLine() { Erase(); }

void ProgressLine::Show(const ContentProgress& soFar) {
    if (!enabled_) return;
    const uint64_t now = platform::Os().monotonicMilliseconds();
    if (now - start_ <= PROGRESS_DELAY_MILLISECONDS) return;
    if (drawnOnce_ && now - lastDrawn_ < PROGRESS_INTERVAL_MILLISECONDS) return;

    char text[160];
    (void)std::snprintf(text, sizeof(text), PROGRESS_LINE, static_cast<unsigned long long>(soFar.files),
                        static_cast<unsigned long long>(soFar.directories),
                        FormatNumber(static_cast<double>(soFar.bytes) / BYTES_PER_MEGABYTE, 2, false, false));
    const size_t room = Room();
    // What is left of an earlier line is covered only as far as the console
    // is wide now: a cover that wrapped would leave a row behind.
    const size_t covered = std::min(shownWidth_, room);
    if (room < PROGRESS_MIN_WIDTH) {
        if (covered > 0) WriteAtOnce(stream_, "\r" + std::string(covered, ' ') + "\r");
        shownWidth_ = 0;
        // Asked again at the next redraw, not at every call.
        lastDrawn_ = now;
        drawnOnce_ = true;
        return;
    }
    const size_t width = std::min(std::strlen(text), room);
    std::string drawn = "\r";
    drawn.append(text, width);
    // A shorter line covers what is left of the longer one before it.
    if (width < covered) {
        drawn.append(covered - width, ' ');
        drawn += '\r';
        drawn.append(text, width);
    }
    WriteAtOnce(stream_, drawn);
    shownWidth_ = width;
    lastDrawn_ = now;
    drawnOnce_ = true;
}

size_t ProgressLine::Room() const {
    const int columns = platform::Os().consoleColumns(stream_);
    if (columns <= 0) return PROGRESS_WIDTH;
    return static_cast<size_t>(columns) - 1;
}

void ProgressLine::Erase() {
    if (shownWidth_ == 0) return;
    WriteAtOnce(stream_, "\r" + std::string(std::min(shownWidth_, Room()), ' ') + "\r");
    shownWidth_ = 0;
}

void ProgressLine::Report(const ContentProgress& soFar, void* line) { static_cast<ProgressLine*>(line)->Show(soFar); }

}  // namespace quorva::tool
