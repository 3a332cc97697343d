/*
 * Holds the allowed range of each of the six positioner driver parameters and converts between
 * field text, clamped integers and the PositionerParameters record. The table, the array from
 * driverParameterArray and the indices read by driverParametersFrom all use one order: slow
 * azimuth, slow elevation up and down, then the same three fast.
 */
#include "positioner/driver_parameters.h"
#include <algorithm>
#include "common/cformat.h"
#include "common/leading_number.h"

namespace kalto {

const std::array<DriverParameterRule, kDriverParameterCount>& driverParameterRules() {
    static constexpr std::array<DriverParameterRule, kDriverParameterCount> kRules = {{
        {"AzSlow", "Az. Slow:", 50, 120},
        {"ElSlowUp", "El. Slow Up:", 50, 120},
        {"ElSlowDown", "El. Slow Down:", 50, 120},
        {"AzFast", "Az. Fast:", 150, 220},
        {"ElFastUp", "El. Fast Up:", 150, 220},
        {"ElFastDown", "El. Fast Down:", 150, 220},
    }};
    return kRules;
}

int clampDriverParameter(size_t index, int value) {
    // at() throws std::out_of_range for an index of 6 or more, instead of reading past the table.
    const DriverParameterRule& r = driverParameterRules().at(index);
    // For example, an AzFast value of 300 becomes 220 and one of 40 becomes 150.
    return std::clamp(value, r.low, r.high);
}

// Whatever leadingInt makes of the text is clamped, so any field text yields an in-range value.
int driverParameterValue(size_t index, std::string_view text) { return clampDriverParameter(index, leadingInt(text)); }

std::string driverParameterText(int value) { return cformat(" %d", value); }

std::array<int32_t, kDriverParameterCount> driverParameterArray(const PositionerParameters& p) {
    return {p.azSlow, p.elSlowUp, p.elSlowDown, p.azFast, p.elFastUp, p.elFastDown};
}

// Each index must match the order of kRules and driverParameterArray, or values would be stored
// under another parameter's name.
PositionerParameters driverParametersFrom(const std::array<int32_t, kDriverParameterCount>& v) {
    PositionerParameters p;
    p.azSlow = v[0];
    p.elSlowUp = v[1];
    p.elSlowDown = v[2];
    p.azFast = v[3];
    p.elFastUp = v[4];
    p.elFastDown = v[5];
    return p;
}

} // namespace kalto
