// Finished files are never lost: a failed move parks the file, the hourly TRK rollover
// of an unlimited measurement never reuses the finished file's name, and a temporary
// file nobody finished is kept before a new one is created.
#include <filesystem>
#include "datafiles/storage/storage_fixture.h"

namespace kalto {
namespace {

using test::StoredImage;
using test::stamp;
using Mends = test::StorageTest;

TEST_F(Mends, FailedMoveIsParkedAndMovedAtTheNextFinish) {
    std::vector<std::string> messages;
    storage.setErrorListener([&](const std::string& m) { messages.push_back(m); });
    std::filesystem::remove_all(root / "DATA");
    storage.New_File_Notice("A", -1);
    storage.Monitor_BRT(10, brt(250.0f));
    storage.Monitor_BRT(11, brt(251.0f));
    storage.New_File_Notice("B", -1);
    storage.Monitor_BRT(12, brt(252.0f)); // the move of A.BRT fails: no data directory
    EXPECT_EQ(tempNames(), (std::vector<std::string>{"PARKED_001_A.BRT", "TMP.BRT"}));
    EXPECT_EQ(StoredImage(temp("PARKED_001_A.BRT")).times, (std::vector<int32_t>{10, 11}));
    EXPECT_TRUE(stored.empty());
    // The operator learns that the file did not arrive, and where its samples are.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("A.BRT could not be moved into the data directory", 0), 0u) << messages[0];

    std::filesystem::create_directories(root / "DATA");
    storage.Close_Data_Files();
    EXPECT_EQ(dataNames(), (std::vector<std::string>{"A.BRT", "B.BRT"}));
    EXPECT_TRUE(tempNames().empty());
    EXPECT_EQ(StoredImage(data("A.BRT")).times, (std::vector<int32_t>{10, 11}));
    EXPECT_EQ(StoredImage(data("B.BRT")).times, std::vector<int32_t>{12});
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].path, data("A.BRT")); // in the order they were finished
}

TEST_F(Mends, ParkedFilesOfSeveralFinishesKeepTheirNames) {
    std::filesystem::remove_all(root / "DATA");
    for (const char* base : {"A", "B", "C"}) {
        storage.New_File_Notice(base, -1);
        storage.Monitor_HKD(10, hkd(290.0f));
    }
    storage.Close_Data_Files();
    EXPECT_EQ(tempNames(), (std::vector<std::string>{"PARKED_001_A.HKD", "PARKED_002_B.HKD", "PARKED_003_C.HKD"}));
    std::filesystem::create_directories(root / "DATA");
    storage.New_File_Notice("D", -1);
    storage.Monitor_HKD(20, hkd(290.0f));
    EXPECT_EQ(dataNames(), (std::vector<std::string>{"A.HKD", "B.HKD", "C.HKD"}));
}

TEST_F(Mends, UnlimitedTrkRolloverAddsANumber) {
    storage.New_File_Notice("MEAS", -1);
    const int32_t start = stamp(2024, 5, 6, 10, 30, 0);
    for (int hour = 0; hour < 3; ++hour)
        for (int block = 0; block < 2; ++block)
            storage.Monitor_TRK(start + hour * 3600 + block * 600, trk(260.0f), 45.0f, 180.0f);
    storage.Close_Data_Files();
    EXPECT_EQ(dataNames(), (std::vector<std::string>{"MEAS.TRK", "MEAS_01.TRK", "MEAS_02.TRK"}));
    for (const char* name : {"MEAS.TRK", "MEAS_01.TRK", "MEAS_02.TRK"})
        EXPECT_EQ(StoredImage(data(name)).times.size(), 2u) << name;

    // A new base name starts counting again.
    storage.New_File_Notice("NEXT", -1);
    storage.Monitor_TRK(start + 4 * 3600, trk(260.0f), 45.0f, 180.0f);
    storage.Monitor_TRK(start + 5 * 3600, trk(260.0f), 45.0f, 180.0f);
    storage.Close_Data_Files();
    EXPECT_TRUE(std::filesystem::exists(data("NEXT.TRK")));
    EXPECT_TRUE(std::filesystem::exists(data("NEXT_01.TRK")));
}

