/*
 * Drives the storage the way a live measurement does. New_File_Notice names the next file, and
 * Monitor_* calls append samples to temporary TMP.* files and feed the chart rings.
 * Close_Data_Files, or a kind's first sample after a notice, finishes that kind's file by moving
 * it into the data directory under its final name. The fixture clock supplies the host time that
 * names limited files, and stored lists each finished file in finishing order.
 */
#include "datafiles/storage/storage_fixture.h"

namespace kalto {
namespace {

using test::StoredImage;
using test::stamp;
using Storage = test::StorageTest;

// With a duration of -1 the file takes the bare base name. Until the close, only TMP.BRT exists.
TEST_F(Storage, UnlimitedMeasurementStoresUnderTheBaseName) {
    storage.New_File_Notice("MEAS", -1);
    for (int i = 0; i < 3; ++i) storage.Monitor_BRT(1000 + i, brt(250.0f + i));
    EXPECT_EQ(tempNames(), std::vector<std::string>{"TMP.BRT"});
    storage.Close_Data_Files();

    EXPECT_EQ(dataNames(), std::vector<std::string>{"MEAS.BRT"});
    EXPECT_TRUE(tempNames().empty());
    const StoredImage f(data("MEAS.BRT"));
    EXPECT_TRUE(f.exactlyCounted());
    EXPECT_EQ(f.times, (std::vector<int32_t>{1000, 1001, 1002}));
    EXPECT_EQ(f.header.frequencies, frequencies);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].path, data("MEAS.BRT"));
    EXPECT_EQ(stored[0].kind, DataFileKind::BRT);
}

// Each kind is named by the host clock at its own first sample, not by the sample stamp. BRT began
// at 07:08:09, while HKD's first sample came after the clock moved to 07:30:00.
TEST_F(Storage, LimitedMeasurementGetsTheHostTimeOfItsFirstSample) {
    storage.New_File_Notice("MEAS", 3600);
    storage.Monitor_BRT(1000, brt(250.0f)); // host clock 2024-05-06 07:08:09 UTC
    clock.set(CalendarTime{2024, 5, 6, 7, 30, 0});
    storage.Monitor_BRT(1001, brt(251.0f));
    storage.Monitor_HKD(1001, hkd(290.0f));
    storage.Close_Data_Files();
    EXPECT_EQ(dataNames(), (std::vector<std::string>{"MEAS_240506_070809.BRT", "MEAS_240506_073000.HKD"}));
}

TEST_F(Storage, NewFileNoticeFinishesEveryKindAtItsNextSample) {
    storage.New_File_Notice("A", -1);
    storage.Monitor_BRT(10, brt(250.0f));
    storage.Monitor_HKD(10, hkd(290.0f));
    storage.New_File_Notice("B", -1);
    EXPECT_TRUE(dataNames().empty()); // nothing happens before the next sample
    storage.Monitor_BRT(11, brt(251.0f));
    EXPECT_EQ(dataNames(), std::vector<std::string>{"A.BRT"});
    storage.Monitor_HKD(12, hkd(291.0f));
    EXPECT_EQ(dataNames(), (std::vector<std::string>{"A.BRT", "A.HKD"}));
    storage.Close_Data_Files();
    EXPECT_EQ(dataNames(), (std::vector<std::string>{"A.BRT", "A.HKD", "B.BRT", "B.HKD"}));
    EXPECT_EQ(StoredImage(data("B.HKD")).times, std::vector<int32_t>{12});
}

TEST_F(Storage, AsciiCopyLeavesNothingBehind) {
    // settings(true) makes an .ASC text copy beside each binary file, TRK included, and records
    // its path in stored.
    storage.setSettings(settings(true));
    storage.New_File_Notice("MEAS", -1);
    storage.Monitor_BRT(1000, brt(250.0f));
    storage.Monitor_TRK(1000, trk(260.0f), 45.0f, 180.0f);
    storage.Close_Data_Files();
    EXPECT_EQ(dataNames(), (std::vector<std::string>{"MEAS.BRT", "MEAS.BRT.ASC", "MEAS.TRK", "MEAS.TRK.ASC"}));
    EXPECT_TRUE(tempNames().empty());
    EXPECT_NE(test::readText(data("MEAS.BRT.ASC")).find("250"), std::string::npos);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].asciiPath, data("MEAS.BRT.ASC"));
}

