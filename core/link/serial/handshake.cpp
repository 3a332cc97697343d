#include "link/serial/handshake.h"

namespace kalto {

bool lineLevel(SerialPort& port, InputLine line) {
    const ModemStatus status = port.modemStatus();
    return line == InputLine::Cts ? status.cts : status.ri;
}

// Every read, the confirming one included, is paid from the budget: a line that
// flickers must not keep the wait going for ever.
bool waitForLine(SerialPort& port, InputLine line, bool level, int32_t budget) {
    while (budget > 0) {
        bool reached = false;
        while (budget > 0 && !reached) {
            reached = lineLevel(port, line) == level;
            --budget;
        }
        if (!reached) return false;
        if (lineLevel(port, line) == level) return true;
        --budget;
    }
    return false;
}

std::optional<InputLine> waitForCtsOrRi(SerialPort& port, int32_t budget) {
    for (; budget > 0; --budget) {
        const ModemStatus status = port.modemStatus();
        if (status.cts) return InputLine::Cts;
        if (status.ri) return InputLine::Ri;
    }
    return std::nullopt;
}

void pollPause(SerialPort& port, int32_t reads) {
    for (int32_t i = 0; i < reads; ++i) port.modemStatus();
}

} // namespace kalto
