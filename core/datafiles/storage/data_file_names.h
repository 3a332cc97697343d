#pragma once
// Names of the data files the live storage writes: the final names in the data
// directory, the names of files kept aside in the temporary directory, and the names
// under which data found in the temporary directory is rescued.
#include <cstdint>
#include <string>
#include "common/timestamp.h"
#include "datafiles/file_layouts.h"

namespace kalto {

// "_%02d%02d%02d_%02d%02d%02d": two-digit year (year - 2000), month, day, hour, minute, second.
std::string timeStampSuffix(const CalendarTime& utc);

// The duration of an unlimited measurement; its files carry no time-stamp suffix.
constexpr int32_t kUnlimitedDuration = -1;

// base + suffix (unless the duration is unlimited) + "." + extension.
std::string finalDataFileName(const std::string& base, DataFileKind kind, int32_t duration, const CalendarTime& utc);

// "TMP.BRT", "TMP.TRK", "TMP.HKD".
std::string temporaryDataFileName(DataFileKind kind);

// A finished file whose move into the data directory failed waits in the temporary
// directory as "PARKED_<nnn>_<final name>", so the next file of its kind cannot
// truncate it and a later run still knows where it belongs.
constexpr const char* kParkedPrefix = "PARKED_";
std::string parkedFileName(int sequence, const std::string& finalName);
// The final name of a parked file, empty for any other name.
std::string finalNameOfParked(const std::string& parkedName);
// The sequence number of a parked file, 0 for any other name.
int parkedSequence(const std::string& parkedName);

// "RECOVERED_TMP_<yymmdd_hhmmss>.<EXT>": samples of a temporary file that no run
// finished, named after the time of their first record.
std::string recoveredFileName(DataFileKind kind, int32_t firstRecordTime);

// "RESUMED_<yymmdd_hhmmss>": the base name of files begun for samples that arrived
// without a new-file notice naming them (the host joined a running measurement, or the
// reply with the notice was lost), after the time of their first sample.
std::string resumedBaseName(int32_t firstSampleTime);

// `name` itself when `taken(name)` is false, otherwise the first of "<stem>_01.<ext>",
// "<stem>_02.<ext>", ... that is free (the extension is the text after the last ".").
template <class Taken> std::string unusedName(const std::string& name, Taken taken);

std::string numberedName(const std::string& name, int number);

template <class Taken> std::string unusedName(const std::string& name, Taken taken) {
    if (!taken(name)) return name;
    for (int i = 1;; ++i) {
        std::string candidate = numberedName(name, i);
        if (!taken(candidate)) return candidate;
    }
}

} // namespace kalto
