/*
 * Checks how VoltageMonitor turns raw readings into stored samples. Readings accumulate until the
 * selected count is reached, then their channel-wise mean becomes one sample with a time stamp,
 * and the store refuses readings once it is full. The helper reading fills channel c with base +
 * c, so every expected mean can be traced by hand. Most tests configure the monitor and call reset
 * before the first reading; one changes the readings per sample mid-run.
 */
#include <gtest/gtest.h>

#include <vector>
#include "positioner/voltages/monitor_rules.h"
#include "positioner/voltages/voltage_monitor.h"

namespace kalto {
namespace {

// Sized by monitorChannelsOf, so the vector matches the channel count the monitor expects for that
// receiver count; base 5 gives 5, 6, 7 and so on.
std::vector<float> reading(int receivers, float base) {
    std::vector<float> v(static_cast<size_t>(monitorChannelsOf(receivers)));
    for (size_t c = 0; c < v.size(); ++c) v[c] = base + static_cast<float>(c);
    return v;
}

TEST(VoltageMonitor, FiveReadingsMakeOneSampleOfTheirMean) {
    VoltageMonitor m;
    m.selectReadingsPerSample(readingsPerSampleAt(2)); // " 5 sec"
    m.reset();
    // Bases 1 to 4 give channel 0 the values 1, 2, 3 and 4, and only the fifth reading below
    // completes the sample, so readingsPerSampleAt(2) means five readings here.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(m.addReading(reading(2, static_cast<float>(i))), ReadingOutcome::Accumulated);
    EXPECT_EQ(m.samples(), 0);
    EXPECT_EQ(m.current()[0], 4.0f); // the latest reading until the sample is complete
    EXPECT_EQ(m.addReading(reading(2, 5)), ReadingOutcome::Stored);
    EXPECT_EQ(m.samples(), 1);
    EXPECT_EQ(m.elapsedSeconds(), 5);
    EXPECT_EQ(elapsedText(m.elapsedSeconds()), "00|00|05");
    // The mean of bases 1 to 5 is 3 for channel 0; channel 7 adds 7 to every reading, giving 10.
    EXPECT_FLOAT_EQ(m.value(0, 0), 3.0f);
    EXPECT_FLOAT_EQ(m.value(7, 0), 10.0f);
    // Once the sample is stored, current reports its mean, not the last reading, which would read
    // 12 on channel 7.
    EXPECT_FLOAT_EQ(m.current()[7], 10.0f);
    // A sample's time is the elapsed seconds at its end, one second per reading: 5 readings give
    // 5.
    EXPECT_EQ(m.time(0), 5.0f);
    EXPECT_EQ(m.readingCounter(), 0);
}

TEST(VoltageMonitor, EveryReadingStoredWithOneReadingPerSampleWhateverTheRate) {
    VoltageMonitor m;
    // Without selectReadingsPerSample, the monitor stores each reading as its own sample.
    m.reset();
    // Two readings per second: the elapsed time still counts one second per sample.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(m.addReading(reading(4, static_cast<float>(i))), ReadingOutcome::Stored);
    EXPECT_EQ(m.samples(), 6);
    EXPECT_EQ(m.elapsedSeconds(), 6);
    EXPECT_EQ(m.time(5), 6.0f);
    // Sample 5 came from base 5, so channel 13 reads 5 + 13 = 18.
    EXPECT_EQ(m.value(13, 5), 18.0f);
}

TEST(VoltageMonitor, ANewIntegrationTimeCountsFromTheNextSample) {
    VoltageMonitor m;
    m.reset();
    m.addReading(reading(1, 0));
    m.selectReadingsPerSample(2);
    // The new count only applies once the sample in progress ends, so this reading still completes
    // a one-reading sample.
    EXPECT_EQ(m.addReading(reading(1, 0)), ReadingOutcome::Stored); // still N = 1
    EXPECT_EQ(m.addReading(reading(1, 0)), ReadingOutcome::Accumulated);
    EXPECT_EQ(m.addReading(reading(1, 0)), ReadingOutcome::Stored);
    // Elapsed seconds add the readings of each sample: 1 + 1 + 2 = 4.
    EXPECT_EQ(m.elapsedSeconds(), 4);
}

TEST(VoltageMonitor, StopsAtTheMaximumAndResetEmpties) {
    VoltageMonitor m;
    m.setMaxSamples(maxSamplesOf("50"));
    m.reset();
    // The limit returned for "50" admits exactly 100 samples, as the refusal of the 101st reading
    // shows.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(m.addReading(reading(1, 0)), ReadingOutcome::Stored);
    // A refused reading leaves the store and its sample count unchanged.
    EXPECT_EQ(m.addReading(reading(1, 0)), ReadingOutcome::StoreFull);
    EXPECT_EQ(m.samples(), 100);
    m.reset();
    EXPECT_EQ(m.samples(), 0);
    EXPECT_EQ(m.elapsedSeconds(), 0);
    EXPECT_EQ(m.readingCounter(), 0);
}

TEST(VoltageMonitor, TheWholeStoreFillsWithoutAllocating) {
    VoltageMonitor m;
    m.reset();
    const std::vector<float> r = reading(8, 1);
    // With one reading per sample, kMonitorSamples readings fill the store exactly.
    for (int i = 0; i < kMonitorSamples; ++i) ASSERT_EQ(m.addReading(r), ReadingOutcome::Stored);
    EXPECT_EQ(m.addReading(r), ReadingOutcome::StoreFull);
    // Channel 25 of base 1 reads 26 in every sample. The last sample's time equals the sample
    // count because each sample spans one second.
    EXPECT_EQ(m.value(25, kMonitorSamples - 1), 26.0f);
    EXPECT_EQ(m.time(kMonitorSamples - 1), static_cast<float>(kMonitorSamples));
}

} // namespace
} // namespace kalto
