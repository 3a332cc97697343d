#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "calibration/cal_log_layout.h"
#include "calibration/skytip_record.h"

namespace kalto {

class Files;

constexpr const char* kCalLogInvalidMessage = "The file CAL.LOG is not a valid|calibration data file!|File Format";
// The writer archives the log at 256000 bytes, so a real log holds a few thousand
// records at most; larger files are not taken into memory, and at most this many
// records are loaded.
constexpr int64_t kCalLogMaxLoadSize = 16LL * 1024 * 1024;
constexpr size_t kCalLogMaxRecords = 20000;

struct CalLog {
    enum class State { Missing, Invalid, Loaded };
    State state = State::Missing;
    CalLogHeader header;
    std::vector<SkyTipRecord> records;
    // Operator message ("first line|second line|title") when the log is refused or its
    // end could not be read; empty otherwise.
    std::string message;
};

// Walks the log's bytes record by record. A wrong magic or an unreadable header refuses
// the log; a record that runs past the end or holds an impossible airmass count ends
// the walk with the records read before it and a message.
CalLog parseCalLog(std::span<const uint8_t> bytes);

// Reads LOG directory + "CAL.LOG" through the file layer (routine
// "Inspect --> TInspCals::Load_Calibration_File").
CalLog loadCalLog(Files& files, const std::string& logDirectory);

} // namespace kalto
