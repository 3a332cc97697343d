/*
 * Tests the calibration history file format: a four-byte magic followed by fixed 60-byte
 * calibration records, parsed into a CalHistoryList whose state is Loaded, NotHistory, TooLong or
 * Missing. The helpers record and historyOf build byte images in memory, and parseCalHistoryList
 * reads them directly. The last test writes such an image into a temporary directory and reads it
 * back through the Files layer. Other tests cover round trips of single records, the frequency
 * taken from a file name, and the label and length-limited name built from a path.
 */
#include <gtest/gtest.h>

#include "calibration/cal_history_file.h"
#include "common/byte_reader.h"
#include "fileio/files.h"
#include "temp_log_dir.h"

namespace kalto {
namespace {

using testing::TempLogDir;

// Pressure is 1000 plus the time, so a decoded record can be matched to its source by pressure
// alone; for example, time 200 gives 1200.
CalibrationRecord record(int32_t type, int32_t time) {
    CalibrationRecord r;
    r.type = type;
    r.time = time;
    r.pressure = 1000.0f + static_cast<float>(time);
    r.gain = {0.002f, 0.003f};
    r.leakage = {0.5f, 0.25f};
    return r;
}

// The tail filler bytes after the records let tests check that a trailing partial record is
// ignored.
std::vector<uint8_t> historyOf(const std::vector<CalibrationRecord>& records, size_t tail = 0) {
    std::vector<uint8_t> bytes{0xEA, 0xFD, 0x5B, 0x02}; // the magic, little-endian
    for (const auto& r : records) writeCalibrationRecord(bytes, r);
    bytes.resize(bytes.size() + tail, 0xAB);
    return bytes;
}

TEST(CalHistoryFile, TheCountFollowsFromTheLengthRoundedDown) {
    const auto bytes = historyOf({record(1, 100), record(2, 200), record(0, 300)}, 20);
    // Three 60-byte records plus 20 spare bytes give 204 bytes; the last 20 are too few for a
    // fourth record, so the count is 3.
    ASSERT_EQ(bytes.size(), 4u + 60u * 3u + 20u);
    const CalHistoryList list = parseCalHistoryList(bytes);
    ASSERT_EQ(list.state, CalHistoryList::State::Loaded);
    ASSERT_EQ(list.entries.size(), 3u);
    EXPECT_EQ(list.entries[1].type, 2);
    EXPECT_EQ(list.entries[2].time, 300);
}

TEST(CalHistoryFile, AWrongMagicOrAShortFileIsNoHistory) {
    auto bytes = historyOf({record(1, 100)});
    // Altering the last magic byte is enough to make the file not a history.
    bytes[3] = 0x03;
    EXPECT_EQ(parseCalHistoryList(bytes).state, CalHistoryList::State::NotHistory);
    // Two bytes are shorter than the magic itself.
    EXPECT_EQ(parseCalHistoryList(std::vector<uint8_t>{0xEA, 0xFD}).state, CalHistoryList::State::NotHistory);
    // The magic followed by 59 bytes, one short of a record, still loads, but with no entries.
    const CalHistoryList empty = parseCalHistoryList(historyOf({}, 59));
    EXPECT_EQ(empty.state, CalHistoryList::State::Loaded);
    EXPECT_TRUE(empty.entries.empty());
}

TEST(CalHistoryFile, MoreEntriesThanAListHoldsAreRefused) {
    const std::vector<CalibrationRecord> many(static_cast<size_t>(kMaxHistoryEntries), record(1, 5));
    EXPECT_EQ(parseCalHistoryList(historyOf(many)).entries.size(), static_cast<size_t>(kMaxHistoryEntries));
    // One record more than kMaxHistoryEntries gives the state TooLong instead of Loaded.
    EXPECT_EQ(parseCalHistoryList(historyOf(many, 60)).state, CalHistoryList::State::TooLong);
}

TEST(CalHistoryFile, RecordsRoundTripThroughTheirSixtyBytes) {
    std::vector<uint8_t> bytes;
    writeCalibrationRecord(bytes, record(1, 42));
    ASSERT_EQ(bytes.size(), kCalibrationRecordSize);
    ByteReader reader(bytes);
    const auto back = readCalibrationRecord(reader);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->time, 42);
    EXPECT_EQ(back->pressure, 1042.0f);
    EXPECT_EQ(back->gain[1], 0.003f);
    EXPECT_EQ(back->leakage[0], 0.5f);
    // A reader over only 59 of the 60 bytes must fail the read rather than yield a record.
    ByteReader shortReader(std::span<const uint8_t>(bytes.data(), 59));
    EXPECT_FALSE(readCalibrationRecord(shortReader));
}

TEST(CalHistoryFile, TheNameCarriesTheFrequency) {
    struct Case {
        const char* path;
        float ghz;
    };
    // The frequency comes from the base name, after either slash or backslash: the digits before
    // the underscore are whole GHz and those after it the decimal fraction, so 23_800 gives 23.8.
    // Without an underscore the number is whole GHz, and a name without digits gives 0.
    const Case cases[] = {{"23_800.HIS", 23.8f},
                          {"C:\\KALTO_R\\CAL\\23.HIS", 23.0f},
                          {"/tmp/x/31_400.HIS", 31.4f},
                          {"1_400.his", 1.4f},
                          {"HISTORY.HIS", 0.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(calHistoryFrequency(c.path), c.ghz) << c.path;
    EXPECT_EQ(calHistoryFileLabel("C:\\KALTO_R\\CAL\\23_800.HIS"), "23_800.HIS (File)");
    // A 150-character base name is cut to kCalHistoryNameLength.
    EXPECT_EQ(calHistoryFileName("/d/" + std::string(150, 'A')).size(), kCalHistoryNameLength);
}

TEST(CalHistoryFile, TheFileLayerReadsTheListAndSingleRecords) {
    TempLogDir dir;
    dir.write("23_800.HIS", historyOf({record(1, 100), record(2, 200)}, 7));
    Files files(dir.path());
    const CalHistoryList list = loadCalHistoryList(files, dir.path() + "23_800.HIS");
    ASSERT_EQ(list.state, CalHistoryList::State::Loaded);
    ASSERT_EQ(list.entries.size(), 2u);
    const auto second = loadCalHistoryRecord(files, dir.path() + "23_800.HIS", 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->pressure, 1200.0f);
    // Index 2 is past the two stored records, so no record comes back; the 7 tail bytes do not
    // count as one.
    EXPECT_FALSE(loadCalHistoryRecord(files, dir.path() + "23_800.HIS", 2));
    // A file that does not exist gives Missing, which is distinct from NotHistory.
    EXPECT_EQ(loadCalHistoryList(files, dir.path() + "NONE.HIS").state, CalHistoryList::State::Missing);
}

} // namespace
} // namespace kalto
