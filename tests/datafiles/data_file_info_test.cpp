/*
 * Checks how data files are recognised, opened and summarised. Each test writes small files into a
 * fresh scratch directory, mostly built by the test helpers, then reads them back through a
 * `Files` object rooted there. The open calls fill a `BtFileInfo` or `HkdFileInfo`, and the tests
 * compare the dates, counts, labels and value ranges they report. Files that are empty, truncated,
 * padded, forged or missing must be refused.
 */
#include <gtest/gtest.h>
#include "datafiles/data_file_info.h"
#include "test_support.h"

namespace kalto {
namespace {

using test::FileImage;

// Members are initialised in declaration order, so `files` can take `dir.path()` only because
// `dir` is declared first.
class DataFileInfoTest : public ::testing::Test {
protected:
    test::ScratchDir dir;
    Files files{dir.path()};
};

// The kind is judged from the file's content, not its extension: TRK content under ".XYZ" passes
// the BT test, and HKD content under ".BRT" fails it.
TEST_F(DataFileInfoTest, CodeTests) {
    FileImage trk;
    trk.kind = DataFileKind::TRK;
    trk.write(dir / "a.XYZ");
    FileImage hkd;
    hkd.kind = DataFileKind::HKD;
    hkd.write(dir / "b.BRT");
    EXPECT_TRUE(Test_For_BT_File(files, dir / "a.XYZ"));
    EXPECT_FALSE(Test_For_BT_File(files, dir / "b.BRT"));
    EXPECT_TRUE(Test_For_HKD_File(files, dir / "b.BRT"));
    EXPECT_FALSE(Test_For_HKD_File(files, dir / "a.XYZ"));
    EXPECT_FALSE(Test_For_BT_File(files, dir / "missing.BRT"));
}

TEST_F(DataFileInfoTest, OpenBtReadsTimesAndLabels) {
    auto f = test::hourlyBrt(0, 3, {9.5f, 22.235f, 150.0f});
    // Time zero is expected to read as 2001-01-01. Pushing the last record 365 days later lands on
    // 2002-01-01, because 2001 is not a leap year.
    f.records.back().first = 86400 * 365;
    f.write(dir / "x.BRT");
    BtFileInfo info;
    ASSERT_TRUE(Open_BT_File(files, dir / "x.BRT", info));
    EXPECT_TRUE(info.valid);
    EXPECT_EQ(info.count, 3);
    EXPECT_EQ(info.first.year, 2001);
    EXPECT_EQ(info.first.month, 1);
    EXPECT_EQ(info.first.day, 1);
    EXPECT_EQ(info.last.year, 2002);
    EXPECT_EQ(info.last.month, 1);
    EXPECT_EQ(info.last.day, 1);
    // Three frequencies give six channel labels, one H and one V per frequency, interleaved. Index
    // 3 is therefore the V label of the second frequency, 22.235 shown as "22.24".
    ASSERT_EQ(info.channelLabels.size(), 6u);
    EXPECT_EQ(info.channelLabels[0], "9.500 GHz (H)");
    EXPECT_EQ(info.channelLabels[3], "22.24 GHz (V)");
    EXPECT_EQ(info.frequencyLabels[2], "150.0 GHz");
}

TEST_F(DataFileInfoTest, DayOfYear60Of2004IsLeapDay) {
    // Before 29 February 2004 there are 31 + 28 = 59 days, so adding 59 days to 1 January gives
    // day 60, the leap day.
    auto f = test::hourlyBrt(test::stamp(2004, 1, 1) + 59 * 86400, 1, {22.0f});
    f.write(dir / "x.BRT");
    BtFileInfo info;
    ASSERT_TRUE(Open_BT_File(files, dir / "x.BRT", info));
    EXPECT_EQ(info.first.month, 2);
    EXPECT_EQ(info.first.day, 29);
}

TEST_F(DataFileInfoTest, OneExtraByteIsRefused) {
    auto bytes = test::hourlyBrt(100, 2, {22.0f}).bytes();
    // A single byte past the last whole record is enough to refuse the file, and `valid` stays
    // false.
    bytes.push_back(0);
    test::writeBytes(dir / "x.BRT", bytes);
    BtFileInfo info;
    EXPECT_FALSE(Open_BT_File(files, dir / "x.BRT", info));
    EXPECT_FALSE(info.valid);
}

TEST_F(DataFileInfoTest, EmptyAndForgedHeadersAreRefused) {
    test::hourlyBrt(100, 0, {22.0f}).write(dir / "empty.BRT");
    auto forged = test::hourlyBrt(100, 1, {22.0f});
    // The forged header claims far more records than the file holds. The empty file has a
    // well-formed header but no records, and both are refused like the missing file.
    forged.countOverride = 0x7fffffff;
    forged.write(dir / "forged.BRT");
    BtFileInfo info;
    EXPECT_FALSE(Open_BT_File(files, dir / "empty.BRT", info));
    EXPECT_FALSE(Open_BT_File(files, dir / "forged.BRT", info));
    EXPECT_FALSE(Open_BT_File(files, dir / "missing.BRT", info));
}

// The listing that crash trials compare: every record's time, and nothing from a file
// that `kalto-tool info` would not call consistent (an empty file among them).
TEST_F(DataFileInfoTest, RecordTimesListEveryRecordOfConsistentFilesOnly) {
    test::hourlyBrt(500, 4, {22.0f, 31.4f}).write(dir / "x.BRT");
    // `hourlyBrt` records are one second apart, so four records from 500 list as 500 to 503.
    EXPECT_EQ(recordTimesOf(files, dir / "x.BRT"), (std::vector<int32_t>{500, 501, 502, 503}));
    test::hourlyBrt(500, 0, {22.0f}).write(dir / "empty.BRT");
    EXPECT_EQ(recordTimesOf(files, dir / "empty.BRT"), std::nullopt);
    auto bytes = test::hourlyBrt(100, 2, {22.0f}).bytes();
    // Dropping one byte leaves the last record short, which makes the file inconsistent, so no
    // times are listed at all.
    bytes.pop_back();
    test::writeBytes(dir / "short.BRT", bytes);
    EXPECT_EQ(recordTimesOf(files, dir / "short.BRT"), std::nullopt);
    EXPECT_EQ(recordTimesOf(files, dir / "missing.BRT"), std::nullopt);
}

TEST_F(DataFileInfoTest, OpenHkdScansRanges) {
    FileImage f;
    f.kind = DataFileKind::HKD;
    f.frequencies = {22.0f, 31.0f};
    // In each record, the first three values span 280..310, the fourth and fifth 0.00..0.05, and
    // the sixth is 1013. The expected bounds lie outside those extremes: 278..312, 0.0..0.06 and
    // 1012..1014.
    f.records.push_back({10, {290.0f, 300.0f, 310.0f, 0.02f, 0.05f, 1013.0f, 0.0f, 0.0f}});
    f.records.push_back({11, {280.0f, 305.0f, 303.0f, 0.00f, 0.03f, 1013.0f, 1.0f, 0.0f}});
    f.write(dir / "h.HKD");
    HkdFileInfo info;
    ASSERT_TRUE(Open_HKD_File(files, dir / "h.HKD", info));
    EXPECT_FLOAT_EQ(info.temperatureBottom, 278.0f);
    EXPECT_FLOAT_EQ(info.temperatureTop, 312.0f);
    EXPECT_FLOAT_EQ(info.pressureBottom, 1012.0f);
    EXPECT_FLOAT_EQ(info.pressureTop, 1014.0f);
    EXPECT_FLOAT_EQ(info.stabilityBottom, 0.0f);
    EXPECT_FLOAT_EQ(info.stabilityTop, 0.06f);
    BtFileInfo bt;
    // A valid HKD file is still refused by the BT opener.
    EXPECT_FALSE(Open_BT_File(files, dir / "h.HKD", bt));
}

TEST_F(DataFileInfoTest, FileSize) {
    test::writeBytes(dir / "x", std::vector<uint8_t>(1234));
    EXPECT_EQ(File_Size(files, dir / "x"), 1234);
    // A missing file reports size zero rather than failing.
    EXPECT_EQ(File_Size(files, dir / "none"), 0);
}

} // namespace
} // namespace kalto
