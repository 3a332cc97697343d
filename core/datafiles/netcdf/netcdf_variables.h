#pragma once
// How each record field of the five data file kinds becomes a netCDF variable: its
// name, CF attributes, shape and the values that mean "missing". Declared as one table
// so the writer and its tests read the same facts.
#include <optional>
#include <span>
#include "datafiles/file_layouts.h"

namespace kalto {

// The dimensions a variable spans after `time`.
enum class NcShape : uint8_t {
    PerRecord,            // (time)
    PerFrequency,         // (time, frequency)
    PerChannel,           // (time, frequency, polarisation)
    PerSubSampleChannel,  // (time, sub_sample, frequency, polarisation)
};

struct NcVariableLayout {
    RecordFieldId field;
    const char* name;
    const char* standardName; // nullptr: none in the CF table
    const char* longName;
    const char* units;
    NcShape shape;
    float scale;              // stored value = file value * scale
    float invalidAtOrAbove;   // the radiometer's invalid marker; values at or above it are missing
    bool flag;                // stored as a byte flag (0 / 1)
};

// The variable of a field, or nullopt for the fields that are not variables (Time).
std::optional<NcVariableLayout> ncVariableFor(RecordFieldId field);

// Seconds between 1970-01-01 and 2001-01-01, the epoch of the files' time stamps.
constexpr double kUnixSecondsAt2001 = 978307200.0;
inline double unixSecondsOf(int32_t stamp) { return kUnixSecondsAt2001 + double(stamp); }

// The missing value of float variables and of the byte flag.
constexpr float kNcFloatFill = 9.9692099683868690e+36f;
constexpr signed char kNcFlagFill = -127;

// The value a field's file value is stored as (fill when missing).
float ncStoredValue(const NcVariableLayout& layout, float fileValue);
signed char ncStoredFlag(float fileValue);

} // namespace kalto
