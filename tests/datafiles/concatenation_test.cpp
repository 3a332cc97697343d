/*
 * Checks merging in FileConcatenation and the daily-file jobs built on it. concat_two_files joins
 * a source into a target: records are ordered by time, minimum and maximum span both files, the
 * header comes from the file whose records go first, and any bytes beyond the record count are
 * dropped. Mismatches and missing files fail with fixed messages and leave the target untouched.
 * generateConcatenatedFile chains these merges over a selection and returns pipe-separated message
 * text. runDailyJob turns each hourly file into part of a daily file and reports what happened.
 */
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include "datafiles/concatenation.h"
#include "datafiles/daily_job.h"
#include "test_support.h"

namespace kalto {
namespace {

using test::FileImage;
using test::hourlyBrt;
using test::readBytes;

// Copies four bytes in native order with memcpy, which avoids unaligned reads; the caller must
// ensure offset plus 4 is within the buffer.
int32_t i32At(const std::vector<uint8_t>& b, size_t offset) {
    int32_t v;
    std::memcpy(&v, b.data() + offset, 4);
    return v;
}
float f32At(const std::vector<uint8_t>& b, size_t offset) {
    float v;
    std::memcpy(&v, b.data() + offset, 4);
    return v;
}

class ConcatenationTest : public ::testing::Test {
protected:
    test::ScratchDir dir;
    Files files{dir.path()};
    FileConcatenation concat{files};
};

// S starts at 09:00, an hour before T, so its two records are placed ahead of T's three.
TEST_F(ConcatenationTest, EarlierSourceGoesFirstAndExtremesCoverBoth) {
    FileImage t = hourlyBrt(test::stamp(2024, 5, 6, 10), 3, {22.235f, 31.4f}, 200.0f);
    FileImage s = hourlyBrt(test::stamp(2024, 5, 6, 9), 2, {22.2355f, 31.4f}, 100.0f);
    t.write(dir / "T.BRT");
    s.write(dir / "S.BRT");
    const auto sourceBefore = readBytes(dir / "S.BRT");
    ASSERT_TRUE(concat.concat_two_files(dir / "T.BRT", dir / "S.BRT")) << concat.lastError();
    const auto b = readBytes(dir / "T.BRT");
    // Two frequencies make a 28-byte header and 28-byte records, so five records give 28 + 140
    // bytes.
    ASSERT_EQ(b.size(), 28u + 5 * 28);
    EXPECT_EQ(i32At(b, 4), 5);
    EXPECT_EQ(i32At(b, 28), test::stamp(2024, 5, 6, 9));
    EXPECT_EQ(i32At(b, 28 + 2 * 28), test::stamp(2024, 5, 6, 10));
    // The minimum comes from S (100) and the maximum from T, so both extremes cover the two files.
    EXPECT_EQ(f32At(b, 20), 100.0f);
    EXPECT_EQ(f32At(b, 24), t.maximum);
    // 22.235 and 22.2355 are close enough to match, unlike the 0.002 gap refused in
    // FrequencyTolerance.
    EXPECT_EQ(f32At(b, 12), 22.2355f); // the header of the file that went first
    EXPECT_EQ(readBytes(dir / "S.BRT"), sourceBefore);
    EXPECT_FALSE(test::exists(dir / "T.BRT.TMP"));
}

// When the source is later, its records are simply appended, and only the maximum changes (300
// beats 50).
TEST_F(ConcatenationTest, LaterSourceIsAppendedInPlace) {
    FileImage t = hourlyBrt(100, 3, {22.0f}, 50.0f);
    FileImage s = hourlyBrt(200, 4, {22.0f}, 300.0f);
    t.write(dir / "T.BRT");
    s.write(dir / "S.BRT");
    ASSERT_TRUE(concat.concat_two_files(dir / "T.BRT", dir / "S.BRT"));
    FileImage expected = t;
    expected.records.insert(expected.records.end(), s.records.begin(), s.records.end());
    expected.maximum = s.maximum;
    EXPECT_EQ(readBytes(dir / "T.BRT"), expected.bytes());
}

// The 30 trailing bytes, one and a half 20-byte records, lie beyond T's count of 3, as an
// interrupted merge would leave them, and must not survive the next merge.
TEST_F(ConcatenationTest, UncountedTailOfAnInterruptedMergeIsDropped) {
    FileImage t = hourlyBrt(100, 3, {22.0f});
    FileImage s = hourlyBrt(200, 2, {22.0f});
    auto bytes = t.bytes();
    const auto sb = s.bytes();
    bytes.insert(bytes.end(), sb.begin() + 20, sb.begin() + 20 + 30); // 1.5 records, not counted
    test::writeBytes(dir / "T.BRT", bytes);
    s.write(dir / "S.BRT");
    ASSERT_TRUE(concat.concat_two_files(dir / "T.BRT", dir / "S.BRT"));
    FileImage expected = t;
    expected.records.insert(expected.records.end(), s.records.begin(), s.records.end());
    EXPECT_EQ(readBytes(dir / "T.BRT"), expected.bytes());
}

// A 0.002 difference in frequency is refused, as is a different number of frequencies; after
// either failure the target's bytes are unchanged.
TEST_F(ConcatenationTest, FrequencyTolerance) {
    hourlyBrt(100, 1, {22.235f}).write(dir / "T.BRT");
    hourlyBrt(200, 1, {22.237f}).write(dir / "S.BRT");
    EXPECT_FALSE(concat.concat_two_files(dir / "T.BRT", dir / "S.BRT"));
    EXPECT_EQ(concat.lastError(), "BRT/HKD/TRK frequency lists do not match.");
    hourlyBrt(200, 1, {22.0f, 23.0f}).write(dir / "S.BRT");
    EXPECT_FALSE(concat.concat_two_files(dir / "T.BRT", dir / "S.BRT"));
    EXPECT_EQ(concat.lastError(), "BRT/HKD/TRK number of frequencies do not match.");
    EXPECT_EQ(readBytes(dir / "T.BRT"), hourlyBrt(100, 1, {22.235f}).bytes());
}

TEST_F(ConcatenationTest, MissingFiles) {
    hourlyBrt(100, 1, {22.0f}).write(dir / "S.BRT");
    EXPECT_FALSE(concat.concat_two_files(dir / "none.BRT", dir / "S.BRT"));
    EXPECT_EQ(concat.lastError(), "Could not open target file.");
    EXPECT_FALSE(concat.concat_two_files(dir / "S.BRT", dir / "none.BRT"));
    EXPECT_EQ(concat.lastError(), "Could not open source file.");
}

// The count claims 5 records while only 2 are present, so the merge is refused before the target
// is touched.
TEST_F(ConcatenationTest, SourceShorterThanItsCountIsRefused) {
    hourlyBrt(100, 2, {22.0f}).write(dir / "T.BRT");
    FileImage s = hourlyBrt(200, 2, {22.0f});
    s.countOverride = 5;
    s.write(dir / "S.BRT");
    EXPECT_FALSE(concat.concat_two_files(dir / "T.BRT", dir / "S.BRT"));
    EXPECT_EQ(readBytes(dir / "T.BRT"), hourlyBrt(100, 2, {22.0f}).bytes());
}

// S holds the earlier records, so it goes first: 3 records, minimum 2 from S, maximum 20 from T,
// and the field at offset 16 is S's 0, not T's 1.
TEST_F(ConcatenationTest, IwvKeepsTheCopiedFilesRetrievalFields) {
    FileImage t, s;
    t.kind = s.kind = DataFileKind::IWV;
    t.timeReference = 1;
    s.timeReference = 0;
    t.minimum = 5.0f;
    t.maximum = 20.0f;
    s.minimum = 2.0f;
    s.maximum = 10.0f;
    t.records = {{500, {10.0f, 90.0f, 0.0f}}};
    s.records = {{400, {3.0f, 90.0f, 0.0f}}, {401, {4.0f, 90.0f, 0.0f}}};
    t.write(dir / "T.IWV");
    s.write(dir / "S.IWV");
    ASSERT_TRUE(concat.concat_two_files(dir / "T.IWV", dir / "S.IWV"));
    const auto b = readBytes(dir / "T.IWV");
    EXPECT_EQ(i32At(b, 4), 3);
    EXPECT_EQ(f32At(b, 8), 2.0f);
    EXPECT_EQ(f32At(b, 12), 20.0f);
    EXPECT_EQ(i32At(b, 16), 0);
    EXPECT_EQ(i32At(b, 24), 400);
}

// The same BRT bytes pass only under the .BRT name; under .HKD or .DAT, or with one extra byte,
// the check fails, while return_file_ID reads the code whatever the name and gives 0 for a missing
// file.
TEST_F(ConcatenationTest, ConsistencyCheckUsesNameAndCode) {
    hourlyBrt(100, 2, {22.0f}).write(dir / "a.BRT");
    hourlyBrt(100, 2, {22.0f}).write(dir / "a.HKD");
    hourlyBrt(100, 2, {22.0f}).write(dir / "a.DAT");
    auto extra = hourlyBrt(100, 2, {22.0f}).bytes();
    extra.push_back(1);
    test::writeBytes(dir / "b.BRT", extra);
    EXPECT_TRUE(concat.check_file_for_consistency(dir / "a.BRT"));
    EXPECT_FALSE(concat.check_file_for_consistency(dir / "a.HKD"));
    EXPECT_FALSE(concat.check_file_for_consistency(dir / "a.DAT"));
    EXPECT_FALSE(concat.check_file_for_consistency(dir / "b.BRT"));
    EXPECT_EQ(concat.return_file_ID(dir / "a.DAT"), kCodeBRT);
    EXPECT_EQ(concat.return_file_ID(dir / "none"), 0);
}

// Each result is "line|line|caption"; these cover too few files, mixed kinds and an unsupported
// kind.
TEST_F(ConcatenationTest, GenerateMessages) {
    hourlyBrt(100, 2, {22.0f}).write(dir / "a.BRT");
    hourlyBrt(200, 2, {22.0f}).write(dir / "b.BRT");
    FileImage h;
    h.kind = DataFileKind::HKD;
    h.write(dir / "c.HKD");
    test::writeBytes(dir / "u.XYZ", {1, 2, 3, 4});
    test::writeBytes(dir / "v.XYZ", {1, 2, 3, 4});
    EXPECT_EQ(generateConcatenatedFile(files, dir / "out", {dir / "a.BRT"}),
              "You must specify at least two files|for concatenation!|Not Enough Files Selected");
    EXPECT_EQ(generateConcatenatedFile(files, dir / "out", {dir / "a.BRT", dir / "c.HKD"}),
              "File types do not match!|Concatenation aborted.|File Type Mismatch");
    EXPECT_EQ(generateConcatenatedFile(files, dir / "out", {dir / "u.XYZ", dir / "v.XYZ"}),
              "File type is not supported for concatenation!|File concatenation aborted.|Illegal File Type");
}

// x.BRT has a stray byte and is skipped, so the result holds 2 + 3 = 5 records; the progress
// callback still fires once for each of the three inputs.
TEST_F(ConcatenationTest, GenerateSkipsInconsistentFilesAndNamesTheTarget) {
    hourlyBrt(100, 2, {22.0f}).write(dir / "a.BRT");
    auto extra = hourlyBrt(150, 2, {22.0f}).bytes();
    extra.push_back(1);
    test::writeBytes(dir / "x.BRT", extra);
    hourlyBrt(200, 3, {22.0f}).write(dir / "b.BRT");
    int calls = 0;
    EXPECT_EQ(generateConcatenatedFile(files, dir / "joined", {dir / "a.BRT", dir / "x.BRT", dir / "b.BRT"},
                                       [&](int) { ++calls; }),
              "Concatenated file successfully stored to disk!| |File Storage");
    EXPECT_EQ(calls, 3);
    const auto b = readBytes(dir / "joined.BRT");
    EXPECT_EQ(i32At(b, 4), 5);
    // The target keeps its directory and stem but takes the last extension of the first input.
    EXPECT_EQ(concatenationTargetName("/x/out.dat", "/y/a.b.HKD"), "/x/out.HKD");
    EXPECT_EQ(concatenationTargetName("/x/out", "/y/a.BRT"), "/x/out.BRT");
}

// The 31 GHz list cannot join the 22 GHz one; j.BRT, already written as a copy of a.BRT, is left
// as it was.
TEST_F(ConcatenationTest, GenerateReportsMergeFailure) {
    hourlyBrt(100, 2, {22.0f}).write(dir / "a.BRT");
    hourlyBrt(200, 2, {31.0f}).write(dir / "b.BRT");
    EXPECT_EQ(generateConcatenatedFile(files, dir / "j.BRT", {dir / "a.BRT", dir / "b.BRT"}),
              "BRT/HKD/TRK frequency lists do not match.|Concatenation aborted...|File Inconsistency");
    EXPECT_EQ(readBytes(dir / "j.BRT"), hourlyBrt(100, 2, {22.0f}).bytes());
}

class DailyJobTest : public ConcatenationTest {
protected:
    // 24 hourly files of one day, an hour of one-second records each (shortened to 60).
    std::vector<FileImage> writeDay(int records = 60) {
        // The maxima 100 to 123 differ per hour, so the daily maximum shows that every file was
        // taken into account.
        std::vector<FileImage> hours;
        for (int h = 0; h < 24; ++h) {
            hours.push_back(hourlyBrt(test::stamp(2024, 5, 6, h), records, {22.235f, 31.4f}, 100.0f + float(h)));
            char name[16];
            std::snprintf(name, sizeof name, "240506%02d.BRT", h);
            hours.back().write(dir / name);
        }
        return hours;
    }
    // Appends records in hour order and keeps the first hour's header and minimum, with the
    // largest maximum, mirroring a correct merge.
    FileImage expectedDay(const std::vector<FileImage>& hours) {
        FileImage day = hours.front();
        for (size_t i = 1; i < hours.size(); ++i) {
            day.records.insert(day.records.end(), hours[i].records.begin(), hours[i].records.end());
            day.maximum = std::max(day.maximum, hours[i].maximum);
        }
        return day;
    }
};

// Hour 00 creates the daily file and every later hour merges into it; each hourly file is deleted
// once it is in.
TEST_F(DailyJobTest, TwentyFourHourlyFilesMakeOneDailyFile) {
    const auto hours = writeDay();
    for (int h = 0; h < 24; ++h) {
        char name[16];
        std::snprintf(name, sizeof name, "240506%02d.BRT", h);
        EXPECT_EQ(runDailyJob(files, dir / name, true),
                  h == 0 ? DailyJobOutcome::Created : DailyJobOutcome::Merged);
        EXPECT_FALSE(test::exists(dir / name));
    }
    EXPECT_EQ(readBytes(dir / "240506.BRT"), expectedDay(hours).bytes());
}

TEST_F(DailyJobTest, WithoutDeletingTheHourlyFilesStay) {
    const auto hours = writeDay(5);
    for (int h = 23; h >= 0; --h) { // any order: earlier hours go in front
        char name[16];
        std::snprintf(name, sizeof name, "240506%02d.BRT", h);
        runDailyJob(files, dir / name, false);
        EXPECT_TRUE(test::exists(dir / name));
    }
    EXPECT_EQ(readBytes(dir / "240506.BRT"), expectedDay(hours).bytes());
}

// Hours 00 and 01 are already joined (5 + 5 records), so rerunning 01 with deletion only deletes
// it, and the count stays 10 instead of 15.
TEST_F(DailyJobTest, AJoinStoppedBeforeTheDeletionIsNotRepeated) {
    const auto hours = writeDay(5);
    runDailyJob(files, dir / "24050600.BRT", false);
    runDailyJob(files, dir / "24050601.BRT", false);
    EXPECT_EQ(runDailyJob(files, dir / "24050601.BRT", true), DailyJobOutcome::AlreadyJoined);
    EXPECT_FALSE(test::exists(dir / "24050601.BRT"));
    EXPECT_EQ(i32At(readBytes(dir / "240506.BRT"), 4), 10);
}

// With a list supplied, merged hourly files are not deleted until deleteJoinedHourlyFiles, after
// the daily file has been flushed.
TEST_F(DailyJobTest, DeferredDeletionWaitsForTheFlush) {
    const auto hours = writeDay(5);
    std::vector<JoinedHourlyFile> joined;
    for (int h = 0; h < 24; ++h) {
        char name[16];
        std::snprintf(name, sizeof name, "240506%02d.BRT", h);
        runDailyJob(files, dir / name, true, &joined);
    }
    EXPECT_EQ(joined.size(), 23u); // the first became the daily file by a flushed move
    EXPECT_FALSE(test::exists(dir / "24050600.BRT"));
    EXPECT_TRUE(test::exists(dir / "24050623.BRT"));
    deleteJoinedHourlyFiles(files, joined);
    EXPECT_FALSE(test::exists(dir / "24050623.BRT"));
    EXPECT_EQ(readBytes(dir / "240506.BRT"), expectedDay(hours).bytes());
}

// With or without deletion, a lone hourly file becomes the daily file unchanged and no .TMP is
// left behind.
TEST_F(DailyJobTest, FirstHourlyFileBecomesTheDailyFile) {
    for (const bool deleteHourly : {false, true}) {
        SCOPED_TRACE(deleteHourly ? "deleting" : "keeping");
        const auto hour = hourlyBrt(test::stamp(2024, 5, 6, 7), 3, {22.0f});
        hour.write(dir / "24050607.BRT");
        EXPECT_EQ(runDailyJob(files, dir / "24050607.BRT", deleteHourly), DailyJobOutcome::Created);
        EXPECT_EQ(readBytes(dir / "240506.BRT"), hour.bytes());
        EXPECT_EQ(test::exists(dir / "24050607.BRT"), !deleteHourly);
        EXPECT_FALSE(test::exists(dir / "240506.BRT.TMP"));
        std::remove((dir / "240506.BRT").c_str());
        std::remove((dir / "24050607.BRT").c_str());
    }
}

// A directory occupying the daily name makes the job fail without touching the hourly file.
TEST_F(DailyJobTest, DailyNameTakenByADirectoryLeavesBothAlone) {
    hourlyBrt(test::stamp(2024, 5, 6, 7), 3, {22.0f}).write(dir / "24050607.BRT");
    ASSERT_EQ(::mkdir((dir / "240506.BRT").c_str(), 0755), 0);
    EXPECT_EQ(runDailyJob(files, dir / "24050607.BRT", true), DailyJobOutcome::Failed);
    EXPECT_TRUE(test::exists(dir / "24050607.BRT"));
    EXPECT_FALSE(test::exists(dir / "240506.BRT.TMP"));
}

// One byte short of its count makes the file inconsistent; it is neither joined nor deleted.
TEST_F(DailyJobTest, InconsistentHourlyFileStays) {
    auto bytes = hourlyBrt(100, 2, {22.0f}).bytes();
    bytes.pop_back();
    test::writeBytes(dir / "24050600.BRT", bytes);
    EXPECT_EQ(runDailyJob(files, dir / "24050600.BRT", true), DailyJobOutcome::Inconsistent);
    EXPECT_TRUE(test::exists(dir / "24050600.BRT"));
    EXPECT_FALSE(test::exists(dir / "240506.BRT"));
}

// A 90 GHz file cannot join the 22 GHz daily file and is kept; NOTES.BRT has no daily name and is
// not joined.
TEST_F(DailyJobTest, FailedMergeKeepsTheHourlyFile) {
    hourlyBrt(100, 2, {22.0f}).write(dir / "240506.BRT");
    hourlyBrt(200, 2, {90.0f}).write(dir / "24050601.BRT");
    EXPECT_EQ(runDailyJob(files, dir / "24050601.BRT", true), DailyJobOutcome::Failed);
    EXPECT_TRUE(test::exists(dir / "24050601.BRT"));
    EXPECT_EQ(runDailyJob(files, dir / "NOTES.BRT", true), DailyJobOutcome::NotJoined);
}

} // namespace
} // namespace kalto
