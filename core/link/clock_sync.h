#pragma once
#include "common/clock.h"
#include "link/link_records.h"

namespace kalto {

// After an identity: when the radiometer has a GPS receiver that has set its clock and
// the operator chose "Sync. to Rad. GPS Clock", the host clock is set to the
// radiometer's time. Returns whether the setter was asked; a refusal stays silent.
bool synchroniseHostClock(const StatusBlock& identityStatus, bool syncEnabled, ClockSetter* setter);

} // namespace kalto
