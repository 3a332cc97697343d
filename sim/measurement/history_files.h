#pragma once
#include <string>
#include <vector>
#include "measurement/calibration_store.h"

namespace kalto::sim {

class RemoteFiles;

// Where the radiometer keeps the calibration history of each receiver as a file.
inline constexpr const char* kHistoryDirectory = "C:\\KALTO_R\\CAL\\";
inline constexpr int32_t kHistoryFileMagic = 0x025BFDEA;

// "23_800.HIS": the whole GHz, "_" and the thousandths of a receiver's frequency.
std::string historyFileName(float frequencyGhz);

// The file of one receiver's history: the magic, then its records oldest first.
std::vector<uint8_t> historyFileBytes(const std::vector<CalibrationRecord>& history);

// Writes the history files of every receiver onto drive C:, after any change of a history.
void writeHistoryFiles(RemoteFiles& files, const CalibrationStore& store, const std::vector<float>& frequencies);

} // namespace kalto::sim
