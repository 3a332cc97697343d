/*
 * Runs the batch engine through EngineHarness on simulated time and checks what it records: file
 * notices, brightness and housekeeping samples, sky-tip results and tracking blocks. zenith and
 * limited build definitions for unlimited and duration-limited runs. groups splits the record
 * stream at each MeasurementInfo notice, so a test can inspect one data file at a time. Tests
 * start a batch, advance the clock with runTo, advanceTo or drain, and may call halt, resume,
 * terminate and other engine commands in between. The last test checks the fourteen filename
 * conventions on their own.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "engine_support.h"
#include "measurement/file_naming.h"
#include "protocol/command_codes.h"

using namespace kalto;
using namespace kalto::sim;
using namespace kalto::sim::test;

namespace {
constexpr double kHour = 3600;

// An unlimited measurement at the zenith: the antenna is in position from the start.
DefinitionBytes zenith(int32_t brtSeconds = 10, int32_t hkdSeconds = 60) {
    DefinitionBytes d;
    d.elevation = 90;
    d.azimuth = 0;
    d.brtSeconds = brtSeconds;
    d.hkdSeconds = hkdSeconds;
    return d;
}

// Housekeeping every 10 s. Termination 0 with stop mode 0 makes durationOrStop a duration in
// seconds.
DefinitionBytes limited(int32_t seconds, int32_t brtSeconds = 1) {
    DefinitionBytes d = zenith(brtSeconds, 10);
    d.termination = 0;
    d.stopMode = 0;
    d.durationOrStop = seconds;
    return d;
}

// Records between notices: one group per data file.
struct FileGroup {
    MeasurementInfo info;
    std::vector<int32_t> brt, hkd;
};

// The stream must open with a notice, since samples are appended to out.back().
std::vector<FileGroup> groups(const std::vector<MeasurementRecord>& records) {
    std::vector<FileGroup> out;
    for (const auto& r : records) {
        // Only notices and brightness and housekeeping samples are grouped; other record kinds are
        // skipped.
        if (auto* info = std::get_if<MeasurementInfo>(&r)) out.push_back({*info, {}, {}});
        else if (auto* b = std::get_if<BrtSample>(&r)) out.back().brt.push_back(b->time);
        else if (auto* h = std::get_if<HkdSample>(&r)) out.back().hkd.push_back(h->time);
    }
    return out;
}
}

TEST(BatchEngine, UnlimitedMeasurementBeginsAFileEveryHourNamedByItsConvention) {
    EngineHarness h;
    h.start({zenith()});
    EXPECT_EQ(h.engine.mode(), kMeasuring);
    // Three hours and 5 s: three full files, plus the notice opening the fourth, whose first
    // sample is not due until 10 s in.
    const auto files = groups(h.runTo(kMorning + 3 * kHour + 5));
    ASSERT_EQ(files.size(), 4u) << "10:00, 11:00, 12:00 and the notice at 13:00";
    const char* names[] = {"24050610", "24050611", "24050612", "24050613"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& f = files[i];
        EXPECT_EQ(f.info.baseName, names[i]);
        EXPECT_EQ(f.info.duration, -1);
        EXPECT_EQ(f.info.stop, -1);
        // Every file reports the batch start, not its own hour.
        EXPECT_EQ(f.info.start, static_cast<int32_t>(kMorning));
        // 3600 s gives 360 samples at 10 s and 60 housekeeping samples at 60 s.
        ASSERT_EQ(f.brt.size(), 360u);
        ASSERT_EQ(f.hkd.size(), 60u);
        // Samples end their integration within the file's hour, the last one on the hour.
        EXPECT_EQ(f.brt.front(), static_cast<int32_t>(kMorning + i * kHour + 10));
        EXPECT_EQ(f.brt.back(), static_cast<int32_t>(kMorning + (i + 1) * kHour));
        for (size_t k = 1; k < f.brt.size(); ++k) ASSERT_EQ(f.brt[k] - f.brt[k - 1], 10);
        for (size_t k = 1; k < f.hkd.size(); ++k) ASSERT_EQ(f.hkd[k] - f.hkd[k - 1], 60);
    }
    EXPECT_EQ(files[3].info.baseName, names[3]);
    EXPECT_TRUE(files[3].brt.empty());
}

TEST(BatchEngine, NewFileEveryTwelveHoursCountsFromMidnight) {
    EngineHarness h;
    auto d = zenith(60, 60);
    // With a 12-hour period, boundaries fall on midnight and noon, not 12 h after the start.
    d.newFileSeconds = 43200;
    d.convention = 0; // HH_DD_MM
    h.start({d});
    const auto files = groups(h.runTo(kMorning + 3 * kHour));
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].info.baseName, "10_06_05");
    EXPECT_EQ(files[1].info.baseName, "12_06_05") << "the boundary at noon, two hours in";
    // Two hours of one-minute samples before the boundary: 120.
    EXPECT_EQ(files[0].brt.size(), 120u);
}

TEST(BatchEngine, LimitedMeasurementTakesItsDurationThenTheBatchEnds) {
    EngineHarness h;
    h.start({limited(600)});
    // The second argument is false here, unlike in the held-queue test, so undelivered records do
    // not stop the run.
    h.engine.advanceTo(kMorning + 1000, false);
    EXPECT_FALSE(h.engine.batchActive());
    EXPECT_EQ(h.engine.mode(), kMeasuring) << "records still wait for the host";
    // drain hands over the waiting records; only then does the mode fall back to standby.
    const auto files = groups(h.drain());
    EXPECT_EQ(h.engine.mode(), kStandby);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].info.baseName, "MEAS");
    EXPECT_EQ(files[0].info.duration, 600);
    EXPECT_EQ(files[0].info.stop, static_cast<int32_t>(kMorning + 600));
    // 600 one-second samples, the last ending at the stop time, and 60 housekeeping samples at 10
    // s.
    EXPECT_EQ(files[0].brt.size(), 600u);
    EXPECT_EQ(files[0].brt.back(), static_cast<int32_t>(kMorning + 600));
    EXPECT_EQ(files[0].hkd.size(), 60u);
}

TEST(BatchEngine, DefinitionsFollowEachOtherAndTheBatchRepeats) {
    EngineHarness h;
    // Definitions of 60 s and 120 s, the whole batch repeated twice.
    h.start({limited(60), limited(120)}, 2);
    const auto files = groups(h.runTo(kMorning + 10 * 60));
    ASSERT_EQ(files.size(), 4u);
    // Each definition starts where the previous one ended: 0 and 60, then 180 and 240 in the
    // second repetition, 360 s in all.
    const int32_t repetition[] = {0, 0, 1, 1}, current[] = {0, 1, 0, 1}, start[] = {0, 60, 180, 240};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(files[i].info.repetition, repetition[i]);
        EXPECT_EQ(files[i].info.repetitions, 2);
        EXPECT_EQ(files[i].info.current, current[i]);
        EXPECT_EQ(files[i].info.start, static_cast<int32_t>(kMorning) + start[i]);
        EXPECT_EQ(files[i].info.names, (std::vector<std::string>{"DEF0.MDF", "DEF1.MDF"}));
    }
    EXPECT_EQ(files[1].brt.size(), 120u);
    EXPECT_EQ(h.engine.mode(), kStandby);
}

TEST(BatchEngine, TriggeredStartWaitsInModeFifteen) {
    EngineHarness h;
    auto d = limited(60);
    d.startMode = 1;
    d.startTime = static_cast<int32_t>(kMorning + kHour);
    h.start({d});
    // Start mode 1 holds the engine until the trigger time.
    EXPECT_EQ(h.engine.mode(), kWaitingForTrigger);
    EXPECT_EQ(h.engine.trigger().waiting, 1);
    EXPECT_EQ(h.engine.trigger().time, static_cast<int32_t>(kMorning + kHour));
    EXPECT_TRUE(h.runTo(kMorning + kHour - 1).empty());
    // The run starts at the trigger time itself, so 30 s later there is one file.
    const auto files = groups(h.runTo(kMorning + kHour + 30));
    EXPECT_EQ(h.engine.mode(), kMeasuring);
    EXPECT_EQ(h.engine.trigger().waiting, 0);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].info.start, static_cast<int32_t>(kMorning + kHour));
}

TEST(BatchEngine, HaltStopsSamplingAndContinueResumesIt) {
    EngineHarness h;
    h.start({limited(3600)});
    h.runTo(kMorning + 100);
    h.engine.halt(kMorning + 100);
    EXPECT_EQ(h.engine.mode(), kHalted);
    // No samples while halted from 100 to 400.
    EXPECT_TRUE(h.runTo(kMorning + 400).empty());
    h.engine.resume(kMorning + 400);
    EXPECT_EQ(h.engine.mode(), kMeasuring);
    const auto brt = only<BrtSample>(h.runTo(kMorning + 405));
    ASSERT_EQ(brt.size(), 5u);
    // The first sample after resuming ends one full integration later, at 401, not at the instant
    // of resuming.
    EXPECT_EQ(brt.front().time, static_cast<int32_t>(kMorning + 401));
}

TEST(BatchEngine, TerminateEndsTheBatchAndTheModeFollowsOnceFetched) {
    EngineHarness h;
    h.start({zenith(1, 1)});
    h.engine.advanceTo(kMorning + 20, false);
    // Terminating ends the batch, but the mode stays measuring until the 20 pending one-second
    // samples are fetched.
    h.engine.terminate(kMorning + 20);
    EXPECT_EQ(h.engine.mode(), kMeasuring);
    EXPECT_EQ(only<BrtSample>(h.drain()).size(), 20u);
    EXPECT_EQ(h.engine.mode(), kStandby);
    EXPECT_TRUE(h.runTo(kMorning + 100).empty());
}

TEST(BatchEngine, RemovedDefinitionsLetTheRunningOneFinishAndNothingFollow) {
    EngineHarness h;
    h.start({limited(60), limited(60)}, 3);
    h.engine.advanceTo(kMorning + 30, false);
    // Forgetting the definitions mid-run lets the current 60 s run finish; the second definition
    // and the later repetitions never start.
    h.engine.forgetStoredDefinitions();
    const auto files = groups(h.runTo(kMorning + 600));
    EXPECT_EQ(files.size(), 1u);
    EXPECT_FALSE(h.engine.batchActive());
}

TEST(BatchEngine, HeldQueueStopsTheRunAtTheRecordItCannotPlace) {
    EngineHarness h;
    h.start({zenith(1, 60)});
    // With true, advancing stops once kHoldDepth records wait; the return value is the simulated
    // time reached.
    const double reached = h.engine.advanceTo(kMorning + kHour, true);
    EXPECT_EQ(h.engine.pendingRecords(), BatchEngine::kHoldDepth);
    EXPECT_LT(reached, kMorning + 10) << "one notice and seven samples fit";
    // After the host takes the records, the engine advances again but fills the queue again within
    // 3 s.
    h.engine.takeDelivery();
    const double later = h.engine.advanceTo(kMorning + kHour, true);
    EXPECT_GT(later, reached);
    EXPECT_LT(later, reached + 3);
}

TEST(BatchEngine, SkyTipsRunOnScheduleAndPauseTheBrightnessSamples) {
    EngineHarness h;
    auto d = zenith(1, 60);
    d.skyTipping = 1;
    d.skyTipPeriod = 0; // every 10 minutes
    h.start({d});
    h.engine.advanceTo(kMorning + 20, false);
    // The first tip starts with the batch, so it is still running 20 s in.
    EXPECT_TRUE(h.engine.skyTipRunning()) << "the first one at the start";
    EXPECT_EQ(h.engine.skyTipTiming().busy, 1);
    const auto records = h.runTo(kMorning + 25 * 60);
    const auto tips = only<SkyTipResult>(records);
    // Tips at 0, 10 and 20 minutes fall within the 25 minutes.
    ASSERT_EQ(tips.size(), 3u);
    const int channels = 12;
    for (const auto& tip : tips) {
        ASSERT_EQ(tip.airmass.size(), 6u);
        // The curved atmosphere gives a little less than 1 / sin(elevation) low down.
        EXPECT_NEAR(tip.airmass[0], 1 / std::sin(14.4 * M_PI / 180), 0.1);
        EXPECT_LT(tip.airmass[0], 1 / std::sin(14.4 * M_PI / 180));
        // At 90 degrees the airmass is 1.
        EXPECT_NEAR(tip.airmass[5], 1.0, 0.001);
        EXPECT_EQ(tip.voltages.size(), static_cast<size_t>(channels * 7));
        for (int c = 0; c < channels; ++c) {
            EXPECT_NE(tip.status[c], 0) << "every receiver takes part, no rain";
            EXPECT_GT(tip.fits[c].slope, 0.0f) << "opacity grows with airmass";
        }
        EXPECT_GT(tip.fits[9].slope, tip.fits[1].slope) << "23.8 GHz is more opaque than 1.4 GHz";
        EXPECT_EQ(tip.status[9], 2) << "a clear sky gives a good fit at 23.8 GHz";
    }
    // The period places consecutive tips 600 s apart.
    EXPECT_EQ(tips[1].time - tips[0].time, 600);
    // No brightness sample while the antenna tipped.
    const auto brt = only<BrtSample>(records);
    int gaps = 0;
    // A gap is any step larger than the one-second integration.
    for (size_t k = 1; k < brt.size(); ++k)
        if (brt[k].time - brt[k - 1].time > 1) ++gaps;
    EXPECT_EQ(gaps, 2) << "after the first tip the samples start anew; two later tips interrupt them";
    EXPECT_GT(brt.front().time, tips[0].time - 1);
    const auto timing = h.engine.skyTipTiming();
    EXPECT_EQ(timing.last, tips[2].time);
    // The next tip is due 10 minutes after the last one, which ran at 20 minutes.
    EXPECT_EQ(timing.next, static_cast<int32_t>(kMorning + 30 * 60));
    EXPECT_EQ(timing.busy, 0);
    // A requested tip is accepted while none is running and runs at once rather than waiting for
    // 30 minutes.
    EXPECT_TRUE(h.engine.requestSkyTip(kMorning + 25 * 60));
    EXPECT_EQ(only<SkyTipResult>(h.runTo(kMorning + 26 * 60)).size(), 1u) << "asked for at once";
}

TEST(BatchEngine, RainDisturbsEverySkyTipFit) {
    auto config = EngineHarness::quietConfig();
    // Rain is on for the whole run.
    config.rain = RainSetting::Always;
    EngineHarness h(config);
    auto d = zenith(1, 60);
    d.skyTipping = 1;
    h.start({d});
    const auto tips = only<SkyTipResult>(h.runTo(kMorning + 120));
    ASSERT_EQ(tips.size(), 1u);
    // Status 0 on every channel, where a clear sky gives a nonzero status.
    for (int32_t status : tips[0].status) EXPECT_EQ(status, 0);
}

TEST(BatchEngine, GeneralScanVisitsItsPositionsWithTheirSampleCounts) {
    EngineHarness h;
    auto d = zenith(1, 60);
    d.scanType = 1;
    // One scan row starting at elevation 90: the visited elevations step down by 10 to 60, two
    // samples each, then the scan starts over.
    d.scanColumns[0] = {90};
    d.scanColumns[1] = {60};
    d.scanColumns[2] = {10};
    d.scanColumns[3] = {0};
    d.scanColumns[4] = {0};
    d.scanColumns[5] = {0};
    d.samples = {2};
    h.start({d});
    const auto brt = only<BrtSample>(h.runTo(kMorning + 120));
    const size_t elevationIndex = 12; // behind the 12 brightness temperatures
    std::vector<float> elevations;
    for (size_t k = 0; k < 10; ++k) elevations.push_back(brt[k].values[elevationIndex]);
    EXPECT_EQ(elevations, (std::vector<float>{90, 90, 80, 80, 70, 70, 60, 60, 90, 90}));
}

TEST(BatchEngine, TrackingTheSunDeliversBlocksOfHundredSubSamplesBrighterThanTheSky) {
    EngineHarness h;
    auto d = zenith(10, 60);
    d.scanType = 2;
    d.object = 0;       // the sun
    d.samplingRate = 1; // 0.1 s: a block every 10 s
    // With sampling rate 1, each 10 s block holds 100 sub-samples for each of 12 channels.
    h.start({d}, 1, kMorning + 2 * kHour); // noon at the site: the sun is high
    const auto blocks = only<TrkBlock>(h.runTo(kMorning + 2 * kHour + 60));
    ASSERT_GE(blocks.size(), 5u);
    const auto& b = blocks.back();
    ASSERT_EQ(b.counts.size(), 100u * 12);
    EXPECT_EQ(blocks[1].time - blocks[0].time, 10);
    const double tb23 = b.counts[9] * 0.05; // sub-sample 0 of the 23.8 GHz v channel
    const WeatherState w = h.instrument.weather(b.time);
    // The sun must add more than 50 to the clear-sky value at the same elevation and weather.
    EXPECT_GT(tb23, h.instrument.atmosphere().clearSky(23.8, b.elevation, w) + 50) << "the sun fills part of the beam";
    EXPECT_GT(b.elevation, 40.0f);
}

TEST(FileNaming, EveryConventionNamesTheFilesHour) {
    const int32_t t = 736657200; // 2024-05-06 03:00:00
    const char* expected[] = {"03_06_05", "03-06-05", "03:06:05", "03_05_06", "03-05-06", "03:05:06", "05_06_03",
                              "05-06-03", "05:06:03", "24050603", "24030605", "24030506", "03060524", "03050624"};
    // Conventions 0 to 13 are all valid; the parser rejects 14.
    for (int i = 0; i < 14; ++i) EXPECT_EQ(conventionName(i, t), expected[i]) << i;
}
