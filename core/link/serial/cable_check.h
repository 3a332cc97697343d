#pragma once
#include "link/serial/day_clock.h"
#include "link/serial/serial_port.h"

namespace kalto {

// A data cable on the port loops DTR back to DSR: DSR off with DTR off and on with DTR
// on means a cable is attached. DTR is left off.
bool cableAttached(SerialPort& port, DayClock& clock);

} // namespace kalto
