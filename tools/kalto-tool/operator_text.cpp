/*
 * Turns operator messages into terminal lines and prints them: a message without '|' passes
 * through untouched, and printing holds one process-wide lock.
 */
#include "operator_text.h"

#include <mutex>
#include "common/operator_message.h"

namespace kalto::tool {

std::string terminalText(const std::string& message) {
    if (message.find('|') == std::string::npos) return message;
    const OperatorMessage m = splitOperatorMessage(message);
    std::string text = m.line1;
    // An empty or all-space second line is dropped.
    if (m.line2.find_first_not_of(' ') != std::string::npos) text += "\n" + m.line2;
    return text;
}

void printMessage(const std::string& message, FILE* out) {
    static std::mutex printing;
    std::lock_guard lock(printing);
    std::fprintf(out, "%s\n", terminalText(message).c_str());
    std::fflush(out);
}

} // namespace kalto::tool
