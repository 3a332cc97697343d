#pragma once
// Texts, panel formats and colours of the two stored-file viewers.
#include <cstdint>
#include <span>
#include <string>

namespace kalto {

inline constexpr const char* kBtWindowTitle = "Brightness Temperature Data";
inline constexpr const char* kHkWindowTitle = "Housekeeping Data";

inline constexpr const char* kBtNotValidMessage =
    "The selected file is not a valid|Brightness Temperature Data File!|File Identification";
inline constexpr const char* kBtInconsistentMessage =
    "The selected file is inconsistent!|File loading aborted.|File Inconsistency";
inline constexpr const char* kHkNotValidMessage =
    "The selected file is not a Housekeeping Data File!| |File Identification";
inline constexpr const char* kHkInconsistentMessage =
    "The selected file is inconsistent!|File loading aborted.|File Inconsistence";

inline constexpr const char* kBtLoadCaption = "Load Brightness Temperature File";
inline constexpr const char* kBtLoadFilter =
    "All Files                            (*.*)|*.*|Brightness Temp. File     (*.BRT)|*.BRT|"
    "TB Sun Tracking File       (*.TRK)|*.TRK";
inline constexpr const char* kHkLoadCaption = "Load Housekeeping Data Chart";
inline constexpr const char* kHkLoadFilter = "Housekeeping Data (*.HKD)|*.HKD";

// Cursor readouts.
inline constexpr const char* kBtTemperatureReadout = "%5.1f K";
inline constexpr const char* kBtAngleReadout = "%4.1f DEG";
inline constexpr const char* kHkTimeReadout = "%02d|%02d|%02d";

// The file panels above the charts.
struct FilePanels {
    std::string fileName;  // after the last path separator, at most 100 characters
    std::string samples;   // "%d"
    std::string duration;  // "%d sec", last minus first sample time
    std::string startDate; // "%02d:%02d:20%02d": day, month, two-digit year
    std::string startTime; // "%02d:%02d:%02d"
    std::string endDate;
    std::string endTime;
};
FilePanels filePanels(const std::string& path, int32_t samples, int32_t firstTime, int32_t lastTime);
std::string displayFileName(const std::string& path);

// A time stamp on the time axis: "%02d:%02d:%02d" and the date "%02d.%02d.%02d"
// (day, month, two-digit year).
std::string axisTimeLabel(int64_t stamp);
std::string axisDateLabel(int64_t stamp);

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};

// Brightness temperature channel i (position of the temperature in the record). Files
// with more than six frequencies reuse the twelve colours in the same order.
Rgb channelColour(uint32_t channel);
inline constexpr Rgb kElevationColour{128, 128, 0};
inline constexpr Rgb kAzimuthColour{0, 0, 0};

// Receiver k (1-based) in the housekeeping viewer; beyond six the colours repeat.
Rgb receiverColour(uint32_t receiver);
inline constexpr Rgb kEnvironmentColour{0, 0, 0};
inline constexpr Rgb kPressureColour{0, 0, 0};
inline constexpr Rgb kDryColour{0, 0, 255};      // rain flag below 0.5
inline constexpr Rgb kRainColour{128, 128, 128}; // otherwise

// The windows carry labels for six frequencies (twelve channels) and six receivers.
inline constexpr uint32_t kLabelledFrequencies = 6;

} // namespace kalto
