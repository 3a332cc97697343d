#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "calibration/cal_log_layout.h"
#include "calibration/skytip_record.h"
#include "common/timestamp.h"

namespace kalto {

class Files;

// The channel configuration a log belongs to: the receivers and their frequencies.
struct CalLogChannels {
    int32_t receivers = 0;
    std::array<float, kSkyTipMaxReceivers> frequencies{};
};

// Frequencies closer than this belong to the same configuration.
constexpr float kCalLogFrequencyTolerance = 0.001f;
bool calLogConfigurationDiffers(const CalLogHeader& header, const CalLogChannels& current);

// Name of an archived log: "CAL.LOG" followed by "%04d-%02d-%02d to %04d-%02d-%02d.LOG"
// of its first and last record; copy > 1 adds "_<copy>" before ".LOG" for a name that
// is taken already.
std::string calLogArchiveName(int32_t firstTime, int32_t lastTime, int copy = 1);

enum class CalLogAppendResult {
    Created,        // a new log with this record
    Appended,       // added to the log and its header updated
    Archived,       // the old log was archived and a new one created with this record
    AppendedUnarchived, // archiving failed; added to the old log, whose layout fits
    NotStored,      // archiving failed and the record does not fit the old log's layout
    Failed,         // the file layer refused (logged there)
};

// Appends a sky-tip result to LOG directory + "CAL.LOG". The log is archived first when
// it is larger than 256000 bytes or belongs to another channel configuration. Every
// file operation is reported under "Files --> Files::Update_SKD_LOG_File".
// The record must hold 2 * current.receivers channels.
CalLogAppendResult appendSkyTipResult(Files& files, const std::string& logDirectory, const SkyTipRecord& record,
                                      const CalLogChannels& current);

} // namespace kalto
