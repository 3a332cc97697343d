/*
 * Drives the absolute-calibration sequence, the adjustment scan and the sky-tip result encoding
 * against the simulated instrument, with time moved only by explicit timestamps. The calibration
 * tests share one `Bench`, which builds an instrument, its calibration store and an
 * `AbsoluteCalibration` over both. Each test moves the procedure with `advanceTo` and `proceed`
 * and reads its phase through `status`. The adjustment-scan test pulls points one at a time with
 * `takePoint` until none remain, then redoes the host's search for the strongest point. The layout
 * test writes a `SkyTipResult` and checks its byte count and one field's offset.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include "common/byte_writer.h"
#include "measurement/absolute_calibration.h"
#include "measurement/adjustment_scan.h"
#include "measurement/calibration_store.h"
#include "measurement/status_records.h"
#include "protocol/command_codes.h"
#include "radiometer_world.h"
#include "sim_test_support.h"

using namespace kalto;
using namespace kalto::sim;
using namespace kalto::sim::test;

namespace {
// Owns one calibration setup per test, and the optional abort choice makes the cold stage fail on
// purpose.
struct Bench {
    explicit Bench(AbsoluteCalibration::Abort abort = AbsoluteCalibration::Abort::None)
        : instrument(config(), kMorning), store(instrument.config(), instrument.electronics(), kMorning),
          calibration(instrument, store, abort) {}
    static const InstrumentConfig& config() {
        // The lambda runs once, on the first call, so every `Bench` shares this rain-free
        // configuration and the instrument's reference to it stays valid for the whole run.
        static InstrumentConfig c = [] {
            InstrumentConfig x;
            x.rain = RainSetting::Never;
            return x;
        }();
        return c;
    }
    // Reads the phase at time `t` without moving the procedure forward.
    int32_t phaseAt(double t) { return calibration.status(t).phase; }

    // Members are built in declaration order, so this order is needed: the store reads the
    // instrument's config and electronics, and the calibration holds both.
    InstrumentModel instrument;
    CalibrationStore store;
    AbsoluteCalibration calibration;
};
}

TEST(AbsoluteCalibration, WalksThroughItsPhasesAndSavesTheResult) {
    Bench b;
    const double t0 = kMorning;
    // The third argument picks the slot the result is saved to, as `history(3)` and `current(3)`
    // show below, and 1013.25 hPa gives the returned nitrogen temperature of about 77.36 K.
    const float nitrogen = b.calibration.start(true, 1013.25f, 3, 10, t0);
    EXPECT_NEAR(nitrogen, 77.36, 0.01);
    EXPECT_NEAR(AbsoluteCalibration::nitrogenBoilingPoint(950), 76.86, 0.01) << "lower pressure, colder nitrogen";
    EXPECT_TRUE(b.calibration.active());
    EXPECT_EQ(b.phaseAt(t0 + 5), AbsoluteCalibration::kInternalAmbient);
    EXPECT_EQ(b.calibration.status(t0 + 5).seconds, 5);
    // `advanceTo` only moves time. The two operator-change phases stay put until `proceed` is
    // called, as the check at t0 + 100 shows.
    b.calibration.advanceTo(t0 + 11);
    EXPECT_EQ(b.phaseAt(t0 + 11), AbsoluteCalibration::kChangeToAmbient);
    b.calibration.advanceTo(t0 + 100);
    EXPECT_EQ(b.phaseAt(t0 + 100), AbsoluteCalibration::kChangeToAmbient) << "it waits for the operator";
    b.calibration.proceed(t0 + 100);
    b.calibration.advanceTo(t0 + 111);
    EXPECT_EQ(b.phaseAt(t0 + 111), AbsoluteCalibration::kChangeToCold);
    b.calibration.proceed(t0 + 111);
    // Four seconds after the operator confirms the cold target, the procedure is measuring it
    // without the noise diode.
    const auto cold = b.calibration.status(t0 + 115);
    EXPECT_EQ(cold.phase, AbsoluteCalibration::kCold);
    b.calibration.advanceTo(t0 + 125);
    const auto coldNoise = b.calibration.status(t0 + 125);
    EXPECT_EQ(coldNoise.phase, AbsoluteCalibration::kColdNoise);
    EXPECT_GT(coldNoise.voltageH, cold.voltageH) << "the noise diode adds to the cold target";
    b.calibration.advanceTo(t0 + 140);
    EXPECT_EQ(b.phaseAt(t0 + 140), AbsoluteCalibration::kResults);
    // The first brightness should come back within 0.5 K of the cold-load temperature that was
    // computed at the start.
    EXPECT_NEAR(b.calibration.results().brightness[0], nitrogen, 0.5);
    // Counts the entries before saving, so the check after `proceed` shows that exactly one entry
    // was added.
    const size_t before = b.store.history(3).size();
    b.calibration.proceed(t0 + 140);
    EXPECT_EQ(b.phaseAt(t0 + 141), AbsoluteCalibration::kSaved);
    EXPECT_FALSE(b.calibration.active());
    ASSERT_EQ(b.store.history(3).size(), before + 1);
    EXPECT_EQ(b.store.current(3).type, kAbsolute);
    // The saved time is the moment `proceed` accepted the results, t0 + 140, cast to whole
    // seconds.
    EXPECT_EQ(b.store.current(3).time, static_cast<int32_t>(t0 + 140));
    EXPECT_FLOAT_EQ(b.store.current(3).coldLoad, nitrogen);
}

TEST(AbsoluteCalibration, CancelEndsAnyPhaseAndAbortsComeFromTheColdTarget) {
    Bench b;
    b.calibration.start(false, 0, 1, 10, kMorning);
    b.calibration.cancel(kMorning + 3);
    EXPECT_EQ(b.phaseAt(kMorning + 4), AbsoluteCalibration::kCancelled);
    EXPECT_FALSE(b.calibration.active());

    // With `Abort::Cold`, both operator steps are confirmed as usual, and by t0 + 31 the cold
    // stage has ended the procedure.
    Bench aborting(AbsoluteCalibration::Abort::Cold);
    aborting.calibration.start(false, 0, 1, 10, kMorning);
    aborting.calibration.advanceTo(kMorning + 10);
    aborting.calibration.proceed(kMorning + 10);
    aborting.calibration.advanceTo(kMorning + 20);
    aborting.calibration.proceed(kMorning + 20);
    aborting.calibration.advanceTo(kMorning + 31);
    EXPECT_EQ(aborting.phaseAt(kMorning + 31), AbsoluteCalibration::kNoColdResponse);
    EXPECT_FALSE(aborting.calibration.active());
}

TEST(AbsoluteCalibration, UnknownReceiverDoesNotStart) {
    Bench b;
    // Slot 9 is refused, so `start` leaves the procedure idle rather than half started.
    b.calibration.start(false, 0, 9, 10, kMorning);
    EXPECT_FALSE(b.calibration.active());
    EXPECT_EQ(b.phaseAt(kMorning), AbsoluteCalibration::kIdle);
}

TEST(AdjustmentScan, StrongestPointLiesWhereTheMisalignmentPutsTheSun) {
    InstrumentConfig config;
    config.rain = RainSetting::Never;
    config.azimuthMisalignment = 1.5;
    const double noon = kMorning + 2 * 3600;
    InstrumentModel instrument(config, noon);
    Positioner positioner(true, noon);
    NoiseSource noise(3);
    AdjustmentScan scan(instrument, positioner, noise);
    const int points = 31;
    const float span = 15;
    scan.start(false, points, span, noon);
    EXPECT_TRUE(scan.active());
    scan.advanceTo(noon + 600);
    std::vector<AdjustmentPoint> got;
    for (AdjustmentPoint p; scan.takePoint(p);) got.push_back(p);
    ASSERT_EQ(got.size(), static_cast<size_t>(points));
    EXPECT_FALSE(scan.active()) << "every point fetched";
    // The host's evaluation: the receiver's h channel, the first strongest point.
    size_t best = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].index, static_cast<int32_t>(i));
        ASSERT_EQ(got[i].values.size(), 12u);
        // The strict comparison keeps the earliest of equal maxima, which is the "first strongest
        // point" the host picks.
        if (got[i].values[8] > got[best].values[8]) best = i;
    }
    // With 31 points over 15 degrees the step is 15 / 30 = 0.5, so the tolerance is one step plus
    // 0.1, that is 0.6.
    const double step = span / (points - 1);
    const double misalignment = got[best].angle - (got[0].angle - span / 2 + best * step);
    EXPECT_NEAR(misalignment, 1.5, step + 0.1);
}

TEST(SkyTipResultLayout, FitDataOnlyForChannelsWithAStatus) {
    SkyTipResult r;
    const int channels = 4, k = 3;
    r.time = 1000;
    for (auto* block : {&r.gain, &r.systemTemperature, &r.correlation, &r.chiSquare, &r.noiseTemperature})
        block->assign(channels, 1.0f);
    r.status = {2, 0, 1, 0};
    r.airmass = {1.0f, 2.0f, 3.0f};
    r.voltages.assign(channels * (k + 1), 0.5f);
    r.fits.resize(channels);
    for (int c : {0, 2}) r.fits[c] = {{0.1f, 0.2f, 0.3f}, 0.0f, 0.1f};
    ByteWriter w;
    writeSkyTipResult(w, r);
    // time, five blocks of 2n floats, 2n statuses, k, airmass, voltages, two fitted channels.
    EXPECT_EQ(w.size(), 4u + 5 * 4 * channels + 4 * channels + 4 + 4 * k + 4 * channels * (k + 1) + 2 * 4 * (k + 2));
    const auto& bytes = w.bytes();
    int32_t status1 = -1;
    // The statuses begin after the 4-byte time and the 80 bytes of float blocks, so offset 88 is
    // the second status, which was set to 0.
    std::memcpy(&status1, bytes.data() + 4 + 5 * 4 * channels + 4, 4);
    EXPECT_EQ(status1, 0);
}
