/*
 * Checks BtViewer and HkViewer against files built with the viewer_files helpers. The tests cover
 * load outcomes for wrong, missing, cut and overlong files; the view and panels after loading;
 * zoom, move and the zoom-out stack; TRK sub-sample resolution; files that grow or shrink while
 * shown; value-axis ranges; and the drawing calls. The ViewerModel fixture gives each test its own
 * TempDir and a Files object on that path. NullSink and NullStrip only count the drawing calls
 * they receive, so tests compare counts instead of pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <fstream>
#include "fileio/files.h"
#include "viewer_files.h"
#include "viewers/bt_viewer.h"
#include "viewers/hk_viewer.h"

namespace kalto {
namespace {

using test::BtRecord;
using test::HkRecord;
using test::TempDir;

const ChartGeometry kChart{400, 430, 50, 30};

// curves counts beginCurve calls, and primitives counts span and segment calls together.
class NullSink final : public CurveSink {
public:
    int curves = 0;
    size_t primitives = 0;
    void beginCurve(int) override { ++curves; }
    void span(int, int, int) override { ++primitives; }
    void segment(double, double, double, double) override { ++primitives; }
};

// Counts fill calls, which stand for runs drawn in the strip.
class NullStrip final : public StripSink {
public:
    int fills = 0;
    void fill(int, int, bool) override { ++fills; }
};

class ViewerModel : public ::testing::Test {
protected:
    TempDir dir;
    // Members are built in declaration order, so dir exists before files reads its path.
    Files files{dir.path()};
    const int32_t start = 820000000; // 2026
    std::string brt() {
        // Makes 3600 records with 2 frequencies, which gives 4 temperature channels, times
        // start..start+3599, and header bounds 20 and 90 that enclose every generated value (the
        // highest is 62).
        return dir.write("A.BRT", test::btFile(test::kBrtCode, {22.24f, 31.4f}, 20, 90, test::brtRecords(2, start, 3600)));
    }
    // One frequency, so each record is 28 bytes.
    std::string hkd(const std::vector<HkRecord>& records) { return dir.write("A.HKD", test::hkdFile({22.24f}, records)); }
    // Tells whether the viewer has written its log file. Growth must not write it; a shrink must.
    bool logged() { return std::filesystem::exists(files.logFilePath()); }
};

TEST_F(ViewerModel, BtViewerRefusesAHousekeepingFile) {
    BtViewer v(files);
    // The HKD type code is not a BRT or TRK code; a missing file gives the same NotValid.
    EXPECT_EQ(v.load(hkd(test::hkRecords(1, start, 10))), DisplayOutcome::NotValid);
    EXPECT_FALSE(v.fileDisplayed());
    EXPECT_EQ(v.load(dir.path() + "MISSING.BRT"), DisplayOutcome::NotValid);
}

TEST_F(ViewerModel, TruncatedLastRecordIsInconsistent) {
    auto bytes = test::btFile(test::kBrtCode, {22.24f}, 20, 90, test::brtRecords(1, start, 10));
    // Dropping one byte leaves the last 20-byte record short. The two zero bytes added below make
    // the file one byte longer than its header's records.
    bytes.pop_back();
    BtViewer v(files);
    EXPECT_EQ(v.load(dir.write("CUT.BRT", bytes)), DisplayOutcome::Inconsistent);
    EXPECT_FALSE(v.fileDisplayed());
    bytes.push_back(0);
    bytes.push_back(0);
    EXPECT_EQ(v.load(dir.write("LONG.BRT", bytes)), DisplayOutcome::Inconsistent);
}

TEST_F(ViewerModel, LoadShowsTheFullViewAndPanels) {
    BtViewer v(files);
    ASSERT_EQ(v.load(brt()), DisplayOutcome::Shown);
    // After loading, the view spans the first to last record time and the header's minimum and
    // maximum.
    EXPECT_EQ(v.view(), (BtView{double(start), double(start + 3599), 20, 90}));
    EXPECT_EQ(v.depth(), 0);
    EXPECT_FALSE(v.canZoomOut());
    EXPECT_EQ(v.panels().fileName, "A.BRT");
    EXPECT_EQ(v.panels().samples, "3600");
    // The duration is the last time minus the first (3599), not the record count.
    EXPECT_EQ(v.panels().duration, "3599 sec");
    // Four labels, one per channel: 2 frequencies times 2 temperatures each.
    EXPECT_EQ(v.info().channelLabels.size(), 4u);
    EXPECT_EQ(v.viewRecords(), (RecordRange{0, 3600}));
    NullSink t, a;
    EXPECT_EQ(v.drawTemperatures(kChart, t), DrawOutcome::Drawn);
    EXPECT_EQ(t.curves, 4);
    EXPECT_EQ(v.drawAngles(kChart, a), DrawOutcome::Drawn);
    EXPECT_EQ(a.curves, 2);
}

TEST_F(ViewerModel, TwoZoomsAndTwoZoomOutsReturnToTheFullView) {
    BtViewer v(files);
    ASSERT_EQ(v.load(brt()), DisplayOutcome::Shown);
    const BtView full = v.view();
    // Each accepted zoom pushes the current view, and each zoomOut pops one.
    ASSERT_TRUE(v.zoom(kChart, {100, 50}, {300, 300}));
    const BtView first = v.view();
    ASSERT_TRUE(v.zoom(kChart, {60, 100}, {200, 200}));
    EXPECT_EQ(v.depth(), 2);
    EXPECT_TRUE(v.canZoomOut());
    ASSERT_TRUE(v.zoomOut());
    EXPECT_EQ(v.view(), first);
    ASSERT_TRUE(v.zoomOut());
    EXPECT_EQ(v.view(), full);
    EXPECT_FALSE(v.canZoomOut());
    EXPECT_FALSE(v.zoomOut());
    EXPECT_FALSE(v.zoom(kChart, {100, 100}, {104, 300})); // 4 px: nothing
    // A refused zoom pushes no level.
    EXPECT_EQ(v.depth(), 0);
}

TEST_F(ViewerModel, ZoomAndMoveStopAtTheLastLevel) {
    BtViewer v(files);
    ASSERT_EQ(v.load(brt()), DisplayOutcome::Shown);
    // Each one-pixel move is accepted and adds a level. After 99 levels the test expects zoom and
    // move to be refused and the view to stay unchanged.
    for (int i = 0; i < 99; ++i) ASSERT_TRUE(v.move(kChart, {200, 200}, {201, 200})) << i;
    const BtView last = v.view();
    EXPECT_FALSE(v.zoom(kChart, {100, 50}, {300, 300}));
    EXPECT_FALSE(v.move(kChart, {200, 200}, {100, 200}));
    EXPECT_EQ(v.view(), last);
    EXPECT_EQ(v.depth(), 99);
}

TEST_F(ViewerModel, MoveKeepsTheViewInsideTheFile) {
    BtViewer v(files);
    ASSERT_EQ(v.load(brt()), DisplayOutcome::Shown);
    ASSERT_TRUE(v.zoom(kChart, {100, 50}, {300, 300}));
    const double span = v.view().end - v.view().start;
    // This drag would put the start before the first record, so the view is expected to stop at
    // the file start and keep its span.
    ASSERT_TRUE(v.move(kChart, {100, 100}, {399, 100}));
    EXPECT_EQ(v.view().start, start);
    EXPECT_DOUBLE_EQ(v.view().end - v.view().start, span);
}

TEST_F(ViewerModel, TrackFileDrawsTheChosenSubSamples) {
    std::vector<BtRecord> records(20);
    for (int i = 0; i < 20; ++i) {
        records[size_t(i)].time = start + i;
        // One frequency in TRK, so 200 temperatures per record; each record has a constant value
        // so only the count of drawn pieces varies.
        records[size_t(i)].temperatures.assign(200, 100.0f + float(i));
    }
    BtViewer v(files);
    ASSERT_EQ(v.load(dir.write("S.TRK", test::btFile(test::kTrkCode, {22.0f}, 100, 120, records))),
              DisplayOutcome::Shown);
    ASSERT_TRUE(v.isTrack());
    EXPECT_EQ(v.resolution(), kDefaultTrackResolution);
    size_t previous = 0;
    // Going from index 2 to 0 must draw strictly more primitives each time, so lower indexes
    // sample more finely.
    for (size_t r : {2, 1, 0}) {
        v.setResolution(r);
        NullSink s;
        ASSERT_EQ(v.drawTemperatures(ChartGeometry{4000, 430, 50, 30}, s), DrawOutcome::Drawn);
        // Two curves even though the file has a single frequency.
        EXPECT_EQ(s.curves, 2);
        EXPECT_GT(s.primitives, previous) << r;
        previous = s.primitives;
    }
}

TEST_F(ViewerModel, FileThatGrowsWhileShownIsDrawnAsItWasOpened) {
    BtViewer v(files);
    const std::string path = brt();
    ASSERT_EQ(v.load(path), DisplayOutcome::Shown);
    NullSink before;
    ASSERT_EQ(v.drawTemperatures(kChart, before), DrawOutcome::Drawn);
    {
        std::ofstream grow(path, std::ios::binary | std::ios::app);
        // 28 bytes matches one BRT record for n = 2: time plus 4 temperatures plus 2 angles.
        const std::vector<char> record(4 + 4 * 6, 1);
        for (int i = 0; i < 100; ++i) grow.write(record.data(), std::streamsize(record.size()));
    }
    NullSink after;
    EXPECT_EQ(v.drawTemperatures(kChart, after), DrawOutcome::Drawn);
    // The appended records are ignored, so drawing matches what was drawn before the file grew.
    EXPECT_EQ(after.primitives, before.primitives);
    // A new view of the grown file is cut from the part that was opened.
    ASSERT_TRUE(v.zoom(kChart, {100, 50}, {300, 300}));
    NullSink zoomed;
    EXPECT_EQ(v.drawTemperatures(kChart, zoomed), DrawOutcome::Drawn);
    EXPECT_GT(zoomed.primitives, 0u);
    ASSERT_TRUE(v.zoomOut());
    NullSink back;
    EXPECT_EQ(v.drawTemperatures(kChart, back), DrawOutcome::Drawn);
    // Going back to the full view still draws only the records that were there at load.
    EXPECT_EQ(back.primitives, before.primitives);
    EXPECT_TRUE(v.fileDisplayed());
    EXPECT_FALSE(logged());
}

TEST_F(ViewerModel, HousekeepingFileThatGrowsWhileShownIsDrawnAsItWasOpened) {
    HkViewer v(files);
    const std::string path = hkd(test::hkRecords(1, start, 3000));
    ASSERT_EQ(v.load(path), DisplayOutcome::Shown);
    const ChartGeometry rainStrip{400, 12, 50, 0};
    NullSink before;
    NullStrip rainBefore;
    ASSERT_EQ(v.drawChart(HkChart::Temperature, kChart, before), DrawOutcome::Drawn);
    ASSERT_EQ(v.drawRain(rainStrip, rainBefore), DrawOutcome::Drawn);
    {
        std::ofstream grow(path, std::ios::binary | std::ios::app);
        // For HKD with n = 1 the same 28 bytes are one record: time, environment, receiver,
        // stability, pressure, rain and extra.
        const std::vector<char> record(4 + 4 * 6, 1);
        for (int i = 0; i < 100; ++i) grow.write(record.data(), std::streamsize(record.size()));
    }
    NullSink after;
    NullStrip rainAfter;
    EXPECT_EQ(v.drawChart(HkChart::Temperature, kChart, after), DrawOutcome::Drawn);
    EXPECT_EQ(v.drawRain(rainStrip, rainAfter), DrawOutcome::Drawn);
    EXPECT_EQ(after.primitives, before.primitives);
    EXPECT_EQ(rainAfter.fills, rainBefore.fills);
    // A zoom on the stability chart is expected to succeed here; the view is then checked through
    // the pressure chart.
    ASSERT_TRUE(v.zoom(HkChart::Stability, kChart, {100, 100}, {115, 200}));
    NullSink zoomed;
    EXPECT_EQ(v.drawChart(HkChart::Pressure, kChart, zoomed), DrawOutcome::Drawn);
    EXPECT_GT(zoomed.primitives, 0u);
    EXPECT_TRUE(v.fileDisplayed());
    EXPECT_FALSE(logged());
}

TEST_F(ViewerModel, FileThatShrinksWhileShownIsDropped) {
    BtViewer v(files);
    const std::string path = brt();
    ASSERT_EQ(v.load(path), DisplayOutcome::Shown);
    // 30 bytes is more than one 28-byte record, so the file now holds fewer records than the
    // viewer loaded.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 30);
    NullSink s;
    // The viewer finds the change only when it draws. It draws nothing, drops the file, and writes
    // the log.
    EXPECT_EQ(v.drawTemperatures(kChart, s), DrawOutcome::FileChanged);
    EXPECT_EQ(s.curves, 0);
    EXPECT_FALSE(v.fileDisplayed());
    EXPECT_TRUE(logged());
    EXPECT_EQ(v.drawTemperatures(kChart, s), DrawOutcome::NoFile);
    // Reloading fails as Inconsistent because the file size no longer fits the record count in its
    // header.
    EXPECT_EQ(v.load(path), DisplayOutcome::Inconsistent);
}

TEST_F(ViewerModel, HkViewerRefusesABrightnessTemperatureFile) {
    HkViewer v(files);
    EXPECT_EQ(v.load(brt()), DisplayOutcome::NotValid);
    auto bytes = test::hkdFile({22.24f}, test::hkRecords(1, start, 10));
    // Cutting 3 bytes leaves a partial last record, which gives Inconsistent rather than NotValid.
    bytes.resize(bytes.size() - 3);
    EXPECT_EQ(v.load(dir.write("CUT.HKD", bytes)), DisplayOutcome::Inconsistent);
}

TEST_F(ViewerModel, ConstantPressureShowsTwoHectopascals) {
    auto records = test::hkRecords(1, start, 100);
    for (auto& r : records) r.pressure = 1013.0f;
    HkViewer v(files);
    ASSERT_EQ(v.load(hkd(records)), DisplayOutcome::Shown);
    // A pressure range of zero width is widened to one hectopascal on each side, with ticks at
    // whole values.
    const AxisTicks p = v.valueTicks(HkChart::Pressure);
    EXPECT_EQ(p.bottom, 1012);
    EXPECT_EQ(p.top, 1014);
    EXPECT_EQ(p.values, (std::vector<double>{1012, 1013, 1014}));
}

TEST_F(ViewerModel, RangesFromTheSummariesEqualTheScanOfEveryRecord) {
    // Blocks with a value that is not finite, extremes in the last, partial block; the
    // long file has coarser summary levels, and values that are not finite deep inside
    // their coarse blocks.
    for (size_t count : {1000u, 40000u}) {
        auto records = test::hkRecords(3, start, count);
        for (size_t i = 0; i < records.size(); ++i) {
            records[i].environment = 270.0f + float(i % 37);
            // Each record sets one of its three stabilities to a value between 0 and 0.01.
            records[i].stabilities[i % 3] = 0.001f * float(i % 11);
            records[i].pressure = 1000.0f + float(i % 53) * 0.5f;
        }
        // A NaN receiver must not change the range, while the infinite environment below must make
        // temperatureTop infinite.
        records[70].receivers[1] = std::numeric_limits<float>::quiet_NaN();
        if (count < 20000) records[200].environment = std::numeric_limits<float>::infinity();
        records[300].pressure = -std::numeric_limits<float>::infinity();
        records[count - 1].stabilities[2] = 0.5f;
        records[count - 2].receivers[0] = 400.0f;
        if (count > 20000) {
            records[5000].stabilities[0] = std::numeric_limits<float>::quiet_NaN();
            records[20000].receivers[2] = 900.0f;
            records[33000].environment = -50.0f;
        }
        // Both passes use the same name, so the second pass overwrites the first file.
        const std::string path = dir.write("R.HKD", test::hkdFile({22.24f, 23.04f, 31.4f}, records));
        HkdFileInfo scanned;
        // Open_HKD_File scans every record and gives the reference ranges that the viewer's
        // summaries must equal.
        ASSERT_TRUE(Open_HKD_File(files, path, scanned));
        HkViewer v(files);
        ASSERT_EQ(v.load(path), DisplayOutcome::Shown);
        const HkdFileInfo& info = v.info();
        EXPECT_EQ(info.temperatureBottom, scanned.temperatureBottom) << count;
        EXPECT_EQ(info.temperatureTop, scanned.temperatureTop) << count;
        EXPECT_EQ(info.pressureBottom, scanned.pressureBottom) << count;
        EXPECT_EQ(info.pressureTop, scanned.pressureTop) << count;
        EXPECT_EQ(info.stabilityBottom, scanned.stabilityBottom) << count;
        EXPECT_EQ(info.stabilityTop, scanned.stabilityTop) << count;
        // Only the short file has the infinite environment, so only its temperature top may be
        // infinite.
        EXPECT_EQ(std::isinf(info.temperatureTop), count < 20000);
        if (count > 20000) {
            // The long file sets a receiver to 900 at record 20000, and the test expects a
            // temperature top of 902.
            EXPECT_EQ(info.temperatureTop, 902.0f);
        }
    }
}

TEST_F(ViewerModel, ZeroStabilitiesShowZeroToOneHundredth) {
    auto records = test::hkRecords(1, start, 100);
    // All stabilities are zero, which is a range of zero width.
    for (auto& r : records) r.stabilities.assign(1, 0.0f);
    HkViewer v(files);
    ASSERT_EQ(v.load(hkd(records)), DisplayOutcome::Shown);
    const AxisTicks s = v.valueTicks(HkChart::Stability);
    EXPECT_EQ(s.bottom, 0);
    // A zero-width stability range is shown as 0 to 0.01.
    EXPECT_DOUBLE_EQ(s.top, 0.01);
}

TEST_F(ViewerModel, HkZoomOnTemperatureAndStabilityCharts) {
    HkViewer v(files);
    ASSERT_EQ(v.load(hkd(test::hkRecords(1, start, 3500))), DisplayOutcome::Shown);
    const HkView full = v.view();
    // 3499 s over 350 px: 15 px are about 150 s.
    ASSERT_TRUE(v.zoom(HkChart::Temperature, kChart, {100, 100}, {115, 200}));
    // A zoom on the temperature chart changes only that chart's value range, not the time range.
    EXPECT_EQ(v.view().time, full.time);
    EXPECT_NE(v.view().value(HkChart::Temperature), full.value(HkChart::Temperature));
    ASSERT_TRUE(v.zoomOut());
    ASSERT_TRUE(v.zoom(HkChart::Stability, kChart, {100, 100}, {115, 200}));
    // A zoom on the stability chart changes the time range and leaves the temperature and pressure
    // value ranges unchanged.
    EXPECT_NE(v.view().time, full.time);
    EXPECT_EQ(v.view().value(HkChart::Temperature), full.value(HkChart::Temperature));
    EXPECT_EQ(v.view().value(HkChart::Pressure), full.value(HkChart::Pressure));
    ASSERT_TRUE(v.zoomOut());
    // One zoomOut after each zoom brings back exactly the view from loading.
    EXPECT_EQ(v.view(), full);
    EXPECT_FALSE(v.canZoomOut());
}

TEST_F(ViewerModel, HkChartsDrawEveryReceiverAndTheRainStrip) {
    HkViewer v(files);
    ASSERT_EQ(v.load(hkd(test::hkRecords(1, start, 600))), DisplayOutcome::Shown);
    NullSink p, t, s;
    EXPECT_EQ(v.drawChart(HkChart::Pressure, kChart, p), DrawOutcome::Drawn);
    EXPECT_EQ(v.drawChart(HkChart::Temperature, kChart, t), DrawOutcome::Drawn);
    EXPECT_EQ(v.drawChart(HkChart::Stability, kChart, s), DrawOutcome::Drawn);
    EXPECT_EQ(p.curves, 1);
    // One frequency still gives two temperature curves.
    EXPECT_EQ(t.curves, 2);
    EXPECT_EQ(s.curves, 1);
    NullStrip rain;
    EXPECT_EQ(v.drawRain(ChartGeometry{400, 12, 50, 0}, rain), DrawOutcome::Drawn);
    // 600 records with the flag changing every 10 give 600 / 10 = 60 runs.
    EXPECT_GE(rain.fills, 60); // the flag changes every 10 s
}

} // namespace
} // namespace kalto
