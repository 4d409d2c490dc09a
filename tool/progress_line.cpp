#include "tool/progress_line.h"

#include <cstring>

#include "platform/system_calls.h"
#include "tool/messages.h"

namespace quorva::tool {

namespace {

constexpr double BYTES_PER_MEGABYTE = 1048576.0;

void WriteBlanks(std::FILE* stream, size_t count) {
    for (size_t i = 0; i < count; ++i) std::fputc(' ', stream);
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
    std::snprintf(text, sizeof(text), PROGRESS_LINE, static_cast<unsigned long long>(soFar.files),
                  static_cast<unsigned long long>(soFar.directories),
                  static_cast<double>(soFar.bytes) / BYTES_PER_MEGABYTE);
    size_t width = std::strlen(text);
    if (width > PROGRESS_WIDTH) width = PROGRESS_WIDTH;
    std::fputc('\r', stream_);
    std::fwrite(text, 1, width, stream_);
    // A shorter line covers what is left of the longer one before it.
    if (width < shownWidth_) {
        WriteBlanks(stream_, shownWidth_ - width);
        std::fputc('\r', stream_);
        std::fwrite(text, 1, width, stream_);
    }
    std::fflush(stream_);
    shownWidth_ = width;
    lastDrawn_ = now;
    drawnOnce_ = true;
}

void ProgressLine::Erase() {
    if (shownWidth_ == 0) return;
    std::fputc('\r', stream_);
    WriteBlanks(stream_, shownWidth_);
    std::fputc('\r', stream_);
    std::fflush(stream_);
    shownWidth_ = 0;
}

void ProgressLine::Report(const ContentProgress& soFar, void* line) {
    static_cast<ProgressLine*>(line)->Show(soFar);
}

}  // namespace quorva::tool
