// Start-up recovery of samples a crashed run left in the temporary directory.
#include <filesystem>
#include "datafiles/storage/storage_fixture.h"
#include "datafiles/storage/storage_lock.h"

namespace kalto {
namespace {

using test::FileImage;
using test::StoredImage;
using test::stamp;
using Rescue = test::StorageTest;

// Record i has temperatures 250 + i up to 250 + i + 2n - 1, followed by the angles 90 and 180, and
// its time is start + i. The extremes cover the temperatures only. With three records and two
// frequencies, maximum = 250 + 2 + 3 = 255.
FileImage brtImage(const std::vector<float>& freqs, int records, int32_t start) {
    FileImage f;
    f.kind = DataFileKind::BRT;
    f.frequencies = freqs;
    for (int i = 0; i < records; ++i) f.records.push_back({start + i, test::brtValues(freqs.size(), 250.0f + i)});
    f.minimum = 250.0f;
    f.maximum = 250.0f + float(records - 1) + float(2 * freqs.size() - 1);
    return f;
}

// The file's length matches its count exactly, so the bytes reach DATA unchanged. The name is
// RECOVERED_TMP_ followed by the date and time of the first record, and TEMP is left empty.
TEST_F(Rescue, ExactFileIsMovedUnderARecoveredName) {
    const FileImage image = brtImage(frequencies, 3, stamp(2024, 5, 6, 7, 8, 9));
    image.write(temp("TMP.BRT"));
    const auto rescued = storage.Recover_Temp_Files();
    ASSERT_EQ(rescued.size(), 1u);
    EXPECT_EQ(rescued[0].to, data("RECOVERED_TMP_240506_070809.BRT"));
    EXPECT_EQ(test::readBytes(data("RECOVERED_TMP_240506_070809.BRT")), image.bytes());
    EXPECT_TRUE(tempNames().empty());
    ASSERT_EQ(stored.size(), 1u);
}

// The header counts three records, but four are on the disk plus ten stray bytes. Only the three
// counted records survive the recovery.
TEST_F(Rescue, UncountedTailIsLeftOut) {
    // Crash after a record was written but before the header counted it, with half of
    // the next record on the disk as well.
    FileImage image = brtImage(frequencies, 4, stamp(2024, 5, 6, 7, 8, 9));
    image.countOverride = 3;
    auto bytes = image.bytes();
    bytes.insert(bytes.end(), 10, 0xAB);
    test::writeBytes(temp("TMP.BRT"), bytes);

    storage.Recover_Temp_Files();
    const StoredImage f(data("RECOVERED_TMP_240506_070809.BRT"));
    EXPECT_TRUE(f.exactlyCounted());
    EXPECT_EQ(f.header.count, 3);
    EXPECT_EQ(f.times.size(), 3u);
    // The running extremes describe exactly the records kept.
    EXPECT_EQ(f.header.minimum, 250.0f);
    // The third kept record has base 252, and its highest temperature is 252 + 3. The uncounted
    // fourth record reached 256, but it does not set the maximum.
    EXPECT_EQ(f.header.maximum, 252.0f + 3.0f);
    EXPECT_TRUE(tempNames().empty());
}

// The header claims nine records but only two follow it. Recovery counts the records actually
// present, and the name comes from the first record's time.
TEST_F(Rescue, CountBeyondTheRecordsKeepsThoseOnTheDisk) {
    FileImage image;
    image.kind = DataFileKind::HKD;
    image.frequencies = frequencies;
    image.records = {{stamp(2024, 1, 2, 3, 4, 5), hkd(290.0f)}, {stamp(2024, 1, 2, 3, 4, 6), hkd(291.0f)}};
    image.countOverride = 9;
    image.write(temp("TMP.HKD"));
    storage.Recover_Temp_Files();
    const StoredImage f(data("RECOVERED_TMP_240102_030405.HKD"));
    EXPECT_TRUE(f.exactlyCounted());
    EXPECT_EQ(f.header.count, 2);
}

// A header-only TRK file, a BRT file whose count is zero, ASCII_BRT.TMP and NOTES.TXT are all left
// out. None of them reaches DATA, and all four stay in TEMP.
TEST_F(Rescue, FilesWithoutSamplesStayForTheCleanUp) {
    tempFiles.Generate_TRK_File(frequencies); // header only
    FileImage zeroCount = brtImage(frequencies, 1, 1000);
    zeroCount.countOverride = 0; // a record written, never counted
    zeroCount.write(temp("TMP.BRT"));
    test::writeBytes(temp("ASCII_BRT.TMP"), brtImage(frequencies, 2, 1000).bytes());
    test::writeBytes(temp("NOTES.TXT"), {'h', 'i'});
    EXPECT_TRUE(storage.Recover_Temp_Files().empty());
    EXPECT_TRUE(dataNames().empty());
    EXPECT_EQ(tempNames().size(), 4u);
}

// The parked file's final name MEAS.BRT is taken, and so is the recovered name of TMP.BRT. Each
// gets an _01 suffix, and the existing files keep their own records.
TEST_F(Rescue, ParkedFileGoesToItsFinalNameWithoutReplacing) {
    brtImage(frequencies, 2, 1000).write(temp("PARKED_001_MEAS.BRT"));
    brtImage(frequencies, 5, 2000).write(data("MEAS.BRT"));
    brtImage(frequencies, 1, 3000).write(temp("TMP.BRT"));
    brtImage(frequencies, 1, 3000).write(data("RECOVERED_TMP_010101_005000.BRT"));
    storage.Recover_Temp_Files();
    EXPECT_EQ(dataNames(), (std::vector<std::string>{"MEAS.BRT", "MEAS_01.BRT", "RECOVERED_TMP_010101_005000.BRT",
                                                     "RECOVERED_TMP_010101_005000_01.BRT"}));
    EXPECT_EQ(StoredImage(data("MEAS.BRT")).times.size(), 5u);
    EXPECT_EQ(StoredImage(data("MEAS_01.BRT")).times.size(), 2u);
}

// A TRK record's values start with elevation and azimuth and then continue with the sub-samples.
// Each file is named from the time of its own first record, so the three names differ in the
// seconds.
TEST_F(Rescue, EveryKindIsRecovered) {
    brtImage(frequencies, 2, stamp(2024, 5, 6, 7, 8, 9)).write(temp("TMP.BRT"));
    FileImage trkImage;
    trkImage.kind = DataFileKind::TRK;
    trkImage.frequencies = frequencies;
    std::vector<float> block{45.0f, 180.0f};
    const auto values = trk(293.0f);
    block.insert(block.end(), values.begin(), values.end());
    // The expected listing is in sorted order because dataNames sorts.
    trkImage.records = {{stamp(2024, 5, 6, 7, 8, 10), block}};
    trkImage.write(temp("TMP.TRK"));
    FileImage hkdImage;
    hkdImage.kind = DataFileKind::HKD;
    hkdImage.frequencies = frequencies;
    hkdImage.records = {{stamp(2024, 5, 6, 7, 8, 11), hkd(290.0f)}};
    hkdImage.write(temp("TMP.HKD"));
    EXPECT_EQ(storage.Recover_Temp_Files().size(), 3u);
    EXPECT_EQ(dataNames(), (std::vector<std::string>{"RECOVERED_TMP_240506_070809.BRT",
                                                     "RECOVERED_TMP_240506_070810.TRK",
                                                     "RECOVERED_TMP_240506_070811.HKD"}));
}

// The extra byte makes the file's length disagree with its count, so recovery takes the copy path.
// Without DATA the copy fails, and the temporary file must stay byte for byte as it was.
TEST_F(Rescue, DataDirectoryMissingLeavesTheFileInPlace) {
    std::filesystem::remove_all(root / "DATA");
    const FileImage image = brtImage(frequencies, 2, 1000);
    auto bytes = image.bytes();
    bytes.push_back(0); // not exact: the copy path
    test::writeBytes(temp("TMP.BRT"), bytes);
    EXPECT_TRUE(storage.Recover_Temp_Files().empty());
    EXPECT_EQ(test::readBytes(temp("TMP.BRT")), bytes);
}

} // namespace
} // namespace kalto

