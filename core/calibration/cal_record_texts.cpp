/*
 * Builds the texts of the calibration history and of the "Calibration Results" window from a
 * CalibrationRecord. calResultRows fills two rows, H then V, for each of the twelve lists.
 * calRecordLines joins each list's label with its two rows into one tab-separated line. Helpers
 * map the calibration type to fixed texts and turn timestamps into day|month|year times. They also
 * choose, by receiver frequency, between a leakage percentage and a loss factor with decibels.
 */
#include "calibration/cal_record_texts.h"

#include <cmath>

#include "common/cformat.h"
#include "common/timestamp.h"

namespace kalto {

namespace {

// Indexed by CalResultList, so the entries must stay in the enum's order.
constexpr std::array<CalResultListInfo, kCalResultListCount> kLists{{
    {"Rec1FrLB", "Frequencies:"},
    {"Rec1FrLB2", "Frequencies:"},
    {"TypeLB", "Type:"},
    {"CalTimeLB", "Calibration Time:"},
    {"Rec1PressLB", "Press.:"},
    {"HLTempLB", "HL Temp:"},
    {"CLTempLB", "CL Temp:"},
    {"Rec1GainLB", "Gain:"},
    {"Rec1NDLB", "ND Temp.:"},
    {"Rec1TsysLB", "System Noise:"},
    {"Rec1DickeLB", "Dicke Corr.:"},
    {"Rec1LeakLB", "Leak. / A.-Loss:"},
}};

// Type texts of the list entries (eight characters) and of the result rows; a type the
// radiometer should not send reads as no calibration.
struct TypeTexts {
    const char* entry;
    const char* row;
};
constexpr std::array<TypeTexts, 3> kTypes{{{"No Cal. ", " No Cal."}, {"Absolute", " Absolute"}, {"Skydip  ", " Skydip"}}};

// Types outside 0..2 fall back to entry 0.
const TypeTexts& typeTexts(int32_t type) { return kTypes[type >= 0 && type < 3 ? static_cast<size_t>(type) : 0]; }

std::string dateTimeText(int32_t time) {
    const CalendarTime t = decodeTimestamp(time);
    // The year is not zero-padded, unlike the day and month.
    return cformat("%02d|%02d|%d  %02d:%02d:%02d", t.day, t.month, t.year, t.hour, t.minute, t.second);
}

std::string leakageText(float value, float frequencyGhz) {
    // Outside the low band the value is a fraction shown as a percentage: 0.0123 gives " 1.23 %".
    if (!isLowBandReceiver(frequencyGhz)) return cformat(" %4.2f %%", value * 100.0f);
    // In the low band the factor is shown with its decibel value: 0.5 gives " 0.50 / -3.01 dB".
    return cformat(" %-.2f / %-.2f dB", value, 10.0 * std::log10(static_cast<double>(value)));
}

} // namespace

// The band is inclusive, so frequencies from about 1.3 to 1.5 GHz count as low band.
bool isLowBandReceiver(float frequencyGhz) { return std::fabs(frequencyGhz - kLowBandGhz) <= kLowBandReach; }

std::string calHistoryEntryText(int32_t type, int32_t time) {
    return cformat("Cal.Type: %s,  Time: ", typeTexts(type).entry) + dateTimeText(time);
}

const CalResultListInfo& calResultListInfo(CalResultList list) { return kLists[static_cast<size_t>(list)]; }

CalResultRows calResultRows(const CalibrationRecord& r, float frequencyGhz, bool circular) {
    CalResultRows rows;
    // Puts the same text in the H and V rows, for values not split by polarisation.
    auto both = [&rows](CalResultList list, const std::string& text) {
        rows[static_cast<size_t>(list)] = {text, text};
    };
    auto pair = [&rows](CalResultList list, const std::array<float, 2>& values, const char* format, float scale) {
        // Formats each polarisation after scaling; gain is multiplied by 1000, so 0.0025 shows as
        // " 2.500 mV/K".
        for (size_t p = 0; p < 2; ++p) rows[static_cast<size_t>(list)][p] = cformat(format, values[p] * scale);
    };
    const char* h = circular ? "%7.3f (lcp) GHz" : "%7.3f (h) GHz";
    const char* v = circular ? "%7.3f (rcp) GHz" : "%7.3f (v) GHz";
    // Both frequency lists carry the receiver frequency, labelled once for each polarisation.
    for (auto list : {CalResultList::Frequency, CalResultList::Frequency2})
        rows[static_cast<size_t>(list)] = {cformat(h, frequencyGhz), cformat(v, frequencyGhz)};
    both(CalResultList::Type, typeTexts(r.type).row);
    both(CalResultList::Time, dateTimeText(r.time));
    both(CalResultList::Pressure, cformat(" %6.1f hPa", r.pressure));
    both(CalResultList::HotLoad, cformat(" %5.1f K", r.hotLoad));
    both(CalResultList::ColdLoad, cformat(" %5.1f K", r.coldLoad));
    pair(CalResultList::Gain, r.gain, " %5.3f mV/K", 1000.0f);
    pair(CalResultList::NoiseDiode, r.noiseDiode, " %5.1f K", 1.0f);
    pair(CalResultList::SystemNoise, r.systemNoise, " %5.1f K", 1.0f);
    pair(CalResultList::Dicke, r.dickeCorrection, " %5.1f K", 1.0f);
    for (size_t p = 0; p < 2; ++p)
        rows[static_cast<size_t>(CalResultList::Leakage)][p] = leakageText(r.leakage[p], frequencyGhz);
    return rows;
}

std::vector<std::string> calRecordLines(const CalibrationRecord& record, float frequencyGhz, bool circular) {
    const CalResultRows rows = calResultRows(record, frequencyGhz, circular);
    std::vector<std::string> lines;
    for (size_t i = 0; i < rows.size(); ++i)
        lines.push_back(std::string(kLists[i].label) + "\t" + rows[i][0] + "\t" + rows[i][1]);
    return lines;
}

} // namespace kalto
