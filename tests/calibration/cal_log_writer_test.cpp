/*
 * Tests appendSkyTipResult, which adds one sky tip result to CAL.LOG in a directory. The first
 * result creates the log with a header; later ones update the header's last time and record count.
 * When the receiver count changes, a frequency moves by more than a megahertz, or the log has
 * grown past 256000 bytes, the log is first moved to an archive named by its first and last days,
 * with a numeric suffix when that name is taken, and a new log is started. CalLogAppendResult
 * reports which of these happened and whether a failed archive left the result appended or not
 * stored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "calibration/cal_log_reader.h"
#include "calibration/cal_log_writer.h"
#include "common/timestamp.h"
#include "fileio/files.h"
#include "skytip_samples.h"
#include "temp_log_dir.h"

namespace kalto {
namespace {

using testing::sampleResult;

// The receiver count follows the number of frequencies given.
CalLogChannels channels(std::vector<float> frequencies) {
    CalLogChannels c;
    c.receivers = static_cast<int32_t>(frequencies.size());
    std::copy(frequencies.begin(), frequencies.end(), c.frequencies.begin());
    return c;
}

// Fails the calling test when the bytes hold no valid header, then returns a default header so the
// test's other checks still run.
CalLogHeader headerOf(const std::vector<uint8_t>& bytes) {
    ByteReader reader(bytes.data(), bytes.size());
    const auto h = decodeCalLogHeader(reader);
    EXPECT_TRUE(h.has_value());
    return h.value_or(CalLogHeader{});
}

class CalLogWriterTest : public ::testing::Test {
protected:
    testing::TempLogDir dir;
    Files files{dir.path()};
    // Times on two consecutive days, so archive names spanning both differ from single-day names.
    const int32_t day1 = encodeTimestamp({2024, 5, 6, 10, 0, 0});
    const int32_t day2 = encodeTimestamp({2024, 5, 7, 11, 30, 0});
};

TEST(CalLogArchiveName, FirstAndLastDayOfTheLog) {
    // The time of day is ignored; the name uses only the dates of the first and last records.
    EXPECT_EQ(calLogArchiveName(encodeTimestamp({2014, 3, 1, 23, 59, 59}), encodeTimestamp({2014, 5, 17, 0, 0, 0})),
              "CAL.LOG2014-03-01 to 2014-05-17.LOG");
    // Time 0 is dated 2001-01-01, and a third argument of 2 adds the _2 suffix.
    EXPECT_EQ(calLogArchiveName(0, 0, 2), "CAL.LOG2001-01-01 to 2001-01-01_2.LOG");
}

TEST_F(CalLogWriterTest, TheFirstResultCreatesTheLog) {
    const SkyTipRecord r = sampleResult(day1, 2, 5);
    EXPECT_EQ(appendSkyTipResult(files, dir.path(), r, channels({23.84f, 31.4f})), CalLogAppendResult::Created);
    const std::vector<uint8_t> bytes = dir.read("CAL.LOG");
    const CalLogHeader h = headerOf(bytes);
    EXPECT_EQ(h.magic, kCalLogMagic);
    EXPECT_EQ(h.records, 1);
    EXPECT_EQ(h.firstTime, day1);
    EXPECT_EQ(h.lastTime, day1);
    EXPECT_EQ(h.receivers, 2);
    EXPECT_EQ(h.frequencies[1], 31.4f);
    // 28 bytes is the header with two frequencies, so the file is exactly a header plus one
    // record.
    EXPECT_EQ(bytes.size(), 28u + encodeCalLogRecord(r).size());
}

TEST_F(CalLogWriterTest, AppendingUpdatesLastTimeAndCount) {
    const CalLogChannels config = channels({23.84f, 31.4f});
    appendSkyTipResult(files, dir.path(), sampleResult(day1, 2, 5), config);
    SkyTipRecord second = sampleResult(day2, 2, 7, kSkyTipFailed);
    second.status[0] = kSkyTipInterference;
    // A failed result with one interfered channel is still appended, and no archive appears, as
    // the single name in the directory shows.
    EXPECT_EQ(appendSkyTipResult(files, dir.path(), second, config), CalLogAppendResult::Appended);
    const std::vector<uint8_t> bytes = dir.read("CAL.LOG");
    const CalLogHeader h = headerOf(bytes);
    EXPECT_EQ(h.records, 2);
    EXPECT_EQ(h.firstTime, day1);
    EXPECT_EQ(h.lastTime, day2);
    const CalLog log = parseCalLog(bytes);
    ASSERT_EQ(log.records.size(), 2u);
    EXPECT_EQ(log.records[1].airmassPoints, 7);
    EXPECT_EQ(log.records[1].status[0], kSkyTipInterference);
    EXPECT_TRUE(log.message.empty());
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"CAL.LOG"}));
}

TEST_F(CalLogWriterTest, AnotherReceiverCountArchivesTheLogAndStartsANewOne) {
    appendSkyTipResult(files, dir.path(), sampleResult(day1, 2, 5), channels({23.84f, 31.4f}));
    appendSkyTipResult(files, dir.path(), sampleResult(day2, 2, 5), channels({23.84f, 31.4f}));
    const std::vector<uint8_t> old = dir.read("CAL.LOG");
    // One day after day2, so the third record has its own date.
    const int32_t day3 = day2 + 86400;
    EXPECT_EQ(appendSkyTipResult(files, dir.path(), sampleResult(day3, 3, 5), channels({22.24f, 23.84f, 31.4f})),
              CalLogAppendResult::Archived);
    // The archive is a byte-for-byte copy of the old log, named by its first and last days.
    EXPECT_EQ(dir.read("CAL.LOG2024-05-06 to 2024-05-07.LOG"), old);
    const CalLogHeader h = headerOf(dir.read("CAL.LOG"));
    EXPECT_EQ(h.receivers, 3);
    EXPECT_EQ(h.records, 1);
    EXPECT_EQ(h.firstTime, day3);
    EXPECT_EQ(h.frequencies[0], 22.24f);
}

TEST_F(CalLogWriterTest, FrequencyChangesAboveOneMegahertzStartANewLog) {
    appendSkyTipResult(files, dir.path(), sampleResult(day1, 1, 3), channels({23.84f}));
    // A change of 0.5 MHz stays in the same log; 23.842 is more than one megahertz from both
    // earlier frequencies, so it archives the log.
    EXPECT_EQ(appendSkyTipResult(files, dir.path(), sampleResult(day1 + 60, 1, 3), channels({23.8405f})),
              CalLogAppendResult::Appended);
    EXPECT_EQ(appendSkyTipResult(files, dir.path(), sampleResult(day2, 1, 3), channels({23.842f})),
              CalLogAppendResult::Archived);
    // The archive holds the two records from day1.
    EXPECT_EQ(headerOf(dir.read("CAL.LOG2024-05-06 to 2024-05-06.LOG")).records, 2);
    EXPECT_EQ(headerOf(dir.read("CAL.LOG")).frequencies[0], 23.842f);
}

TEST_F(CalLogWriterTest, ALogLargerThan256000BytesIsArchived) {
    CalLogHeader h;
    h.firstTime = day1;
    h.lastTime = day1;
    h.records = 1;
    h.receivers = 1;
    h.frequencies[0] = 23.84f;
    std::vector<uint8_t> bytes = encodeCalLogHeader(h);
    // The file is padded to exactly 256000 bytes, though its header still claims one record.
    bytes.resize(256000, 0);
    dir.write("CAL.LOG", bytes);
    EXPECT_EQ(appendSkyTipResult(files, dir.path(), sampleResult(day1 + 1, 1, 2), channels({23.84f})),
              CalLogAppendResult::Appended); // 256000 bytes is not over the limit
    // The previous append took the file over 256000 bytes, so this result archives it first.
    EXPECT_EQ(appendSkyTipResult(files, dir.path(), sampleResult(day2, 1, 2), channels({23.84f})),
              CalLogAppendResult::Archived);
    EXPECT_TRUE(dir.exists("CAL.LOG2024-05-06 to 2024-05-06.LOG"));
    // The new log holds only the latest result.
    EXPECT_EQ(headerOf(dir.read("CAL.LOG")).records, 1);
}

TEST_F(CalLogWriterTest, AnArchiveOfTheSameDaysIsNotReplaced) {
    appendSkyTipResult(files, dir.path(), sampleResult(day1, 1, 3), channels({23.84f}));
    // Changing the receiver count twice on one day archives twice; the second archive gets the _2
    // suffix instead of overwriting the first.
    appendSkyTipResult(files, dir.path(), sampleResult(day1 + 10, 2, 3), channels({23.84f, 31.4f}));
    appendSkyTipResult(files, dir.path(), sampleResult(day1 + 20, 1, 3), channels({23.84f}));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"CAL.LOG", "CAL.LOG2024-05-06 to 2024-05-06.LOG",
                                                     "CAL.LOG2024-05-06 to 2024-05-06_2.LOG"}));
    // The first archive keeps the one-receiver log, and the second the two-receiver log.
    EXPECT_EQ(headerOf(dir.read("CAL.LOG2024-05-06 to 2024-05-06.LOG")).receivers, 1);
    EXPECT_EQ(headerOf(dir.read("CAL.LOG2024-05-06 to 2024-05-06_2.LOG")).receivers, 2);
}

// The archive name is taken by a directory, so the move fails (after the file layer's
// retries) every time.
void blockArchive(const testing::TempLogDir& dir, const std::string& name) {
    std::filesystem::create_directory(dir.path() + name);
    std::filesystem::create_directory(dir.path() + name + "/x");
}

TEST_F(CalLogWriterTest, AFailedArchiveIsNotRepeatedAndTheResultStillStored) {
    appendSkyTipResult(files, dir.path(), sampleResult(day1, 1, 3), channels({23.84f}));
    blockArchive(dir, "CAL.LOG2024-05-06 to 2024-05-06.LOG");
    // The frequency change calls for an archive, and the move fails; the receiver count still
    // matches the old log, so the result is appended to it anyway.
    EXPECT_EQ(appendSkyTipResult(files, dir.path(), sampleResult(day2, 1, 3), channels({23.9f})),
              CalLogAppendResult::AppendedUnarchived);
    const CalLog log = parseCalLog(dir.read("CAL.LOG"));
    // Both the header count and the decoded records show two results.
    EXPECT_EQ(log.header.records, 2);
    EXPECT_EQ(log.records.size(), 2u);
    EXPECT_NE(dir.read("FileAccessErrors.LOG").size(), 0u); // the failure is logged
}

TEST_F(CalLogWriterTest, AResultThatDoesNotFitAnUnarchivableLogIsLeftOut) {
    appendSkyTipResult(files, dir.path(), sampleResult(day1, 1, 3), channels({23.84f}));
    const std::vector<uint8_t> before = dir.read("CAL.LOG");
    blockArchive(dir, "CAL.LOG2024-05-06 to 2024-05-06.LOG");
    // Here the receiver count differs, so the record cannot join the one-receiver log and is
    // dropped.
    EXPECT_EQ(appendSkyTipResult(files, dir.path(), sampleResult(day2, 2, 3), channels({23.84f, 31.4f})),
              CalLogAppendResult::NotStored);
    EXPECT_EQ(dir.read("CAL.LOG"), before); // still a readable log of one receiver
}

TEST_F(CalLogWriterTest, ARecordOfAnotherChannelCountThanTheConfigurationIsRefused) {
    // A two-receiver record against a one-receiver configuration is refused before any file is
    // created.
    EXPECT_EQ(appendSkyTipResult(files, dir.path(), sampleResult(day1, 2, 3), channels({23.84f})),
              CalLogAppendResult::Failed);
    EXPECT_FALSE(dir.exists("CAL.LOG"));
}

} // namespace
} // namespace kalto
