/*
 * Checks the text helpers for the measurement information panel: the trigger time, the duration,
 * and the full set of texts built from one new-file notice. The cases include the placeholders
 * shown when a value is absent or out of range.
 */
#include <gtest/gtest.h>
#include "common/timestamp.h"
#include "measdef/control/measurement_info_texts.h"

namespace kalto {
namespace {

// Builds a timestamp from calendar fields through encodeTimestamp, so that the cases read as
// dates.
int32_t at(int y, int mo, int d, int h, int mi, int s) { return encodeTimestamp({y, mo, d, h, mi, s}); }

struct TriggerCase {
    bool pending;
    int32_t trigger;
    int32_t now;
    const char* expected;
};

class TriggerTest : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(TriggerTest, ShownOnlyWhilePendingAndAhead) {
    const TriggerCase& c = GetParam();
    EXPECT_EQ(triggerText(c.pending, c.trigger, c.now), c.expected);
}

// The trigger time is shown only while pending and strictly ahead of now. A trigger equal to now
// or already past shows dashes, just as a false pending flag does.
INSTANTIATE_TEST_SUITE_P(Cases, TriggerTest,
                         ::testing::Values(TriggerCase{true, at(2024, 5, 6, 7, 8, 9), at(2024, 5, 6, 7, 0, 0),
                                                       "07:08:09, 06.05.2024"},
                                           TriggerCase{false, at(2024, 5, 6, 7, 8, 9), at(2024, 5, 6, 7, 0, 0), "------"},
                                           TriggerCase{true, at(2024, 5, 6, 7, 8, 9), at(2024, 5, 6, 7, 8, 9), "------"},
                                           TriggerCase{true, at(2024, 5, 6, 7, 8, 9), at(2024, 5, 6, 8, 0, 0), "------"}));

struct DurationCase {
    int32_t seconds;
    const char* expected;
};
class DurationTest : public ::testing::TestWithParam<DurationCase> {};
TEST_P(DurationTest, Text) { EXPECT_EQ(durationText(GetParam().seconds), GetParam().expected); }
// -1 reads UNLIMITED and 1 reads UNKNOWN. 2 and above print as plain seconds, so 86400 is not
// turned into days.
INSTANTIATE_TEST_SUITE_P(Cases, DurationTest,
                         ::testing::Values(DurationCase{-1, "UNLIMITED"}, DurationCase{1, "UNKNOWN"},
                                           DurationCase{2, "2 sec"}, DurationCase{86400, "86400 sec"}));

// repetition counts from zero, so 0 of 3 prints as 1 / 3, and currentMdf indexes mdfNames, so 1
// picks B.MDF. A stopTime of -1 prints UNKNOWN, and a fileBackup of 3 prints ACTIVATED.
TEST(MeasurementInfoTexts, FromANewFileNotice) {
    MeasurementInformation info;
    info.startTime = at(2024, 5, 6, 7, 8, 9);
    info.stopTime = -1;
    info.duration = -1;
    info.fileBackup = 3;
    info.repetition = 0;
    info.repetitions = 3;
    info.mdfNames = {"A.MDF", "B.MDF"};
    info.currentMdf = 1;
    info.baseName = "MEAS";
    const MeasurementInfoTexts t = measurementInfoTexts(info);
    EXPECT_EQ(t.duration, "UNLIMITED");
    EXPECT_EQ(t.start, "07:08:09, 06.05.2024");
    EXPECT_EQ(t.stop, "UNKNOWN");
    EXPECT_EQ(t.backup, "ACTIVATED");
    EXPECT_EQ(t.repetition, "1 / 3");
    EXPECT_EQ(t.currentMdf, "B.MDF");
    EXPECT_EQ(t.fileName, "MEAS");
    EXPECT_EQ(t.mdfList, info.mdfNames);

    info.stopTime = at(2024, 5, 6, 8, 0, 0);
    info.fileBackup = 0;
    info.currentMdf = 2; // beyond the names the radiometer sent
    const MeasurementInfoTexts u = measurementInfoTexts(info);
    EXPECT_EQ(u.stop, "08:00:00, 06.05.2024");
    EXPECT_EQ(u.backup, "NOT ACTIVATED");
    // An index past the name list yields an empty name rather than an error.
    EXPECT_EQ(u.currentMdf, "");
}

} // namespace
} // namespace kalto
