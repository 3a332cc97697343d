/*
 * Sets the host clock from the radiometer time only when syncing is enabled, a setter exists and
 * GPS has updated the clock.
 */
#include "link/clock_sync.h"

namespace kalto {

bool synchroniseHostClock(const StatusBlock& s, bool syncEnabled, ClockSetter* setter) {
    if (!syncEnabled || !setter || s.gpsPresent == 0 || s.lastGpsClockUpdate == 0) return false;
    setter->setUtc(decodeTimestamp(s.radiometerTime));
    return true;
}

} // namespace kalto
