#pragma once
#include "link/serial/identification.h"
#include "link/status_report.h"

namespace kalto {

// The status items an identification over the serial line fills, as "Label: text" items
// of the main window's report: the GPS state, rain, angles and receiver stabilities are
// not asked for on the serial line and are left out, the position is there only when the
// radiometer reported one.
StatusReport serialStatusReport(const IdentificationResult& identity, TemperatureUnit unit);

} // namespace kalto
