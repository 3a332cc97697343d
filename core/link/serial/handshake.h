#pragma once
#include <cstdint>
#include <optional>
#include "link/serial/serial_port.h"

namespace kalto {

enum class InputLine { Cts, Ri };

bool lineLevel(SerialPort& port, InputLine line);

// Reads the modem status until `line` has `level` or `budget` reads are spent; a level
// that is seen is read once more and, if it has gone again, polling goes on with what is
// left of the budget.
bool waitForLine(SerialPort& port, InputLine line, bool level, int32_t budget);

// Waits for CTS on (accepted) or RI on (rejected), reading CTS first each time.
std::optional<InputLine> waitForCtsOrRi(SerialPort& port, int32_t budget);

// A pause measured in status reads, as long as the handshake waits on this host.
void pollPause(SerialPort& port, int32_t reads);

} // namespace kalto
