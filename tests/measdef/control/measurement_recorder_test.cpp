/*
 * Checks that MeasurementRecorder routes measurement data replies into the live data files and
 * charts, and sky tip results into the calibration log. The fixture wires one scratch directory
 * into Files, TempDataFiles, LiveStorage and the recorder. A reply carrying measurement
 * information opens files named after its base name, and later replies add samples to them.
 * skyTipRecord is also checked on its own, for how fits land on channels.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include "datafiles/live/live_charts.h"
#include "datafiles/test_support.h"
#include "measdef/control/measurement_recorder.h"

namespace kalto {
namespace {

// Copies four bytes at the offset into an int32 in host byte order; memcpy avoids an unaligned
// read.
int32_t i32At(const std::vector<uint8_t>& b, size_t at) {
    int32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

class RecorderTest : public ::testing::Test {
protected:
    // Creates the three directories first, so that storage and the log point into existing paths.
    void SetUp() override {
        for (const char* d : {"TEMP", "DATA", "LOG"}) std::filesystem::create_directories(dir / d);
        StorageSettings s;
        s.dirs.data = dir / "DATA/";
        s.dirs.temp = dir / "TEMP/";
        storage.setSettings(s);
        storage.setFrequencies(frequencies);
        recorder.setLogDirectory(dir / "LOG/");
        recorder.setChannels(2, frequencies);
    }

    MeasurementDataReply reply(int32_t time) const {
        MeasurementDataReply r;
        r.brt = BrtSample{time, std::vector<float>(4, 250.0f), 45.0f, 180.0f};
        r.hkd = HkdSample{time, std::vector<float>(8, 290.0f)};
        // Each tracking value is 5860 times kTrkKelvinPerCount, which the chart is expected to
        // show as 293.
        r.trk = TrkBlock{time, std::vector<float>(400, 5860 * kTrkKelvinPerCount), 45.0f, 180.0f};
        return r;
    }

    SkyTipResult skyTip(int32_t time) const {
        SkyTipResult t;
        t.time = time;
        t.gain = t.systemTemperature = t.correlation = t.chiSquare = t.noiseTemperature = std::vector<float>(4, 1.0f);
        t.status = {2, 1, 0, 2};
        t.airmass = {1.0f, 2.0f, 3.0f};
        t.voltages = std::vector<std::vector<float>>(4, std::vector<float>(4, 0.5f));
        // Fits exist only for channels 0, 1 and 3, so channel 2 has none.
        for (int c : {0, 1, 3}) t.fits.push_back({c, {0.1f, 0.2f, 0.3f}, 0.01f, 0.1f});
        t.fits.push_back({9, {0.1f, 0.2f, 0.3f}, 0.0f, 0.0f}); // beyond the channels: ignored
        return t;
    }

    // Members are built in declaration order, so files, temp and charts exist before storage takes
    // them, and storage exists before the recorder.
    test::ScratchDir dir;
    std::vector<float> frequencies{22.235f, 31.4f};
    Files files{dir / "LOG/"};
    TempDataFiles temp{files, dir / "TEMP/"};
    LiveCharts charts;
    LiveStorage storage{files, temp, &charts};
    MeasurementRecorder recorder{files, storage};
};

TEST_F(RecorderTest, NoticeSamplesAndFinish) {
    MeasurementDataReply first = reply(1000);
    MeasurementInformation info;
    info.baseName = "MEAS";
    info.duration = -1;
    first.information = info;
    // Only the reply that carries information reports new files; the next reply adds to them.
    EXPECT_TRUE(recorder.handle(first).newFiles);
    EXPECT_FALSE(recorder.handle(reply(1001)).newFiles);
    ASSERT_TRUE(recorder.information());
    EXPECT_EQ(recorder.information()->baseName, "MEAS");
    // The files are expected under DATA only after the storage is closed.
    storage.Close_Data_Files();
    for (const char* name : {"MEAS.BRT", "MEAS.TRK", "MEAS.HKD"})
        EXPECT_TRUE(std::filesystem::exists(dir / (std::string("DATA/") + name))) << name;
    const auto brt = test::readBytes(dir / "DATA/MEAS.BRT");
    EXPECT_EQ(i32At(brt, 4), 2);
    // The angles follow the temperatures in each record.
    float elevation = 0;
    // 28 bytes come before the first record, which starts with a 4-byte time and 16 bytes of four
    // float temperatures, so this offset reaches its elevation.
    std::memcpy(&elevation, brt.data() + 28 + 4 + 16, 4);
    EXPECT_EQ(elevation, 45.0f);
    EXPECT_EQ(charts.trk().ring().valueAt(0, 0), 293.0f);
}

TEST_F(RecorderTest, SkyTipResultCreatesTheCalibrationLog) {
    MeasurementDataReply r;
    r.skyTip = skyTip(5000);
    const auto handled = recorder.handle(r);
    EXPECT_TRUE(handled.skyTipResult);
    EXPECT_TRUE(handled.skyTipLogged);
    const auto log = test::readBytes(dir / "LOG/CAL.LOG");
    // At least 28 bytes must be present before the int32 fields up to byte 16 are read.
    ASSERT_GE(log.size(), 28u);
    EXPECT_EQ(i32At(log, 0), 657644);
    EXPECT_EQ(i32At(log, 4), 5000);
    EXPECT_EQ(i32At(log, 8), 5000);
    // The int32 at byte 12 goes from 1 here to 2 once a second result at 5600 is logged to the
    // same CAL.LOG.
    EXPECT_EQ(i32At(log, 12), 1);
    EXPECT_EQ(i32At(log, 16), 2);
    r.skyTip = skyTip(5600);
    recorder.handle(r);
    EXPECT_EQ(i32At(test::readBytes(dir / "LOG/CAL.LOG"), 12), 2);
}

TEST(SkyTipRecord, FitsLandOnTheirChannels) {
    SkyTipResult t;
    t.time = 7;
    t.gain = t.systemTemperature = t.correlation = t.chiSquare = t.noiseTemperature = std::vector<float>(4, 1.0f);
    t.status = {0, 2, 0, 1};
    t.airmass = {1.0f, 2.0f};
    t.voltages = std::vector<std::vector<float>>(4, {0.1f, 0.2f, 0.3f});
    // Fits are placed by their channel field: channels 1 and 3 fill those slots, channel 0 keeps
    // zeroed values, and the fit for -1 is dropped.
    t.fits = {{1, {0.5f, 0.6f}, 0.05f, 0.2f}, {3, {0.7f, 0.8f}, 0.06f, 0.3f}, {-1, {1.0f, 1.0f}, 1.0f, 1.0f}};
    const SkyTipRecord e = skyTipRecord(t);
    // The channel count and airmassPoints match the four-entry vectors and the two airmass values.
    EXPECT_EQ(e.channels, 4);
    EXPECT_EQ(e.airmassPoints, 2);
    EXPECT_EQ(e.fits[1].opacities[1], 0.6f);
    EXPECT_EQ(e.fits[3].slope, 0.3f);
    EXPECT_EQ(e.fits[0].intercept, 0.0f);
    EXPECT_EQ(e.voltages[2][2], 0.3f);
    EXPECT_EQ(e.status[3], 1);
}

} // namespace
} // namespace kalto
