#include "tool/message_output.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "quorva/platform/system_calls.h"
#include "tool/shown_text.h"

namespace quorva::tool {

void PrintMessage(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list counting;
    va_copy(counting, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, counting);
    va_end(counting);
    if (length < 0) {
        va_end(arguments);
        return;
    }
    // One piece: a path of any length goes out whole, in one write.
    std::vector<char> text(static_cast<size_t>(length) + 1);
    (void)std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    // Every message is one line: its line feed is the only control it may
    // carry; a name's own controls are shown, never obeyed by the screen.
    std::string message(text.data(), static_cast<size_t>(length));
    const bool endsLine = !message.empty() && message.back() == '\n';
    if (endsLine) message.pop_back();
    message = ShownText(message);
    if (endsLine) message.push_back('\n');
    platform::Os().writeMessage(message.c_str());
}

}  // namespace quorva::tool
