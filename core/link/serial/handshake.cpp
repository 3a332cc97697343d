#include "link/serial/handshake.h"

namespace kalto {

bool lineLevel(SerialPort& port, InputLine line) {
    const ModemStatus status = port.modemStatus();
    return line == InputLine::Cts ? status.cts : status.ri;
}

bool waitForLine(SerialPort& port, InputLine line, bool level, int32_t budget) {
    while (budget > 0) {
        while (budget > 0 && lineLevel(port, line) != level) --budget;
        if (budget <= 0) return false;
        if (lineLevel(port, line) == level) return true;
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
