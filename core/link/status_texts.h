#pragma once
#include <array>
#include <cstdint>
#include <string>
#include "link/link_records.h"

namespace kalto {

// The housekeeping display unit (host configuration field 5).
enum class TemperatureUnit : int32_t { Kelvin = 0, Celsius = 1, Fahrenheit = 2 };
TemperatureUnit temperatureUnitFromSetting(int32_t setting);

// Stability indicator colour of a receiver by its stability state.
enum class StabilityColour { Yellow, Red, Green };
StabilityColour stabilityColour(uint8_t state);

// "%6.1f K", "%6.1f°C" of K - 273.16, "%6.1f°F" of (K - 273.16) x 1.8 + 32 (UTF-8).
std::string temperatureText(float kelvin, TemperatureUnit unit);
// "%02d:%02d:%02d  %02d.%02d.%04d" of a time stamp.
std::string radiometerTimeText(int32_t stamp);
// Degrees, minutes and seconds of latitude (N/S), then longitude (E/W), UTF-8.
std::string gpsPositionText(float latitude, float longitude);
// " %6.2f°" of an angle, UTF-8.
std::string angleText(float degrees);

// What the status display writes, each text as the main window shows it (UTF-8).
// Texts that the display leaves unchanged in a case stay empty (position and clock
// update fields without a fix or clock update, angles without a positioner).
struct StatusTexts {
    std::string clock;
    std::string gpsStatus;
    std::string position;
    std::string positionUpdate;
    std::string timeUpdate;
    std::string rain;
    std::string positioner;
    bool positionerResponding = false;
    std::string elevation;
    std::string azimuth;
    int receivers = 0;
    std::array<std::string, kMaxReceivers> receiverTemperature;
    std::array<std::string, kMaxReceivers> receiverStability;
    std::array<StabilityColour, kMaxReceivers> stabilityColours{};
    std::string environment;
    std::string pressure;
    std::string diskSpace; // "%d MB"
};

StatusTexts formatStatus(const StatusBlock& status, TemperatureUnit unit);

// The disk-space alarm: due at the first display and then every 3600 displays while less
// than 50 MB are free. The counter advances on every display.
inline constexpr const char* kDiskAlarmMessage =
    "Remaining radiometer disk space below 50 MB!!|Please purge archived measurement files from radiometer PC!|ALERT";
bool diskAlarmDue(int32_t& displayCounter, int32_t freeMb);

} // namespace kalto
