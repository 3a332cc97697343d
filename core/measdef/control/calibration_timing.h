#pragma once
// The calibration timing window (TCalibTiming, "Calibration Timing"): when the
// radiometer last ran a sky-tip calibration and when it runs the next one.
#include <cstdint>
#include <string>

namespace kalto {

constexpr const char* kCalibTimingTitle = "Calibration Timing";
constexpr const char* kCalibTimingType = "Sky Tipping Calibration";

// "%02d:%02d:%02d, %02d.%02d.%04d", or "--:--:--, --.--.----" for 0 (none).
std::string calibrationTimeText(int32_t stamp);

struct CalibrationTimingView {
    std::string last;
    std::string next;
    bool executeEnabled = true; // "&Execute Calibration Now"
};
// From the GET_SKD_TIMING reply: the two time stamps and the busy byte.
CalibrationTimingView calibrationTimingView(int32_t lastCalibration, int32_t nextCalibration, uint8_t busy);

} // namespace kalto
