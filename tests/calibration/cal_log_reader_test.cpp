/*
 * Tests parseCalLog, which decodes a whole calibration log image into a CalLog with a state, the
 * records read and a message, and loadCalLog, which does the same through the Files layer. Records
 * are decoded one after another until the bytes end. A truncated or damaged record stops the load,
 * but the complete records before it are kept, and the message reports how many were loaded. logOf
 * builds the images with the layout encoders.
 */
#include <gtest/gtest.h>

#include "calibration/cal_log_reader.h"
#include "calibration/cal_log_writer.h"
#include "fileio/files.h"
#include "skytip_samples.h"
#include "temp_log_dir.h"

namespace kalto {
namespace {

using testing::sampleResult;

// The receivers get frequencies of 20, 21, ... GHz; the header times keep their defaults.
std::vector<uint8_t> logOf(const std::vector<SkyTipRecord>& records, int receivers) {
    CalLogHeader h;
    h.records = static_cast<int32_t>(records.size());
    h.receivers = receivers;
    for (int i = 0; i < receivers; ++i) h.frequencies[i] = 20.0f + i;
    std::vector<uint8_t> bytes = encodeCalLogHeader(h);
    for (const SkyTipRecord& r : records) encodeCalLogRecord(r, bytes);
    return bytes;
}

TEST(CalLogReader, ReadsEveryRecordInSequence) {
    SkyTipRecord b = sampleResult(200, 2, 4, kSkyTipSuccess);
    b.status[1] = kSkyTipInterference;
    // Records with 19, 4 and 0 airmass points cover the allowed range up to its upper end.
    const CalLog log = parseCalLog(logOf({sampleResult(100, 2, 19), b, sampleResult(300, 2, 0)}, 2));
    ASSERT_EQ(log.state, CalLog::State::Loaded);
    ASSERT_EQ(log.records.size(), 3u);
    EXPECT_EQ(log.records[0].airmassPoints, 19);
    EXPECT_EQ(log.records[1].time, 200);
    // fits[2] of the record whose channel 1 interfered is still read correctly, so the missing fit
    // of channel 1 does not shift the later fields.
    EXPECT_EQ(log.records[1].fits[2].slope, 0.02f);
    EXPECT_EQ(log.records[2].time, 300);
    EXPECT_TRUE(log.message.empty());
}

TEST(CalLogReader, AWrongMagicRefusesTheLog) {
    std::vector<uint8_t> bytes = logOf({sampleResult(100, 1, 3)}, 1);
    // Altering the first magic byte makes the log invalid and yields no records.
    bytes[0] = 0xED;
    const CalLog log = parseCalLog(bytes);
    EXPECT_EQ(log.state, CalLog::State::Invalid);
    EXPECT_EQ(log.message, "The file CAL.LOG is not a valid|calibration data file!|File Format");
    EXPECT_TRUE(log.records.empty());
    // Two bytes are too short for a header and are likewise Invalid.
    EXPECT_EQ(parseCalLog(std::vector<uint8_t>{0xEC, 0x08}).state, CalLog::State::Invalid);
}

TEST(CalLogReader, ATruncatedLogKeepsItsCompleteRecordsAndSaysSo) {
    const std::vector<uint8_t> full = logOf({sampleResult(100, 2, 5), sampleResult(200, 2, 5), sampleResult(300, 2, 5)}, 2);
    // Cutting 10 bytes leaves the third record incomplete, so only two are kept, and the message
    // gives the skipped byte count.
    const std::vector<uint8_t> cut(full.begin(), full.end() - 10);
    const CalLog log = parseCalLog(cut);
    EXPECT_EQ(log.state, CalLog::State::Loaded);
    ASSERT_EQ(log.records.size(), 2u);
    EXPECT_EQ(log.records[1].time, 200);
    EXPECT_EQ(log.message, "CAL.LOG ends inside record 3:|2 complete records loaded, 322 bytes skipped.|Calibration History");
}

TEST(CalLogReader, AnImpossibleAirmassCountEndsTheLoad) {
    std::vector<uint8_t> bytes = logOf({sampleResult(100, 1, 3), sampleResult(200, 1, 3)}, 1);
    // Offset of the second record: the 24-byte header for one receiver plus one encoded record.
    const size_t second = 24 + encodeCalLogRecord(sampleResult(100, 1, 3)).size();
    // k lies after the 4-byte time and 40 bytes of per-channel floats; 50 is above the allowed
    // count.
    bytes[second + 4 + 40] = 50; // k of the second record
    const CalLog log = parseCalLog(bytes);
    ASSERT_EQ(log.records.size(), 1u);
    // The load stops at the damaged second record and reports the one record read before it.
    EXPECT_EQ(log.message.rfind("Record 2 of CAL.LOG is damaged:|1 complete records loaded", 0), 0u);
}

TEST(CalLogReader, ARecordCountLaggingBehindTheRecordsLoadsThemAll) {
    // The writer appends the record before it updates the header.
    std::vector<uint8_t> bytes = logOf({sampleResult(100, 1, 3), sampleResult(200, 1, 3)}, 1);
    // The low byte of the header's record count is set to 1 while two records follow; both are
    // still loaded.
    bytes[12] = 1;
    EXPECT_EQ(parseCalLog(bytes).records.size(), 2u);
}

TEST(CalLogReader, LoadsThroughTheFileLayer) {
    testing::TempLogDir dir;
    Files files(dir.path());
    // Before anything is written, the log is Missing.
    EXPECT_EQ(loadCalLog(files, dir.path()).state, CalLog::State::Missing);
    CalLogChannels config;
    config.receivers = 1;
    config.frequencies[0] = 23.84f;
    appendSkyTipResult(files, dir.path(), sampleResult(100, 1, 3), config);
    appendSkyTipResult(files, dir.path(), sampleResult(200, 1, 3), config);
    const CalLog log = loadCalLog(files, dir.path());
    EXPECT_EQ(log.state, CalLog::State::Loaded);
    EXPECT_EQ(log.records.size(), 2u);
    // Loading leaves no file open.
    EXPECT_EQ(files.openFileCount(), 0);
}

} // namespace
} // namespace kalto
