// Samples that arrive without a notice naming their file, and a disk that refuses them
// for a while: none of them may be lost, and nothing empty may be reported as stored.
#include <signal.h>
#include <sys/resource.h>
#include "datafiles/storage/storage_fixture.h"

namespace kalto {
namespace {

using test::StoredImage;
using Storage = test::StorageTest;

// Every write of this process beyond `bytes` fails (EFBIG) while the object lives: a
// full disk for the storage, even for root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
};

// 2024-05-06 07:08:09 UTC as a time stamp, and the name that time gives.
constexpr int32_t kSampleTime = 736'672'089;

TEST_F(Storage, SamplesWithoutANoticeBeginAFileNamedAfterTheirFirstSample) {
    ASSERT_EQ(resumedBaseName(kSampleTime), "RESUMED_240506_070809");
    storage.Monitor_BRT(kSampleTime, brt(250.0f));
    storage.Monitor_HKD(kSampleTime, hkd(290.0f));
    storage.Monitor_TRK(kSampleTime, trk(260.0f), 45.0f, 180.0f);
    storage.Monitor_BRT(kSampleTime + 1, brt(251.0f));
    storage.Close_Data_Files();
    EXPECT_EQ(dataNames(), (std::vector<std::string>{"RESUMED_240506_070809.BRT", "RESUMED_240506_070809.HKD",
                                                     "RESUMED_240506_070809.TRK"}));
    EXPECT_EQ(StoredImage(data("RESUMED_240506_070809.BRT")).times,
              (std::vector<int32_t>{kSampleTime, kSampleTime + 1}));
}

TEST_F(Storage, ALostNoticeAfterAFinishedFileStillStoresTheSamples) {
    storage.New_File_Notice("MEAS", -1);
    storage.Monitor_BRT(kSampleTime - 10, brt(250.0f));
    storage.Close_Data_Files();
    // The reply announcing the next file never arrived; its samples do.
    storage.Monitor_BRT(kSampleTime, brt(252.0f));
    storage.Close_Data_Files();
    EXPECT_EQ(dataNames(), (std::vector<std::string>{"MEAS.BRT", "RESUMED_240506_070809.BRT"}));
}

TEST_F(Storage, FileCreatedOnceTheDiskTakesDataAgainWithEverySampleInOrder) {
    std::vector<std::string> messages;
    storage.setErrorListener([&](const std::string& m) { messages.push_back(m); });
    storage.New_File_Notice("MEAS", -1);
    {
        FileSizeLimit full(0);
        for (int i = 0; i < 3; ++i) storage.Monitor_BRT(1000 + i, brt(250.0f + i));
        EXPECT_EQ(storage.waitingSamples(DataFileKind::BRT), 3u);
    }
    storage.Monitor_BRT(1003, brt(253.0f));
    EXPECT_EQ(storage.waitingSamples(DataFileKind::BRT), 0u);
    storage.Close_Data_Files();

    const StoredImage f(data("MEAS.BRT"));
    EXPECT_TRUE(f.exactlyCounted());
    EXPECT_EQ(f.times, (std::vector<int32_t>{1000, 1001, 1002, 1003}));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("could not be written to TMP.BRT"), std::string::npos);
    EXPECT_NE(messages[1].find("4 kept in memory were written"), std::string::npos);
}

TEST_F(Storage, SamplesRefusedAfterTheHeaderWaitAndFollowInOrder) {
    storage.New_File_Notice("MEAS", -1);
    storage.Monitor_BRT(1000, brt(250.0f));
    {
        // Room for nothing more than what is on the disk now.
        FileSizeLimit full(static_cast<rlim_t>(std::filesystem::file_size(temp("TMP.BRT"))));
        storage.Monitor_BRT(1001, brt(251.0f));
        storage.Monitor_BRT(1002, brt(252.0f));
    }
    storage.Monitor_BRT(1003, brt(253.0f));
    storage.Close_Data_Files();
    const StoredImage f(data("MEAS.BRT"));
    EXPECT_TRUE(f.exactlyCounted());
    EXPECT_EQ(f.times, (std::vector<int32_t>{1000, 1001, 1002, 1003}));
}

TEST_F(Storage, AFileWhoseHeaderNeverReachedTheDiskIsNotReportedAsStored) {
    std::vector<std::string> messages;
    storage.setErrorListener([&](const std::string& m) { messages.push_back(m); });
    storage.New_File_Notice("MEAS", -1);
    {
        FileSizeLimit full(0);
        storage.Monitor_BRT(1000, brt(250.0f));
        storage.Close_Data_Files();
    }
    EXPECT_TRUE(stored.empty());
    EXPECT_TRUE(dataNames().empty());
    EXPECT_TRUE(tempNames().empty());
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find("1 BRT samples could not be written"), std::string::npos);
}

} // namespace
} // namespace kalto
