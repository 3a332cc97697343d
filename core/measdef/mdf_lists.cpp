/*
 * Holds the texts of the fixed choice lists as static arrays and wraps each in a ChoiceList. It
 * also converts between list positions and the seconds values the batch transfer and the file use.
 * Every conversion parses the leading number of an entry's text with leadingInt, so the texts
 * themselves fix the values.
 */
#include "measdef/mdf_lists.h"

#include "common/leading_number.h"

namespace kalto {

namespace {
// The arrays have static storage, so the spans handed out by the getters below stay valid for the
// whole run.
constexpr const char* kIntegrationTimes[] = {"1 sec", "2 sec", "5 sec", "10 sec", "15 sec", "20 sec", "30 sec", "60 sec"};
constexpr const char* kNewFileIntervals[] = {"1 Hour", "2 Hours", "3 Hours", "4 Hours", "5 Hours", "6 Hours", "12 Hours"};
constexpr const char* kFilenameConventions[] = {"HH_DD_MM", "HH-DD-MM", "HH:DD:MM", "HH_MM_DD", "HH-MM-DD",
                                                "HH:MM:DD", "MM_DD_HH", "MM-DD-HH", "MM:DD:HH", "YYMMDDHH",
                                                "YYHHDDMM", "YYHHMMDD", "HHDDMMYY", "HHMMDDYY"};
constexpr const char* kSkyTipPeriods[] = {"10 Minutes", "20 Minutes", "30 Minutes", "1 Hour",
                                          "2 Hours",    "6 Hours",    "12 Hours",   "24 Hours"};
constexpr const char* kRasterPeriods[] = {"1 min",   "2 min",   "4 min",   "5 min",   "6 min",   "10 min",
                                          "12 min",  "15 min",  "20 min",  "30 min",  "60 min",  "90 min",
                                          "120 min", "180 min", "240 min", "360 min", "480 min", "720 min"};
constexpr const char* kFrameTriggerPeriods[] = {"1 min",  "2 min",  "4 min",  "5 min",  "6 min",
                                                "10 min", "12 min", "15 min", "20 min", "30 min"};
constexpr const char* kCalibrationIntervals[] = {"NEVER",  "2 min",   "5 min",   "10 min",  "20 min", "30 min",
                                                 "60 min", "120 min", "180 min", "240 min", "360 min"};
constexpr const char* kScanObjects[] = {"Sun",     "Moon",   "Mercury", "Venus",   "Mars",
                                        "Jupiter", "Saturn", "Uranus",  "Neptune", "Fixed Star"};
constexpr const char* kAstroSamplingRates[] = {"0.01 sec", "0.10 sec", "1.00 sec"};
} // namespace

ChoiceList integrationTimes() { return {kIntegrationTimes}; }
ChoiceList newFileIntervals() { return {kNewFileIntervals}; }
ChoiceList filenameConventions() { return {kFilenameConventions}; }
ChoiceList skyTipPeriods() { return {kSkyTipPeriods}; }
ChoiceList rasterPeriods() { return {kRasterPeriods}; }
ChoiceList frameTriggerPeriods() { return {kFrameTriggerPeriods}; }
ChoiceList calibrationIntervals() { return {kCalibrationIntervals}; }
ChoiceList scanObjects() { return {kScanObjects}; }
ChoiceList astroSamplingRates() { return {kAstroSamplingRates}; }

int32_t entrySeconds(const ChoiceList& list, int index) {
    // A position outside the list gives 0. Example: rasterPeriods position 6, "12 min", gives 12 ×
    // 60 = 720.
    if (!list.contains(index)) return 0;
    return leadingInt(list.text(index)) * 60;
}

std::optional<int> entryWithSeconds(const ChoiceList& list, int32_t seconds, int searched) {
    // Only the first min(searched, size) entries are compared. A searched of 0 or less finds
    // nothing, and among equal values the lower position wins. Example: 600 in frameTriggerPeriods
    // with searched 10 returns 5, "10 min".
    const int last = searched < list.size() ? searched : list.size();
    for (int i = 0; i < last; ++i)
        if (entrySeconds(list, i) == seconds) return i;
    return std::nullopt;
}

int32_t integrationSeconds(int index) {
    const ChoiceList list = integrationTimes();
    // Integration texts already hold seconds, so no factor applies: position 4, "15 sec", gives
    // 15.
    return list.contains(index) ? leadingInt(list.text(index)) : 0;
}

int32_t newFileSeconds(int index) {
    const ChoiceList list = newFileIntervals();
    // Example: position 2, "3 Hours", gives 3 × 3600 = 10800.
    return list.contains(index) ? leadingInt(list.text(index)) * 3600 : 0;
}

} // namespace kalto
