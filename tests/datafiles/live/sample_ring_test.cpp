/*
 * Checks the sample histories behind the live charts. BrtHistory and TrkHistory store incoming
 * samples in a SampleRing, replacing out-of-range or missing values with the channel's previous
 * value (0 at the start of a file) while leaving the caller's vector as it was; TrkHistory also
 * spreads each block's sub-samples over the time since the previous block. The ring keeps the
 * newest kHistorySlots samples and finds indices by time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "datafiles/live/live_charts.h"
#include "datafiles/live/live_history.h"

namespace kalto {
namespace {

// Temperatures come first, then elevation and azimuth.
std::vector<float> brtSample(std::vector<float> temperatures, float elevation, float azimuth) {
    temperatures.push_back(elevation);
    temperatures.push_back(azimuth);
    return temperatures;
}

TEST(BrtHistory, InvalidValuesAreChartedAsThePreviousValueAndLeftAloneForTheFile) {
    BrtHistory history;
    history.startFile(1);
    // First sample of the file with an invalid temperature: nothing before it, so 0.
    std::vector<float> first = brtSample({25000.0f, 280.0f}, 90.0f, 400.0f);
    history.store(100, first);
    const SampleRing& ring = history.ring();
    // 25000 is out of range and nothing precedes it, so the chart gets 0.
    EXPECT_EQ(ring.valueAt(0, 0), 0.0f);
    EXPECT_EQ(ring.valueAt(1, 0), 280.0f);
    // Azimuth 400 is out of range as well.
    EXPECT_EQ(ring.valueAt(history.azimuthChannel(), 0), 0.0f);

    std::vector<float> second = brtSample({150.0f, 281.0f}, 30.0f, 180.0f);
    history.store(101, second);
    std::vector<float> third = brtSample({25000.0f, -1.0f}, -100.5f, 361.0f);
    const std::vector<float> sentToFile = third;
    history.store(102, third);
    // Every value of the third sample is out of range, so each channel repeats the second sample.
    EXPECT_EQ(ring.valueAt(0, 2), 150.0f);
    EXPECT_EQ(ring.valueAt(1, 2), 281.0f);
    EXPECT_EQ(ring.valueAt(history.elevationChannel(), 2), 30.0f);
    EXPECT_EQ(ring.valueAt(history.azimuthChannel(), 2), 180.0f);
    EXPECT_EQ(third, sentToFile); // the caller's values (written to the file) are untouched
}

TEST(BrtHistory, ValidityBoundsOfTemperaturesAndAngles) {
    struct Case {
        float temperature, angle;
        bool temperatureKept, angleKept;
    };
    // Temperatures are kept from 0 up to below 20000, angles from -100 up to below 361; NaN is not
    // kept in either.
    const Case cases[] = {
        {0.0f, -100.0f, true, true},      {19999.9f, 360.9f, true, true}, {20000.0f, 361.0f, false, false},
        {-0.01f, -100.01f, false, false}, {NAN, NAN, false, false},
    };
    for (const Case& c : cases) {
        BrtHistory history;
        history.startFile(1);
        history.store(1, brtSample({10.0f, 10.0f}, 10.0f, 10.0f));
        history.store(2, brtSample({c.temperature, 10.0f}, c.angle, 10.0f));
        const SampleRing& ring = history.ring();
        EXPECT_EQ(ring.valueAt(0, 1), c.temperatureKept ? c.temperature : 10.0f) << c.temperature;
        // Channel 2 is the elevation, after the two temperatures.
        EXPECT_EQ(ring.valueAt(2, 1), c.angleKept ? c.angle : 10.0f) << c.angle;
    }
}

TEST(SampleRing, KeepsTheNewestSamplesAcrossTheWrap) {
    SampleRing ring;
    const ValidRange any[] = {kAnyValue};
    ring.reset(1, any);
    // Five more samples than slots, so the first five are overwritten.
    const int total = kHistorySlots + 5;
    for (int i = 0; i < total; ++i) {
        const float v = static_cast<float>(i);
        ring.append(1000.0 + i, std::span(&v, 1));
    }
    // The counter is the number of the newest sample, counted from 0.
    EXPECT_EQ(ring.counter(), total - 1);
    EXPECT_EQ(ring.size(), kHistorySlots);
    EXPECT_EQ(ring.oldestTime(), 1005.0);
    EXPECT_EQ(ring.newestTime(), 1000.0 + total - 1);
    EXPECT_EQ(ring.slotOf(ring.size() - 1), 4); // sample k lives in slot k mod 100000
    EXPECT_EQ(ring.valueAt(0, 0), 5.0f);
    // Index 0 now holds time 1005, so time 1500 is index 495; firstAfter skips that exact match.
    EXPECT_EQ(ring.firstAtOrAfter(1500.0), 495);
    EXPECT_EQ(ring.firstAfter(1500.0), 496);
    EXPECT_EQ(ring.firstAtOrAfter(0.0), 0);
    // Before the stored times the search returns 0, after them the size.
    EXPECT_EQ(ring.firstAfter(1e9), ring.size());
}

TEST(SampleRing, MissingValuesFallBackLikeRejectedOnes) {
    SampleRing ring;
    const ValidRange any[] = {kAnyValue, kAnyValue};
    ring.reset(2, any);
    const float full[] = {1.0f, 2.0f};
    ring.append(1, full);
    const float shortSample[] = {3.0f};
    // The second channel is absent and takes its previous value, 2.
    ring.append(2, shortSample);
    EXPECT_EQ(ring.valueAt(0, 1), 3.0f);
    EXPECT_EQ(ring.valueAt(1, 1), 2.0f);
}

TEST(ReceiverCount, FollowsTheSampleWidthAndStopsAtEight) {
    // BRT samples carry two values per receiver plus two angles, HKD two per receiver plus four,
    // TRK 200 per receiver.
    EXPECT_EQ(receiversOfBrtSample(2 * 2 + 2), 2);
    EXPECT_EQ(receiversOfHkdSample(2 * 3 + 4), 3);
    EXPECT_EQ(receiversOfTrkBlock(200 * 4), 4);
    // 50 receivers' worth is capped at the maximum; too few values give 0.
    EXPECT_EQ(receiversOfBrtSample(2 * 50 + 2), kMaxLiveReceivers);
    EXPECT_EQ(receiversOfBrtSample(1), 0);
    EXPECT_EQ(receiversOfHkdSample(0), 0);
}

TEST(TrkHistory, SpreadsSubSamplesOverTheTimeSinceThePreviousBlock) {
    TrkHistory history;
    history.startFile(1);
    std::vector<float> block(200);
    for (int k = 0; k < 100; ++k) {
        block[2 * k] = 100.0f + k;
        block[2 * k + 1] = 200.0f + k;
    }
    history.store(1000, block);
    history.store(1002, block);
    history.store(2000, block); // a long pause: the block is taken as one second
    const SampleRing& ring = history.ring();
    ASSERT_EQ(ring.size(), 300);
    // The first block, with nothing before it, is spread over the second before its time in steps
    // of 0.01 s.
    EXPECT_DOUBLE_EQ(ring.timeAt(0), 999.01);
    EXPECT_DOUBLE_EQ(ring.timeAt(99), 1000.0);
    // The next block covers the 2 s since 1000, in steps of 0.02 s.
    EXPECT_DOUBLE_EQ(ring.timeAt(100), 1000.02);
    EXPECT_DOUBLE_EQ(ring.timeAt(199), 1002.0);
    EXPECT_DOUBLE_EQ(ring.timeAt(200), 1999.01);
    // Sample 150 is sub-sample 50 of the second block: 200 + 50.
    EXPECT_EQ(ring.valueAt(1, 150), 250.0f);
    EXPECT_EQ(history.blocks(), 3);
}

} // namespace
} // namespace kalto