namespace kalto {
namespace {

// A second lock on the same directory fails while the first is alive. Once the first is destroyed,
// a new lock succeeds, so the lock is given up when its holder goes away.
TEST_F(Rescue, OneStorageAtATimePerTemporaryDirectory) {
    auto first = std::make_unique<StorageLock>(root / "TEMP/");
    EXPECT_TRUE(first->held());
    StorageLock second(root / "TEMP/");
    EXPECT_FALSE(second.held());
    EXPECT_EQ(second.outcome(), StorageLock::Outcome::HeldElsewhere);
    EXPECT_EQ(second.reason(), "another program stores live data in " + root / "TEMP/");
    first.reset();
    StorageLock third(root / "TEMP/");
    EXPECT_TRUE(third.held());
    // The lock file is no data and is never swept away.
    storage.Batch_Transferred();
    EXPECT_TRUE(std::filesystem::exists(root / ("TEMP/" + std::string(StorageLock::kFileName))));
}

// A directory that cannot be used must report Unusable, not HeldElsewhere, so the operator is not
// told that another program holds it.
TEST_F(Rescue, ADirectoryThatCannotBeWrittenIsNotMistakenForAnotherStorage) {
    // Root may write anywhere; a directory that is not there cannot be written by anyone.
    StorageLock lock(root / "GONE/TEMP/");
    EXPECT_FALSE(lock.held());
    EXPECT_EQ(lock.outcome(), StorageLock::Outcome::Unusable);
    // rfind with position 0 only matches at the start, so this checks that the reason begins with
    // the text. The system's explanation in parentheses may follow.
    EXPECT_EQ(lock.reason().rfind("the temporary directory " + root / "GONE/TEMP/" + " cannot be written (", 0), 0u)
        << lock.reason();
}

} // namespace
} // namespace kalto
