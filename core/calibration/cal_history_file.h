#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "link/measurement_records.h"

namespace kalto {

class ByteReader;
class Files;

// The most entries a history list holds (downloaded or read from a file) and the most
// records the table of current calibrations holds; larger counts are refused whole.
inline constexpr int kMaxHistoryEntries = 10000;
inline constexpr int kMaxCurrentCalibrations = 10;

// A calibration history file (".HIS"): the magic, then 60-byte calibration records,
// oldest first. The entry count follows from the length; bytes after the last whole
// record are ignored.
inline constexpr int32_t kCalHistoryMagic = 0x025BFDEA;
inline constexpr size_t kCalHistoryHeaderSize = 4;
inline constexpr const char* kNotCalHistoryMessage =
    "This file is not an absolute calibration history file!| |File Identity";
inline constexpr const char* kCalHistoryTooLongMessage =
    "The history file holds more than 10000 calibrations!| |File Identity";
// The file's name shown by the window is cut to this many characters.
inline constexpr size_t kCalHistoryNameLength = 100;

// Decodes one calibration record (the reader must hold 60 bytes).
std::optional<CalibrationRecord> readCalibrationRecord(ByteReader& reader);
void writeCalibrationRecord(std::vector<uint8_t>& out, const CalibrationRecord& record);

struct CalHistoryList {
    enum class State { Missing, NotHistory, TooLong, Loaded };
    State state = State::Missing;
    std::vector<ReceiverHistoryReply::Entry> entries; // type and time of every record
};

// The list of a history file's bytes.
CalHistoryList parseCalHistoryList(std::span<const uint8_t> bytes);

// The name after the last path separator ('\' or '/'), cut to 100 characters.
std::string calHistoryFileName(std::string_view path);
// The receiver frequency a history file's name carries: the leading whole GHz, plus the
// thousandths after the first '_' ("23_800.HIS" is 23.800 GHz, "23.HIS" 23.000 GHz).
float calHistoryFrequency(std::string_view path);
// "<name> (File)".
std::string calHistoryFileLabel(std::string_view path);

// Reads the list of a history file through the file layer.
CalHistoryList loadCalHistoryList(Files& files, const std::string& path);
// Reads record `index` of a history file; none when the file lacks it.
std::optional<CalibrationRecord> loadCalHistoryRecord(Files& files, const std::string& path, int index);

} // namespace kalto
