#pragma once
// Identifying and opening stored data files for the viewers and the command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "common/timestamp.h"
#include "datafiles/file_layouts.h"
#include "fileio/files.h"

namespace kalto {

// What the brightness temperature viewer learns about a BRT or TRK file.
struct BtFileInfo {
    std::string fileName;
    bool valid = false;
    DataFileKind kind = DataFileKind::Unknown;
    uint32_t frequencyCount = 0;
    std::vector<float> frequencies;
    uint64_t headerLength = 0;
    uint64_t recordLength = 0;
    int32_t count = 0;
    float minimum = 0.0f;
    float maximum = 0.0f;
    int32_t firstTime = 0;
    int32_t lastTime = 0;
    CalendarTime first;
    CalendarTime last;
    std::vector<std::string> channelLabels;   // 2n: "22.24 GHz (H)", "22.24 GHz (V)", ...
    std::vector<std::string> frequencyLabels; // n: "22.24 GHz", ...
};

// The housekeeping viewer's file record: the common part plus the ranges found by one
// scan over every record (temperatures widened by 2 K, pressure by 1 hPa, the largest
// stability by 0.01 K).
struct HkdFileInfo : BtFileInfo {
    float temperatureBottom = 0.0f, temperatureTop = 0.0f;
    float pressureBottom = 0.0f, pressureTop = 0.0f;
    float stabilityBottom = 0.0f, stabilityTop = 0.0f;
};

// The scan of Open_HKD_File: the running extremes of one housekeeping quantity over
// every record, from 10000 and -10000; a value that is not a number changes neither.
struct HkdScanRange {
    float low = 10000.0f;
    float high = -10000.0f;
    void take(float v) {
        if (v < low) low = v;
        if (v > high) high = v;
    }
};

// What the scan looks at, per record: the temperatures (environment and receivers),
// the stabilities and the pressure.
struct HkdScanFields {
    FieldPlace temperatures[2];
    FieldPlace stabilities;
    FieldPlace pressure;
};
HkdScanFields hkdScanFields(uint32_t frequencyCount);

struct HkdScan {
    HkdScanRange temperature, pressure, stability;
    // One whole record of the file.
    void takeRecord(const uint8_t* record, const HkdScanFields& fields);
};
// The file information's ranges from a finished scan (temperatures widened by 2 K,
// pressure by 1 hPa, the largest stability by 0.01 K).
void setHkdRanges(HkdFileInfo& info, const HkdScan& scan);

// The file exists and its code is BRT or TRK (Test_For_BT_File), HKD (Test_For_HKD_File).
bool Test_For_BT_File(Files& files, const std::string& name);
bool Test_For_HKD_File(Files& files, const std::string& name);

// False for a missing, foreign or inconsistent file (info.valid cleared then).
bool Open_BT_File(Files& files, const std::string& name, BtFileInfo& info);
bool Open_HKD_File(Files& files, const std::string& name, HkdFileInfo& info);
// Open_HKD_File up to, not including, the scan: for a caller that passes over every
// record anyway and scans there (setHkdRanges then completes the information).
bool Open_HKD_Header(Files& files, const std::string& name, HkdFileInfo& info);

// The file's length in bytes, 0 when it does not exist.
int64_t File_Size(Files& files, const std::string& name);

// The code at offset 0, 0 when the file does not exist or is shorter than 4 bytes.
int32_t readFileCodeOf(Files& files, const std::string& routine, const std::string& name);

// Summary for `kalto-tool info`.
struct DataFileSummary {
    bool exists = false;
    DataFileKind kind = DataFileKind::Unknown;
    int32_t count = 0;
    uint32_t frequencyCount = 0;
    bool consistent = false;
    CalendarTime first, last; // when consistent
};
DataFileSummary summarizeDataFile(Files& files, const std::string& name);

// The sample time of every record of a consistent file, in file order (seconds since
// 2001); nullopt when the file is missing, foreign, inconsistent or cannot be read.
std::optional<std::vector<int32_t>> recordTimesOf(Files& files, const std::string& name);

} // namespace kalto
