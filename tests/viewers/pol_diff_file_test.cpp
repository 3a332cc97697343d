/*
 * Tests the loader that turns brightness-temperature and track files into curves of per-frequency
 * polarisation differences, each the second temperature of a pair minus the first. Each test
 * builds records with pairRecords or by hand, writes them with test::btFile into a TempDir, loads
 * them through PolDiffFile::load with a Files, and then asks picture for a frame and, for track
 * files, a sub-sample step. The picture holds one list of runs per frequency, an axis and a state.
 * The tests cover holes and pauses splitting runs, per-column reduction that keeps the extremes,
 * and the states for files without pairs or of another kind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fileio/files.h"
#include "viewers/pol_diff_file.h"
#include "viewers/viewer_files.h"

using namespace kalto;

namespace {

// Time of the first record; pairRecords steps each later record one second on from here.
constexpr int32_t kStart = 820000000;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Each sample in its own column: wide enough that nothing is reduced.
PolDiffFrame wideFrame(double start, double end) { return {start, end, 50 + 100 * int(end - start + 1), 50}; }

// Keeps only the values of a run and drops x, so curves can be compared with plain lists.
std::vector<float> values(const PolDiffRun& run) {
    std::vector<float> out;
    for (const CurvePoint& p : run) out.push_back(p.value);
    return out;
}

// n frequencies; receiver r's pair (h, v) = (100 + r, 100 + r + d(i, r)).
std::vector<test::BtRecord> pairRecords(uint32_t n, uint32_t count, float (*d)(uint32_t, uint32_t)) {
    // One record for each one-second step, each holding n pairs, so its difference for receiver r
    // is exactly d(i, r).
    std::vector<test::BtRecord> out(count);
    for (uint32_t i = 0; i < count; ++i) {
        out[i].time = kStart + int32_t(i);
        for (uint32_t r = 0; r < n; ++r) {
            out[i].temperatures.push_back(100.0f + float(r));
            out[i].temperatures.push_back(100.0f + float(r) + d(i, r));
        }
    }
    return out;
}

} // namespace

// The cases put the valid range as 0 included and 20000 excluded: {0, 0} gives 0, while {10,
// 20000} gives a hole.
TEST(PolDiffFile, PairIsSecondMinusFirstAndInvalidTemperaturesAreHoles) {
    struct Case {
        float first, second, expected;
    };
    const Case cases[] = {
        {100.0f, 102.5f, 2.5f}, {250.0f, 240.0f, -10.0f}, {0.0f, 0.0f, 0.0f},          // valid pairs
        {-0.5f, 10.0f, kNaN},   {10.0f, 20000.0f, kNaN},  {25000.0f, 10.0f, kNaN},     // outside 0 .. 20000
        {kNaN, 10.0f, kNaN},    {10.0f, INFINITY, kNaN},
    };
    for (const Case& c : cases) {
        const float pd = polDiffOfPair(c.first, c.second);
        // NaN never compares equal, so holes are checked with isnan rather than EXPECT_FLOAT_EQ.
        if (std::isnan(c.expected)) EXPECT_TRUE(std::isnan(pd)) << c.first << " " << c.second;
        else EXPECT_FLOAT_EQ(pd, c.expected) << c.first << " " << c.second;
    }
}

TEST(PolDiffFile, CurvesPerFrequencyWithTheAxisAroundTheValues) {
    test::TempDir dir;
    // Receiver 0 differs by 0, 1, 2, 3, 4 and receiver 1 by 0, -2, -4, -6, -8.
    auto records = pairRecords(2, 5, [](uint32_t i, uint32_t r) { return r == 0 ? float(i) : -2.0f * float(i); });
    const std::string path = dir.write("A.BRT", test::btFile(test::kBrtCode, {22.24f, 31.4f}, 0, 400, records));
    Files files;
    PolDiffFile file;
    ASSERT_TRUE(file.load(files, path));
    EXPECT_EQ(file.state(), PolDiffFileState::Shown);
    ASSERT_EQ(file.info().frequencyLabels.size(), 2u);

    // The frame covers all five records; with no hole or pause each frequency has a single run.
    const PolDiffPicture p = file.picture(wideFrame(kStart, kStart + 4));
    EXPECT_EQ(p.state, PolDiffFileState::Shown);
    ASSERT_EQ(p.curves.size(), 2u);
    ASSERT_EQ(p.curves[0].size(), 1u);
    EXPECT_EQ(values(p.curves[0][0]), (std::vector<float>{0, 1, 2, 3, 4}));
    EXPECT_EQ(values(p.curves[1][0]), (std::vector<float>{0, -2, -4, -6, -8}));
    // From -8 to 4 K, with 3 K beside each end, as the live monitor widens its axis.
    EXPECT_FLOAT_EQ(p.axis.bottom, -11.0f);
    // The span is top minus bottom: 7 - (-11) = 18.
    EXPECT_FLOAT_EQ(p.axis.top, 7.0f);
    EXPECT_FLOAT_EQ(p.axis.span, 18.0f);
    // The first sample at the left margin, the last at the right edge.
    EXPECT_DOUBLE_EQ(p.curves[0][0].front().x, 50.0);
    // wideFrame(kStart, kStart + 4) is 50 + 100 * 5 = 550 wide, so the last sample lands at x =
    // 550.
    EXPECT_DOUBLE_EQ(p.curves[0][0].back().x, 50.0 + 100 * 5);

    // The viewer's time range: only records 2 .. 3.
    const PolDiffPicture part = file.picture(wideFrame(kStart + 2, kStart + 3));
    EXPECT_EQ(values(part.curves[0][0]), (std::vector<float>{2, 3}));
    EXPECT_FLOAT_EQ(part.axis.bottom, -6.0f - 3.0f);
    EXPECT_FLOAT_EQ(part.axis.top, 3.0f + 3.0f);

    // A frame after the last record selects nothing, which gives its own state and a non-empty
    // message.
    const PolDiffPicture none = file.picture(wideFrame(kStart + 10, kStart + 20));
    EXPECT_EQ(none.state, PolDiffFileState::NoSamples);
    EXPECT_FALSE(polDiffStateText(none.state).empty());
}

TEST(PolDiffFile, InvalidSamplesAndPausesCutTheCurve) {
    test::TempDir dir;
    // Every difference is 1, so the axis is expected at 1 - 3 .. 1 + 3 = -2 .. 4.
    auto records = pairRecords(1, 10, [](uint32_t i, uint32_t) { return 1.0f; });
    // Second temperature of sample 3 is outside the valid range, so polDiffOfPair gives a hole
    // there.
    records[3].temperatures[1] = 25000.0f; // a hole in the curve, not drawn, not in the axis
    records[7].time += 60;                 // a pause of a minute after six one-second steps
    records[8].time += 60;
    records[9].time += 60;
    const std::string path = dir.write("B.BRT", test::btFile(test::kBrtCode, {22.24f}, 0, 25000, records));
    Files files;
    PolDiffFile file;
    ASSERT_TRUE(file.load(files, path));
    // The last record now sits at kStart + 9 + 60 = kStart + 69, the end of this frame.
    const PolDiffPicture p = file.picture(wideFrame(kStart, kStart + 69));
    ASSERT_EQ(p.curves.size(), 1u);
    // Three runs: one cut by the hole at sample 3 and one by the jump of 60 s before sample 7.
    ASSERT_EQ(p.curves[0].size(), 3u);
    EXPECT_EQ(p.curves[0][0].size(), 3u); // samples 0 .. 2
    EXPECT_EQ(p.curves[0][1].size(), 3u); // 4 .. 6
    EXPECT_EQ(p.curves[0][2].size(), 3u); // 7 .. 9, after the pause
    EXPECT_FLOAT_EQ(p.axis.bottom, -2.0f);
    EXPECT_FLOAT_EQ(p.axis.top, 4.0f);
}

TEST(PolDiffFile, LongRecordsAreReducedPerColumnKeepingTheExtremes) {
    test::TempDir dir;
    // Differences cycle from -10.0 up to 9.9 in steps of 0.1, repeating every 200 records.
    auto records = pairRecords(1, 10000, [](uint32_t i, uint32_t) { return float(int(i % 200) - 100) / 10.0f; });
    const std::string path = dir.write("C.BRT", test::btFile(test::kBrtCode, {22.24f}, 0, 400, records));
    Files files;
    PolDiffFile file;
    ASSERT_TRUE(file.load(files, path));
    // 10000 records over a plot from x = 50 to 450, so many samples share each column.
    const PolDiffPicture p = file.picture({kStart, kStart + 9999, 450, 50});
    ASSERT_EQ(p.curves[0].size(), 1u);
    const PolDiffRun& run = p.curves[0][0];
    // Bounds the run at four points for each of 401 columns.
    EXPECT_LE(run.size(), 4u * 401u);
    float lo = 1e9f, hi = -1e9f;
    for (const CurvePoint& c : run) {
        lo = std::min(lo, c.value);
        hi = std::max(hi, c.value);
        EXPECT_GE(c.x, 50.0);
        EXPECT_LE(c.x, 450.0);
    }
    // The extremes of the cycle, -10 and 9.9, still appear after reduction.
    EXPECT_FLOAT_EQ(lo, -10.0f);
    EXPECT_FLOAT_EQ(hi, 9.9f);
}

TEST(PolDiffFile, TrackFilesChartEverySubSampleAtTheChosenStep) {
    test::TempDir dir;
    std::vector<test::BtRecord> records(2);
    for (uint32_t b = 0; b < 2; ++b) {
        records[b].time = kStart + int32_t(b);
        for (uint32_t k = 0; k < 100; ++k) {
            records[b].temperatures.push_back(50.0f);
            // Sub-sample k of record b differs by b + k / 100, so each value tells its place in
            // time.
            records[b].temperatures.push_back(50.0f + float(k) / 100.0f + float(b));
        }
    }
    const std::string path = dir.write("D.TRK", test::btFile(test::kTrkCode, {22.24f}, 0, 400, records));
    Files files;
    PolDiffFile file;
    ASSERT_TRUE(file.load(files, path));
    // A 20000-pixel plot over two seconds, so no sub-samples share a column.
    const PolDiffFrame frame{kStart, kStart + 2, 50 + 20000, 50};
    const PolDiffPicture every = file.picture(frame, 1);
    ASSERT_EQ(every.curves[0].size(), 1u);
    ASSERT_EQ(every.curves[0][0].size(), 200u);
    // Index 150 is record 1, sub-sample 50: value 1 + 0.5, drawn at time kStart + 1.5, so
    // sub-samples are spread evenly through their second.
    EXPECT_NEAR(every.curves[0][0][150].value, 1.5f, 1e-4);
    EXPECT_NEAR(every.curves[0][0][150].x, frame.xOf(kStart + 1.5), 1e-9);
    const PolDiffPicture tenth = file.picture(frame, 10);
    // Step 10 keeps 10 of the 100 sub-samples in each of the two records; step 100 keeps one per
    // record.
    EXPECT_EQ(tenth.curves[0][0].size(), 20u);
    EXPECT_EQ(file.picture(frame, 100).curves[0][0].size(), 2u);
}

TEST(PolDiffFile, FilesWithoutPairsAndFilesOfOtherKinds) {
    test::TempDir dir;
    std::vector<test::BtRecord> noPairs(3);
    // Records with times but no temperatures, written with no frequencies, so the file holds no
    // pairs.
    for (uint32_t i = 0; i < 3; ++i) noPairs[i].time = kStart + int32_t(i);
    const std::string empty = dir.write("E.BRT", test::btFile(test::kBrtCode, {}, 0, 0, noPairs));
    const std::string hkd = dir.write("F.HKD", test::hkdFile({22.24f}, test::hkRecords(1, kStart, 3)));
    Files files;
    PolDiffFile file;
    // Before any load the state is NoFile.
    EXPECT_EQ(file.state(), PolDiffFileState::NoFile);
    ASSERT_TRUE(file.load(files, empty));
    EXPECT_EQ(file.state(), PolDiffFileState::NoPairs);
    const PolDiffPicture p = file.picture(wideFrame(kStart, kStart + 2));
    EXPECT_EQ(p.state, PolDiffFileState::NoPairs);
    EXPECT_TRUE(p.curves.empty());
    EXPECT_EQ(polDiffStateText(p.state), "No polarisation pairs: the file holds no frequency.");
    // A housekeeping file is refused, and the earlier load is dropped back to NoFile.
    EXPECT_FALSE(file.load(files, hkd));
    EXPECT_EQ(file.state(), PolDiffFileState::NoFile);
    // The Shown state has no message text.
    EXPECT_TRUE(polDiffStateText(PolDiffFileState::Shown).empty());
}
