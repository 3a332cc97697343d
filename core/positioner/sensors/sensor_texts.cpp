/*
 * Formats the sensor page's texts from typed fields and live values, reading typed fields by their
 * leading number through the shared parsers.
 */
#include "positioner/sensors/sensor_texts.h"

#include <algorithm>
#include "common/cformat.h"
#include "common/leading_number.h"
#include "positioner/sensors/two_point.h"

namespace kalto {

std::string normalisedReference(std::string_view typed, bool temperature) {
    if (temperature) return cformat("%5.1f°C", leadingFloat(typed));
    // A negative leading integer is clamped to 0, so it shows as "0 hPa".
    return cformat("%d hPa", std::max(0, leadingInt(typed)));
}

float referenceValue(std::string_view field) { return static_cast<float>(leadingFloat(field)); }

std::string offsetText(double volts) { return cformat(" %-.3f V", volts); }
std::string gainText(double gain) { return cformat(" %-.1f", gain); }
std::string fileGainText(double gain) { return cformat(" %-.2f", gain); }
std::string voltageText(double volts) { return cformat(" %-.3f V", volts); }

std::string resultText(double value, bool temperature) {
    // Live temperatures arrive in kelvin, so 298.15 K shows as " 25.0°C"; pressures are shown as
    // they come.
    return temperature ? cformat(" %-.1f°C", value - kKelvinOffset) : cformat(" %-.1f hPa", value);
}

std::string shownFileName(std::string_view path) {
    // Both separators are searched so either path style works; a path with neither is kept whole,
    // then cut to 100 characters.
    const size_t slash = path.find_last_of("/\\");
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return std::string(last.substr(0, 100));
}

} // namespace kalto
