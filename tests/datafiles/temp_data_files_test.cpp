/*
 * Checks the temporary BRT, TRK and HKD files by reading their raw bytes. It covers the header
 * that Generate_* writes, the records that Add_Sample_To_* appends, and the running minimum and
 * maximum kept in the header. It also checks how an append handles a wrong value count, an
 * unreadable header, a crash tail and a deleted file. Each test gets its own scratch directory,
 * used both for Files and as the temporary directory, and two frequencies.
 */
#include <cstring>
#include <gtest/gtest.h>
#include "common/byte_reader.h"
#include "datafiles/temp_data_files.h"
#include "test_support.h"

namespace kalto {
namespace {

using test::readBytes;

// memcpy reads the 4 bytes at any offset without alignment or aliasing trouble, in host byte
// order.
float f32At(const std::vector<uint8_t>& b, size_t offset) {
    float v;
    std::memcpy(&v, b.data() + offset, 4);
    return v;
}
int32_t i32At(const std::vector<uint8_t>& b, size_t offset) {
    int32_t v;
    std::memcpy(&v, b.data() + offset, 4);
    return v;
}

class TempDataFilesTest : public ::testing::Test {
protected:
    test::ScratchDir dir;
    Files files{dir.path()};
    TempDataFiles temp{files, dir.path()};
    std::vector<float> freqs{22.235f, 31.4f};
};

// With two frequencies the header is laid out as follows: kind code at 0, record count at 4,
// frequency count at 8, the frequencies at 12 and 16, and the minimum and maximum at 20 and 24.
// That makes 20 + 4 * 2 = 28 bytes. The fresh minimum is higher and the fresh maximum lower than
// any real temperature, so the first sample replaces both.
TEST_F(TempDataFilesTest, FreshBrtAndTrkHeaders) {
    temp.Generate_BRT_file(freqs);
    temp.Generate_TRK_File(freqs);
    for (const char* name : {"TMP.BRT", "TMP.TRK"}) {
        const auto b = readBytes(dir / name);
        ASSERT_EQ(b.size(), 20u + 4 * 2) << name;
        EXPECT_EQ(i32At(b, 4), 0);
        EXPECT_EQ(i32At(b, 8), 2);
        EXPECT_EQ(f32At(b, 12), 22.235f);
        EXPECT_EQ(f32At(b, 16), 31.4f);
        EXPECT_EQ(f32At(b, 20), 100000.0f);
        EXPECT_EQ(f32At(b, 24), -100000.0f);
    }
    EXPECT_EQ(i32At(readBytes(dir / "TMP.BRT"), 0), kCodeBRT);
    EXPECT_EQ(i32At(readBytes(dir / "TMP.TRK"), 0), kCodeTRK);
}

// An HKD header is kind code, count and frequency count, then the two frequencies: 12 + 8 bytes
// with no extremes.
TEST_F(TempDataFilesTest, FreshHkdHeaderHasNoExtremes) {
    temp.Generate_HKD_File(freqs);
    const auto b = readBytes(dir / "TMP.HKD");
    ASSERT_EQ(b.size(), 12u + 8);
    EXPECT_EQ(i32At(b, 0), kCodeHKD);
}

// A BRT record is the time plus six floats, 28 bytes. The extremes come from the four temperatures
// only: -90 would otherwise be the minimum and 399 still the maximum. The elevation sits after the
// time and the four temperatures, at 28 + 4 + 16.
TEST_F(TempDataFilesTest, ExtremesAfterOneSampleIgnoreAngles) {
    temp.Generate_BRT_file(freqs);
    ASSERT_TRUE(temp.Add_Sample_To_BRT_File(std::vector<float>{120.5f, 280.0f, 15.25f, 399.0f, -90.0f, 359.0f}, 1000));
    const auto b = readBytes(dir / "TMP.BRT");
    ASSERT_EQ(b.size(), 28u + 28);
    EXPECT_EQ(i32At(b, 4), 1);
    EXPECT_EQ(f32At(b, 20), 15.25f);
    EXPECT_EQ(f32At(b, 24), 399.0f);
    EXPECT_EQ(i32At(b, 28), 1000);
    EXPECT_EQ(f32At(b, 28 + 4 + 16), -90.0f);
}

// The second sample only equals the current extremes or is NaN, so the header keeps 100 and 200.
// The in-memory extremes agree with the file.
TEST_F(TempDataFilesTest, EqualToMaximumAndNanChangeNothing) {
    temp.Generate_BRT_file(freqs);
    ASSERT_TRUE(temp.Add_Sample_To_BRT_File(std::vector<float>{100.0f, 200.0f, 150.0f, 150.0f, 0, 0}, 1));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ASSERT_TRUE(temp.Add_Sample_To_BRT_File(std::vector<float>{200.0f, nan, 100.0f, 150.0f, 0, 0}, 2));
    const auto b = readBytes(dir / "TMP.BRT");
    EXPECT_EQ(i32At(b, 4), 2);
    EXPECT_EQ(f32At(b, 20), 100.0f);
    EXPECT_EQ(f32At(b, 24), 200.0f);
    EXPECT_EQ(temp.extremes(DataFileKind::BRT).maximum, 200.0f);
}

// A record here is 4 bytes of time plus elevation, azimuth and 400 sub-samples: 4 + 4 + 4 + 1600 =
// 1612 bytes. The block runs from 200 to 249, so the extremes are 200 and 249. The angles 45 and
// 181 are not counted as extremes.
TEST_F(TempDataFilesTest, TrkRecordIs1612BytesForTwoFrequencies) {
    temp.Generate_TRK_File(freqs);
    std::vector<float> block(400);
    for (size_t i = 0; i < block.size(); ++i) block[i] = 200.0f + float(i % 50);
    ASSERT_TRUE(temp.Add_Sample_To_TRK_File(block, 77, 45.0f, 181.0f));
    const auto b = readBytes(dir / "TMP.TRK");
    ASSERT_EQ(b.size(), 28u + 1612);
    EXPECT_EQ(i32At(b, 28), 77);
    EXPECT_EQ(f32At(b, 32), 45.0f);  // elevation, then azimuth, then the sub-samples
    EXPECT_EQ(f32At(b, 36), 181.0f);
    EXPECT_EQ(f32At(b, 40), 200.0f);
    EXPECT_EQ(f32At(b, 20), 200.0f);
    EXPECT_EQ(f32At(b, 24), 249.0f);
}

// An HKD record is the time plus eight floats, 36 bytes. The second record starts at 20 + 36, and
// its last value sits 4 + 7 * 4 = 32 bytes into it.
TEST_F(TempDataFilesTest, HkdAppendCountsRecords) {
    temp.Generate_HKD_File(freqs);
    std::vector<float> v{293.0f, 300.1f, 301.2f, 0.01f, 0.02f, 1013.0f, 0.0f, 7.0f};
    ASSERT_TRUE(temp.Add_Sample_To_HKD_File(v, 5));
    ASSERT_TRUE(temp.Add_Sample_To_HKD_File(v, 6));
    const auto b = readBytes(dir / "TMP.HKD");
    EXPECT_EQ(b.size(), 20u + 2 * 36);
    EXPECT_EQ(i32At(b, 4), 2);
    EXPECT_EQ(f32At(b, 20 + 36 + 32), 7.0f); // the last value is stored unchanged
}

// Six values are expected for two frequencies. Three are refused, and the file stays at its
// 28-byte header.
TEST_F(TempDataFilesTest, WrongValueCountWritesNothing) {
    temp.Generate_BRT_file(freqs);
    EXPECT_FALSE(temp.Add_Sample_To_BRT_File(std::vector<float>{1, 2, 3}, 1));
    EXPECT_EQ(readBytes(dir / "TMP.BRT").size(), 28u);
}

// The count field is cut short, so the append cannot tell where the next record belongs. It fails
// and leaves the 5 bytes untouched.
TEST_F(TempDataFilesTest, UnreadableCountLeavesFileAsItWas) {
    temp.Generate_BRT_file(freqs);
    test::writeBytes(dir / "TMP.BRT", {0x72, 0xA6, 0xF0, 0x31, 0x01}); // code, then 1 byte of N
    EXPECT_FALSE(temp.Add_Sample_To_BRT_File(std::vector<float>{1, 2, 3, 4, 5, 6}, 1));
    EXPECT_EQ(readBytes(dir / "TMP.BRT").size(), 5u);
}

// The second record is written at header + count * record = 56, over the 11 stray bytes. The file
// ends at 28 + 2 * 28 with a count of 2.
TEST_F(TempDataFilesTest, InterruptedAppendTailIsOverwritten) {
    temp.Generate_BRT_file(freqs);
    ASSERT_TRUE(temp.Add_Sample_To_BRT_File(std::vector<float>{1, 2, 3, 4, 5, 6}, 1));
    auto b = readBytes(dir / "TMP.BRT");
    b.resize(b.size() + 11, 0xEE); // a record cut short by a crash, not counted
    test::writeBytes(dir / "TMP.BRT", b);
    ASSERT_TRUE(temp.Add_Sample_To_BRT_File(std::vector<float>{1, 2, 3, 4, 5, 6}, 2));
    const auto after = readBytes(dir / "TMP.BRT");
    EXPECT_EQ(after.size(), 28u + 2 * 28);
    EXPECT_EQ(i32At(after, 4), 2);
    EXPECT_EQ(i32At(after, 28 + 28), 2);
}

// The append writes a fresh header before the record, giving 28 + 28 = 56 bytes with a count of 1.
TEST_F(TempDataFilesTest, VanishedFileIsStartedAgain) {
    temp.Generate_BRT_file(freqs);
    std::remove((dir / "TMP.BRT").c_str());
    ASSERT_TRUE(temp.Add_Sample_To_BRT_File(std::vector<float>{1, 2, 3, 4, 5, 6}, 9));
    const auto b = readBytes(dir / "TMP.BRT");
    EXPECT_EQ(b.size(), 56u);
    EXPECT_EQ(i32At(b, 4), 1);
}

// Names starting with a dot survive the deletion. TMP.* files and the ASCII temporary file do not.
TEST_F(TempDataFilesTest, DeleteAllTempFilesKeepsDotNames) {
    temp.Generate_BRT_file(freqs);
    test::writeBytes(dir / "ASCII_BRT.TMP", {1});
    test::writeBytes(dir / ".keep", {1});
    temp.Delete_All_Temp_Files();
    EXPECT_FALSE(test::exists(dir / "TMP.BRT"));
    EXPECT_FALSE(test::exists(dir / "ASCII_BRT.TMP"));
    EXPECT_TRUE(test::exists(dir / ".keep"));
}

} // namespace
} // namespace kalto
