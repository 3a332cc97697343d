/*
 * Formats the status block's fields as the main window's texts: times through the timestamp
 * decoder, temperatures in the chosen unit and positions in degrees, minutes and seconds. It also
 * maps the stability colour and runs the periodic low-disk alarm check.
 */
#include "link/status_texts.h"
#include <cmath>
#include <cstdlib>
#include "common/cformat.h"
#include "common/timestamp.h"

namespace kalto {

namespace {
constexpr const char* kDegree = "\xC2\xB0"; // UTF-8 degree sign

std::string dms(float value, char positive, char negative) {
    // Rounding to whole seconds before splitting keeps minutes and seconds below 60. For example,
    // -12.5 becomes 45000 s, printed as 12 degrees, 30 minutes and 00 seconds with the negative
    // letter, S for a latitude.
    const long total = std::lround(std::fabs(static_cast<double>(value)) * 3600.0);
    return cformat("%02ld%s%02ld'%02ld\" %c", total / 3600, kDegree, (total % 3600) / 60, total % 60,
                   value < 0.0f ? negative : positive);
}
}

TemperatureUnit temperatureUnitFromSetting(int32_t setting) {
    switch (setting) {
    case 1: return TemperatureUnit::Celsius;
    case 2: return TemperatureUnit::Fahrenheit;
    default: return TemperatureUnit::Kelvin;
    }
}

StabilityColour stabilityColour(uint8_t state) {
    switch (state) {
    case 1: return StabilityColour::Red;
    case 2: return StabilityColour::Green;
    default: return StabilityColour::Yellow;
    }
}

std::string temperatureText(float kelvin, TemperatureUnit unit) {
    switch (unit) {
    // Offsets from 273.16: 300 K shows as "  26.8" degrees C and, times 1.8 plus 32, as "  80.3"
    // degrees F.
    case TemperatureUnit::Celsius: return cformat("%6.1f%sC", kelvin - 273.16f, kDegree);
    case TemperatureUnit::Fahrenheit: return cformat("%6.1f%sF", (kelvin - 273.16f) * 1.8f + 32.0f, kDegree);
    case TemperatureUnit::Kelvin: break;
    }
    return cformat("%6.1f K", kelvin);
}

std::string radiometerTimeText(int32_t stamp) {
    const CalendarTime t = decodeTimestamp(stamp);
    return cformat("%02d:%02d:%02d  %02d.%02d.%04d", t.hour, t.minute, t.second, t.day, t.month, t.year);
}

std::string gpsPositionText(float latitude, float longitude) {
    return dms(latitude, 'N', 'S') + ", " + dms(longitude, 'E', 'W');
}

std::string angleText(float degrees) { return cformat(" %6.2f%s", degrees, kDegree); }

StatusTexts formatStatus(const StatusBlock& s, TemperatureUnit unit) {
    StatusTexts t;
    t.clock = radiometerTimeText(s.radiometerTime);
    // Three GPS states: no receiver, a receiver without a fix yet (lastGpsFix 0), or a fix whose
    // position and time are shown.
    if (s.gpsPresent == 0) {
        t.gpsStatus = "No GPS-Receiver!";
        t.position = " ";
    } else if (s.lastGpsFix == 0) {
        t.gpsStatus = "Positioning...";
        t.position = " ";
    } else {
        t.gpsStatus = "GPS-Rec. active!";
        t.position = gpsPositionText(s.latitude, s.longitude);
        t.positionUpdate = radiometerTimeText(s.lastGpsFix);
    }
    // The clock-update time is filled only when a GPS receiver exists and has set the clock at
    // least once.
    if (s.gpsPresent != 0 && s.lastGpsClockUpdate != 0) t.timeUpdate = radiometerTimeText(s.lastGpsClockUpdate);
    t.rain = s.rain ? "RAINING" : "NO RAIN";
    t.positionerResponding = s.positionerPresent != 0;
    t.positioner = t.positionerResponding ? "responding" : "no response";
    if (t.positionerResponding) {
        t.elevation = angleText(s.elevation);
        t.azimuth = angleText(s.azimuth);
    }
    t.receivers = std::min(s.receivers, kMaxReceivers);
    for (int i = 0; i < t.receivers; ++i) {
        t.receiverTemperature[i] = temperatureText(s.receiverK[i], unit);
        t.receiverStability[i] = cformat("%-.3f K", s.stabilityK[i]);
        t.stabilityColours[i] = stabilityColour(s.stabilityState[i]);
    }
    t.environment = temperatureText(s.environmentK, unit);
    t.pressure = cformat("%-.1f hPa", s.pressureHpa);
    t.diskSpace = cformat("%d MB", s.diskMb);
    return t;
}

bool diskAlarmDue(int32_t& displayCounter, int32_t freeMb) {
    // True on the first call and on every 3600th call after it, and only when less than 50 MB are
    // free. The counter advances on every call, so space that runs low at count 100 is first
    // reported at count 3600.
    const bool due = displayCounter % 3600 == 0 && freeMb < 50;
    ++displayCounter;
    return due;
}

} // namespace kalto
