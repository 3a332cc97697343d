#pragma once
// Texts of the main window's "Measurement" group, made from the values a measurement
// data reply carries (times are time stamps: seconds since 2001-01-01).
#include <cstdint>
#include <string>
#include <vector>
#include "link/measurement_records.h"

namespace kalto {

// "%02d:%02d:%02d, %02d.%02d.%04d": hour, minute, second, day, month, year.
std::string measurementTimeText(int32_t stamp);

// The trigger time while a trigger is pending and lies after the radiometer's time,
// otherwise "------".
std::string triggerText(bool triggerPending, int32_t triggerTime, int32_t radiometerTime);
// -1 "UNLIMITED", 1 "UNKNOWN", above 1 "%d sec".
std::string durationText(int32_t seconds);
std::string startTimeText(int32_t stamp);
// -1 "UNKNOWN".
std::string stopTimeText(int32_t stamp);
std::string fileBackupText(int32_t backup); // "ACTIVATED" / "NOT ACTIVATED"
// repetition counts from 0; shown from 1: "%d / %d".
std::string repetitionText(int32_t repetition, int32_t repetitions);

struct MeasurementInfoTexts {
    std::string duration;
    std::string start;
    std::string stop;
    std::string backup;
    std::string repetition;
    std::string fileName;   // the current data file name
    std::string currentMdf; // "" when the index lies outside the names
    std::vector<std::string> mdfList;
};
// From the information of the last new-file notice.
MeasurementInfoTexts measurementInfoTexts(const MeasurementInformation& info);

} // namespace kalto
