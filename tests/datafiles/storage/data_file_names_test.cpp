/*
 * Checks the pure naming rules for data files, with no disk access. Final names come from a base,
 * a kind, a duration and a UTC time. Parked names wrap a final name with a sequence number, and
 * recovered names carry the first record's time. Numbered variants insert a counter before the
 * last extension. unusedName asks a predicate, here backed by a set, whether a name is taken.
 */
#include <gtest/gtest.h>
#include <set>
#include "datafiles/storage/data_file_names.h"

namespace kalto {
namespace {

// A duration of -1 selects the bare base name. Any positive duration, even 1, appends the utc time
// as _YYMMDD_HHMMSS.
struct NameCase {
    const char* base;
    DataFileKind kind;
    int32_t duration;
    CalendarTime utc;
    const char* expected;
};

class FinalNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(FinalNameTest, FollowsTheDuration) {
    const NameCase& c = GetParam();
    EXPECT_EQ(finalDataFileName(c.base, c.kind, c.duration, c.utc), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FinalNameTest,
    ::testing::Values(NameCase{"MEAS", DataFileKind::BRT, -1, {2024, 5, 6, 7, 8, 9}, "MEAS.BRT"},
                      NameCase{"MEAS", DataFileKind::BRT, 3600, {2024, 5, 6, 7, 8, 9}, "MEAS_240506_070809.BRT"},
                      NameCase{"MEAS", DataFileKind::HKD, 1, {2031, 12, 31, 23, 59, 58}, "MEAS_311231_235958.HKD"},
                      NameCase{"MEAS", DataFileKind::TRK, -1, {2024, 5, 6, 11, 0, 1}, "MEAS.TRK"}));

TEST(ParkedNames, CarryTheirFinalName) {
    EXPECT_EQ(parkedFileName(7, "MEAS_240506_070809.BRT"), "PARKED_007_MEAS_240506_070809.BRT");
    EXPECT_EQ(finalNameOfParked("PARKED_007_MEAS_240506_070809.BRT"), "MEAS_240506_070809.BRT");
    EXPECT_EQ(parkedSequence("PARKED_007_MEAS_240506_070809.BRT"), 7);
    EXPECT_EQ(parkedSequence("PARKED_1234_A.HKD"), 1234);
    // None of these has the form PARKED_<digits>_<name>, so each yields an empty name and sequence
    // 0. An eight-digit sequence is rejected, while the four-digit 1234 above is accepted.
    for (const char* other :
         {"TMP.BRT", "PARKED_.BRT", "PARKED_x1_A.BRT", "PARKED_12", "PARKED_12_", "PARKED_99999999_A.BRT", "ASCII_BRT.TMP"}) {
        EXPECT_EQ(finalNameOfParked(other), "") << other;
        EXPECT_EQ(parkedSequence(other), 0) << other;
    }
}

TEST(RecoveredNames, TellTheFirstRecordTime) {
    EXPECT_EQ(recoveredFileName(DataFileKind::BRT, encodeTimestamp({2024, 5, 6, 7, 8, 9})),
              "RECOVERED_TMP_240506_070809.BRT");
    // A time stamp of 0 formats as 010101_000000.
    EXPECT_EQ(recoveredFileName(DataFileKind::HKD, 0), "RECOVERED_TMP_010101_000000.HKD");
}

TEST(NumberedName, BeforeTheLastExtension) {
    EXPECT_EQ(numberedName("MEAS.TRK", 1), "MEAS_01.TRK");
    EXPECT_EQ(numberedName("MEAS_240506_070809.BRT", 12), "MEAS_240506_070809_12.BRT");
}

TEST(UnusedName, NumbersBeforeTheExtension) {
    std::set<std::string> taken{"A.B.BRT", "A.B_01.BRT"};
    auto isTaken = [&](const std::string& n) { return taken.count(n) > 0; };
    EXPECT_EQ(unusedName("FREE.BRT", isTaken), "FREE.BRT");
    // Because A.B.BRT and A.B_01.BRT are taken, the counter advances to 02. It goes before the
    // last dot only, so A.B stays whole.
    EXPECT_EQ(unusedName("A.B.BRT", isTaken), "A.B_02.BRT");
}

} // namespace
} // namespace kalto
