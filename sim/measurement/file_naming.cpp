/*
 * Maps a convention index to its pattern, out-of-range indices falling back to entry 9, and
 * expands the pattern with the decoded file start.
 */
#include "measurement/file_naming.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include "common/timestamp.h"

namespace kalto::sim {

namespace {
constexpr const char* kConventions[kFilenameConventions] = {
    "HH_DD_MM", "HH-DD-MM", "HH:DD:MM", "HH_MM_DD", "HH-MM-DD", "HH:MM:DD", "MM_DD_HH",
    "MM-DD-HH", "MM:DD:HH", "YYMMDDHH", "YYHHDDMM", "YYHHMMDD", "HHDDMMYY", "HHMMDDYY"};
}

const char* filenameConvention(int index) {
    return index >= 0 && index < kFilenameConventions ? kConventions[index] : kConventions[9];
}

std::string conventionName(int index, int32_t fileStart) {
    const CalendarTime c = decodeTimestamp(fileStart);
    const char* pattern = filenameConvention(index);
    std::string name;
    // A two-letter token becomes its two-digit field, and ++i skips its second letter. Other
    // characters are copied. "HH-DD-MM" at 7 o'clock on day 6 of month 5 gives "07-06-05".
    for (size_t i = 0; pattern[i]; ++i) {
        const char* token = pattern + i;
        int value = -1;
        if (std::strncmp(token, "HH", 2) == 0) value = c.hour;
        else if (std::strncmp(token, "DD", 2) == 0) value = c.day;
        else if (std::strncmp(token, "MM", 2) == 0) value = c.month;
        else if (std::strncmp(token, "YY", 2) == 0) value = c.year % 100;
        if (value < 0) {
            name.push_back(*token);
            continue;
        }
        char two[12];
        std::snprintf(two, sizeof two, "%02d", value);
        name += two;
        ++i;
    }
    return name;
}

double nextFileBoundary(double t, int32_t every) {
    // The result is strictly after t. t = 7200 with every = 3600 gives 10800, not 7200.
    return (std::floor(t / every) + 1) * every;
}

} // namespace kalto::sim
