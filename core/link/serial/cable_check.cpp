/*
 * Toggles DTR with 1 ms pauses and needs both DSR readings to follow it; a single mismatch reports
 * no cable.
 */
#include "link/serial/cable_check.h"

namespace kalto {

bool cableAttached(SerialPort& port, DayClock& clock) {
    int points = 0;
    port.setDtr(false);
    clock.pause(1);
    if (!port.modemStatus().dsr) ++points;
    port.setDtr(true);
    clock.pause(1);
    if (port.modemStatus().dsr) ++points;
    port.setDtr(false);
    clock.pause(1);
    return points == 2;
}

} // namespace kalto
