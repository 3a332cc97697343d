#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "link/measurement_records.h"

namespace kalto {

// A receiver this close to 1.4 GHz reports an antenna loss factor where the others
// report a leakage fraction.
inline constexpr float kLowBandGhz = 1.4f;
inline constexpr float kLowBandReach = 0.1f;
bool isLowBandReceiver(float frequencyGhz);

// "Cal.Type: Absolute,  Time: 05|06|2024  07:08:09"; the type text is eight characters.
std::string calHistoryEntryText(int32_t type, int32_t time);

// The twelve result lists of the "Calibration Results" window, in their order.
enum class CalResultList {
    Frequency, Frequency2, Type, Time, Pressure, HotLoad, ColdLoad, Gain, NoiseDiode, SystemNoise, Dicke, Leakage,
};
inline constexpr int kCalResultListCount = 12;

struct CalResultListInfo {
    const char* control;
    const char* label;
};
const CalResultListInfo& calResultListInfo(CalResultList list);

// The two rows (H, then V) one record adds to each list.
using CalResultRows = std::array<std::array<std::string, 2>, kCalResultListCount>;
CalResultRows calResultRows(const CalibrationRecord& record, float frequencyGhz, bool circular);

// One line per list, "label<TAB>H row<TAB>V row", for a text listing of a record.
std::vector<std::string> calRecordLines(const CalibrationRecord& record, float frequencyGhz, bool circular);

} // namespace kalto
