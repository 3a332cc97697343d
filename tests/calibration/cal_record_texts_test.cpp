/*
 * Checks the texts built from a calibration record: one history-list entry per record, two channel
 * columns per result row, and one tab-separated line per result list. A local helper turns
 * calendar fields into an encoded stamp, and one sample record holds values picked so that
 * rounding, unit scaling and leakage conversion each show in the expected text. The low-band flag
 * is decided by frequency and switches leakage between a factor with decibels and a percentage,
 * while the circular flag switches channel names from (h)/(v) to (lcp)/(rcp).
 */
#include <gtest/gtest.h>

#include "calibration/cal_record_texts.h"
#include "common/timestamp.h"

namespace kalto {
namespace {

// Builds the stamp through encodeTimestamp, so expected times follow the same calendar rules the
// code under test decodes with.
int32_t stamp(int year, int month, int day, int hour, int minute, int second) {
    CalendarTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return encodeTimestamp(t);
}

// The values sit near rounding edges: 987.64 prints as 987.6, float 293.15 lies just below and
// prints 293.1, and the exact 77.25 prints 77.2. The gain 0.001234 shows as 1.234 mV/K, a factor
// of 1000.
CalibrationRecord sampleRecord() {
    CalibrationRecord r;
    r.type = 1;
    r.time = stamp(2024, 6, 5, 7, 8, 9);
    r.pressure = 987.64f;
    r.hotLoad = 293.15f;
    r.coldLoad = 77.25f;
    r.gain = {0.001234f, 0.00124f};
    r.noiseDiode = {150.04f, 149.96f};
    r.systemNoise = {420.5f, 399.94f};
    r.dickeCorrection = {-1.26f, 0.5f};
    r.leakage = {0.5f, 0.0125f};
    return r;
}

// Any type other than 1 or 2, including 0 and 77, gives the padded "No Cal. " text, so every entry
// keeps the same width.
TEST(CalRecordTexts, ListEntriesCarryEightCharacterTypes) {
    const int32_t t = stamp(2024, 6, 5, 7, 8, 9);
    EXPECT_EQ(calHistoryEntryText(1, t), "Cal.Type: Absolute,  Time: 05|06|2024  07:08:09");
    EXPECT_EQ(calHistoryEntryText(2, t), "Cal.Type: Skydip  ,  Time: 05|06|2024  07:08:09");
    EXPECT_EQ(calHistoryEntryText(0, t), "Cal.Type: No Cal. ,  Time: 05|06|2024  07:08:09");
    EXPECT_EQ(calHistoryEntryText(77, t), "Cal.Type: No Cal. ,  Time: 05|06|2024  07:08:09");
}

TEST(CalRecordTexts, RowsOfAnEntryOfTheLowBandShowFactorAndDecibels) {
    const CalResultRows rows = calResultRows(sampleRecord(), 1.4f, false);
    auto row = [&rows](CalResultList l) { return rows[static_cast<size_t>(l)]; };
    EXPECT_EQ(row(CalResultList::Frequency)[0], "  1.400 (h) GHz");
    EXPECT_EQ(row(CalResultList::Frequency2)[1], "  1.400 (v) GHz");
    EXPECT_EQ(row(CalResultList::Type)[1], " Absolute");
    EXPECT_EQ(row(CalResultList::Time)[0], "05|06|2024  07:08:09");
    EXPECT_EQ(row(CalResultList::Pressure)[0], "  987.6 hPa");
    EXPECT_EQ(row(CalResultList::HotLoad)[1], " 293.1 K");
    EXPECT_EQ(row(CalResultList::ColdLoad)[0], "  77.2 K");
    EXPECT_EQ(row(CalResultList::Gain)[0], " 1.234 mV/K");
    EXPECT_EQ(row(CalResultList::Gain)[1], " 1.240 mV/K");
    EXPECT_EQ(row(CalResultList::NoiseDiode)[0], " 150.0 K");
    EXPECT_EQ(row(CalResultList::SystemNoise)[1], " 399.9 K");
    EXPECT_EQ(row(CalResultList::Dicke)[0], "  -1.3 K");
    EXPECT_EQ(row(CalResultList::Leakage)[0], " 0.50 / -3.01 dB");
    EXPECT_EQ(row(CalResultList::Leakage)[1], " 0.01 / -19.03 dB");
}

// Above the low band, leakage is the factor times 100: 0.5 gives 50.00 % and 0.0125 gives 1.25 %.
// The low-band limit lies between 1.45 and 1.55 GHz.
TEST(CalRecordTexts, OtherBandsShowLeakageInPercentAndCircularNames) {
    const CalResultRows rows = calResultRows(sampleRecord(), 31.4f, true);
    EXPECT_EQ(rows[static_cast<size_t>(CalResultList::Leakage)][0], " 50.00 %");
    EXPECT_EQ(rows[static_cast<size_t>(CalResultList::Leakage)][1], " 1.25 %");
    EXPECT_EQ(rows[static_cast<size_t>(CalResultList::Frequency)][0], " 31.400 (lcp) GHz");
    EXPECT_EQ(rows[static_cast<size_t>(CalResultList::Frequency)][1], " 31.400 (rcp) GHz");
    EXPECT_TRUE(isLowBandReceiver(1.45f));
    EXPECT_FALSE(isLowBandReceiver(1.55f));
}

// At 23.8 GHz the leakage line is in percent. Lines follow the CalResultList order, so index 11 is
// Leakage and index 7 is Gain.
TEST(CalRecordTexts, ARecordListsOneLinePerListInWindowOrder) {
    const auto lines = calRecordLines(sampleRecord(), 23.8f, false);
    ASSERT_EQ(lines.size(), static_cast<size_t>(kCalResultListCount));
    EXPECT_EQ(lines[0], "Frequencies:\t 23.800 (h) GHz\t 23.800 (v) GHz");
    EXPECT_EQ(lines[7], "Gain:\t 1.234 mV/K\t 1.240 mV/K");
    EXPECT_EQ(lines[11], "Leak. / A.-Loss:\t 50.00 %\t 1.25 %");
    EXPECT_EQ(calResultListInfo(CalResultList::Leakage).control, std::string("Rec1LeakLB"));
}

} // namespace
} // namespace kalto