// The file keeps the raw values while the ring substitutes. Traced: -5 on the first sample is
// drawn as 0. 25000 shows the previous sample's 250. Elevation 400 at index 4 (twice the two
// frequencies) is drawn as 90. The valid 261 passes through unchanged.
TEST_F(Storage, FilesGetValuesTheChartHides) {
    storage.New_File_Notice("MEAS", -1);
    auto first = brt(250.0f);
    first[1] = -5.0f; // invalid on the first sample: drawn as 0
    storage.Monitor_BRT(1000, first);
    auto second = brt(260.0f);
    second[0] = 25000.0f;
    second[2 * frequencies.size()] = 400.0f; // elevation beyond 361
    storage.Monitor_BRT(1001, second);
    storage.Close_Data_Files();

    const StoredImage f(data("MEAS.BRT"));
    ASSERT_EQ(f.values.size(), 2u);
    EXPECT_EQ(f.values[0][1], -5.0f);
    EXPECT_EQ(f.values[1][0], 25000.0f);
    EXPECT_EQ(f.values[1][4], 400.0f);
    const SampleRing& ring = charts.brt().ring();
    EXPECT_EQ(ring.valueAt(1, 0), 0.0f);
    EXPECT_EQ(ring.valueAt(0, 1), 250.0f);
    EXPECT_EQ(ring.valueAt(4, 1), 90.0f);
    EXPECT_EQ(ring.valueAt(1, 1), 261.0f);
}

TEST_F(Storage, TrkRollsOverAtTheFirstBlockOfTheNextHour) {
    // Even a limited file of 7200 s rolls over at the first TRK block of the next full hour. The
    // 10:59:59 sample stays, while 11:00:02 finishes a two-sample file and begins one named after
    // 11:00:02. The boundary then moves to 12:00.
    storage.New_File_Notice("MEAS", 7200);
    clock.set(CalendarTime{2024, 5, 6, 10, 59, 30});
    storage.Monitor_TRK(stamp(2024, 5, 6, 10, 59, 30), trk(260.0f), 45.0f, 180.0f);
    EXPECT_EQ(storage.trkHourBoundary(), stamp(2024, 5, 6, 11, 0, 0));
    clock.set(CalendarTime{2024, 5, 6, 10, 59, 59});
    storage.Monitor_TRK(stamp(2024, 5, 6, 10, 59, 59), trk(261.0f), 45.0f, 180.0f);
    EXPECT_TRUE(dataNames().empty());
    clock.set(CalendarTime{2024, 5, 6, 11, 0, 2});
    storage.Monitor_TRK(stamp(2024, 5, 6, 11, 0, 2), trk(262.0f), 45.0f, 180.0f);
    EXPECT_EQ(dataNames(), std::vector<std::string>{"MEAS_240506_105930.TRK"});
    EXPECT_EQ(StoredImage(data("MEAS_240506_105930.TRK")).times.size(), 2u);
    EXPECT_EQ(storage.trkHourBoundary(), stamp(2024, 5, 6, 12, 0, 0));
    storage.Close_Data_Files();
    EXPECT_EQ(dataNames(), (std::vector<std::string>{"MEAS_240506_105930.TRK", "MEAS_240506_110002.TRK"}));
}

TEST_F(Storage, CloseWithoutDataMovesNothing) {
    // A close with no samples stores nothing, whether or not a notice came first.
    storage.Close_Data_Files();
    storage.New_File_Notice("MEAS", -1);
    storage.Close_Data_Files();
    EXPECT_TRUE(dataNames().empty());
    EXPECT_TRUE(stored.empty());
}

TEST_F(Storage, SecondCloseAfterTheFinishDoesNothing) {
    storage.New_File_Notice("MEAS", -1);
    storage.Monitor_HKD(5, hkd(290.0f));
    storage.Close_Data_Files();
    // The second close finds nothing open, so stored keeps one entry.
    storage.Close_Data_Files();
    EXPECT_EQ(dataNames(), std::vector<std::string>{"MEAS.HKD"});
    EXPECT_EQ(stored.size(), 1u);
}

TEST_F(Storage, SamplesBecomeRingEntries) {
    storage.New_File_Notice("MEAS", -1);
    storage.Monitor_HKD(100, hkd(290.0f));
    storage.Monitor_HKD(101, hkd(291.0f));
    // One TRK call adds 100 ring entries, whereas each HKD call adds one.
    storage.Monitor_TRK(100, trk(5860 * 0.05f), 45.0f, 180.0f);
    EXPECT_EQ(charts.hkd().ring().size(), 2);
    EXPECT_EQ(charts.trk().ring().size(), 100);
    // The new file's first HKD sample clears the HKD ring, leaving only its own entry.
    storage.New_File_Notice("NEXT", -1);
    storage.Monitor_HKD(102, hkd(292.0f));
    EXPECT_EQ(charts.hkd().ring().size(), 1);
}

} // namespace
} // namespace kalto
