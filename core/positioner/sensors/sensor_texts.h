#pragma once
// The texts of the sensor calibration page: reference fields, coefficient and live
// value panels, status panels and the operator messages.
#include <string>
#include <string_view>

namespace kalto {

constexpr const char* kTemperatureReferencePrompt = "   in °C";
constexpr const char* kPressureReferencePrompt = "  in mbar";
constexpr const char* kUncalibratedText = "UNCAL.";
constexpr const char* kCalibratedText = "CALIB.";
constexpr const char* kRadiometerFileText = "Radiometer File";

constexpr const char* kTemperatureConflictMessage = "T1 and T2 are identical.|This is not allowed!|Calibration Conflict";
constexpr const char* kPressureConflictMessage = "P1 and P2 are identical.|This is not allowed!|Calibration Conflict";
constexpr const char* kSensorsLoadedMessage = "Sensor data loaded from radiometer PC!| |Data Loaded";
constexpr const char* kNotSclMessage = "Specified File is not a Sensor Calibration File!| |File Identity";
constexpr const char* kNoSclLoadedMessage = "No calibration file loaded!";
constexpr const char* kSclStoredMessage = "Calibration file successfully stored to disk!| |Save File";

// A reference field after leaving it: temperatures "%5.1f°C" of the typed number,
// pressures "%d hPa" of the typed integer, negative pressures as 0.
std::string normalisedReference(std::string_view typed, bool temperature);
// The reference a Measure press notes: the field's leading number (°C or hPa).
float referenceValue(std::string_view field);

inline const char* statusText(bool calibrated) { return calibrated ? kCalibratedText : kUncalibratedText; }
std::string offsetText(double volts);      // " %-.3f V"
std::string gainText(double gain);         // " %-.1f"
std::string fileGainText(double gain);     // " %-.2f", as an SCL file's gains are shown
std::string voltageText(double volts);     // " %-.3f V"
// The converted live value: " %-.1f°C" of kelvin - 273.15, or " %-.1f hPa".
std::string resultText(double value, bool temperature);
// The last path component, at most 100 characters, as the file panels show it.
std::string shownFileName(std::string_view path);

} // namespace kalto
