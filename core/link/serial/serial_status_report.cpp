/*
 * Builds the main window's status report from a serial identification, then drops the items the
 * serial line does not fill.
 */
#include "link/serial/serial_status_report.h"
#include <algorithm>
#include <string_view>
#include "link/mode_table.h"

namespace kalto {

StatusReport serialStatusReport(const IdentificationResult& identity, TemperatureUnit unit) {
    LinkState state;
    state.model = identity.model;
    state.status = identity.status;
    const auto modeText = modeFieldText(identity.status.operatingMode);
    std::string mode = modeText ? std::string(*modeText) : std::string();
    // The mode table's text may carry a "Mode: " prefix, which is cut so that the report gets the
    // bare mode.
    if (mode.rfind("Mode: ", 0) == 0) mode.erase(0, 6);
    StatusReport report = statusReport(state, unit, mode);
    const auto notFilled = [&](const auto& item) {
        const std::string_view label = item.first;
        return label == "GPS" || label == "Rain" || label == "Elevation" || label == "Azimuth" ||
               label.ends_with(" stability") || (label == "Position" && !identity.gpsPosition);
    };
    // Erase-remove keeps the order of the remaining items.
    report.erase(std::remove_if(report.begin(), report.end(), notFilled), report.end());
    return report;
}

} // namespace kalto