TEST_F(Mends, UnfinishedTemporaryFileIsKeptBeforeANewOne) {
    // Samples of an earlier run, never finished: the flag of this run is clear.
    test::FileImage left;
    left.kind = DataFileKind::BRT;
    left.frequencies = frequencies;
    left.records = {{stamp(2024, 5, 6, 6, 0, 0), brt(240.0f)}, {stamp(2024, 5, 6, 6, 0, 1), brt(241.0f)}};
    left.write(temp("TMP.BRT"));

    storage.New_File_Notice("MEAS", -1);
    storage.Monitor_BRT(1000, brt(250.0f));
    EXPECT_EQ(dataNames(), std::vector<std::string>{"RECOVERED_TMP_240506_060000.BRT"});
    EXPECT_EQ(StoredImage(data("RECOVERED_TMP_240506_060000.BRT")).times.size(), 2u);
    storage.Close_Data_Files();
    EXPECT_EQ(StoredImage(data("MEAS.BRT")).times, std::vector<int32_t>{1000});
}

TEST_F(Mends, BatchTransferFinishesPendingFilesAndDeletesOnlyEmptyOnes) {
    storage.New_File_Notice("MEAS", -1);
    storage.Monitor_BRT(1000, brt(250.0f));
    test::writeBytes(temp("SCRATCH.TXT"), {1, 2, 3});
    storage.Batch_Transferred();
    EXPECT_EQ(dataNames(), std::vector<std::string>{"MEAS.BRT"});
    EXPECT_TRUE(tempNames().empty());
    EXPECT_FALSE(storage.temporaryFileFlag(DataFileKind::BRT));
}

TEST_F(Mends, BatchTransferKeepsDataItCannotStore) {
    test::FileImage left;
    left.kind = DataFileKind::HKD;
    left.frequencies = frequencies;
    left.records = {{stamp(2024, 5, 6, 6, 0, 0), hkd(290.0f)}};
    left.write(temp("TMP.HKD"));
    tempFiles.Generate_BRT_file(frequencies); // a header without samples
    test::writeBytes(temp("SCRATCH.TXT"), {1, 2, 3});
    std::filesystem::remove_all(root / "DATA");

    storage.Batch_Transferred();
    EXPECT_EQ(tempNames(), std::vector<std::string>{"TMP.HKD"});
    std::filesystem::create_directories(root / "DATA");
    storage.Batch_Transferred();
    EXPECT_EQ(dataNames(), std::vector<std::string>{"RECOVERED_TMP_240506_060000.HKD"});
    EXPECT_TRUE(tempNames().empty());
}

} // namespace
} // namespace kalto

namespace kalto {
namespace {

TEST_F(Mends, FilesBegunWithinOneSecondKeepApart) {
    // An accelerated or bursty radiometer can begin two limited files in one host second.
    storage.New_File_Notice("FAST", 600);
    storage.Monitor_HKD(10, hkd(290.0f));
    storage.New_File_Notice("FAST", 600);
    storage.Monitor_HKD(11, hkd(291.0f));
    storage.New_File_Notice("FAST", 600);
    storage.Monitor_HKD(12, hkd(292.0f));
    storage.Close_Data_Files();
    EXPECT_EQ(dataNames(), (std::vector<std::string>{"FAST_240506_070809.HKD", "FAST_240506_070809_01.HKD",
                                                     "FAST_240506_070809_02.HKD"}));
    clock.set(CalendarTime{2024, 5, 6, 7, 8, 10});
    storage.New_File_Notice("FAST", 600);
    storage.Monitor_HKD(13, hkd(293.0f));
    storage.Close_Data_Files();
    EXPECT_TRUE(std::filesystem::exists(data("FAST_240506_070810.HKD")));
}

} // namespace
} // namespace kalto
