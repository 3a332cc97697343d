/*
 * Checks the instrument model's receiver thermal states and its weather generator against fixed
 * thresholds and ranges. The receiver tests read `stabilityState` directly and sample
 * `InstrumentModel::receivers` half an hour apart. The weather test samples three `Weather`
 * objects, one for each rain setting, every hour over thirty days.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "instrument/instrument_model.h"
#include "sim_test_support.h"

using namespace kalto::sim;
using kalto::sim::test::kMorning;

TEST(ReceiverThermal, StabilityStatesByFluctuation) {
    struct Case {
        double stability;
        uint8_t state;
    };
    // A fluctuation below 0.02 gives state 2, and one from 0.02 up to 0.05 gives state 0. The
    // cases 0.06 and 0.5 give state 1.
    const Case cases[] = {{0.005, 2}, {0.0199, 2}, {0.02, 0}, {0.05, 0}, {0.06, 1}, {0.5, 1}};
    for (const auto& c : cases) EXPECT_EQ(stabilityState(c.stability), c.state) << c.stability;
}

TEST(ReceiverThermal, ColdReceiversWarmToTheirSetPointAndSettle) {
    InstrumentConfig config;
    const InstrumentModel model(config, kMorning);
    const double ambient = model.weather(kMorning).temperature;
    const auto cold = model.receivers(kMorning);
    for (int r = 0; r < config.receivers(); ++r) {
        EXPECT_NEAR(cold.temperature[r], ambient, 0.1);
        EXPECT_EQ(cold.state[r], 1) << "far from the set point: red";
    }
    // After 1800 s, receiver r sits at the set point plus 0.02 K times r. For example, receiver 3
    // is 0.06 K above it.
    const auto warm = model.receivers(kMorning + 1800);
    for (int r = 0; r < config.receivers(); ++r) {
        EXPECT_NEAR(warm.temperature[r], config.receiverSetPoint + 0.02 * r, 0.1);
        EXPECT_EQ(warm.state[r], 2);
    }
}

TEST(Weather, DailyCycleRainSettingAndPlausibleRanges) {
    const Weather never(1, 8.31, RainSetting::Never), always(1, 8.31, RainSetting::Always), sometimes(1, 8.31, RainSetting::Auto);
    double afternoon = 0, dawn = 0;
    int rainyHours = 0;
    // `kMorning` is taken as 10:00, so this is that day's midnight and day offsets land on later
    // midnights.
    const double midnight = kMorning - 10 * 3600;
    for (int day = 0; day < 30; ++day) {
        const double d = midnight + day * 86400;
        afternoon += never.at(d + 14.5 * 3600).temperature;
        dawn += never.at(d + 4.5 * 3600).temperature;
        for (int h = 0; h < 24; ++h) {
            const auto w = sometimes.at(d + h * 3600);
            EXPECT_GT(w.pressure, 980);
            EXPECT_LT(w.pressure, 1030);
            EXPECT_GT(w.temperature, 260);
            EXPECT_LT(w.temperature, 310);
            rainyHours += w.raining;
            EXPECT_FALSE(never.at(d + h * 3600).raining);
            EXPECT_TRUE(always.at(d + h * 3600).raining);
        }
    }
    // Over 30 days the summed 14:30 temperatures must beat the summed 04:30 ones by more than 240
    // K, which is 8 K a day on average.
    EXPECT_GT(afternoon - dawn, 30 * 8.0) << "afternoons are warmer than dawns";
    EXPECT_GT(rainyHours, 0) << "an occasional shower";
    // With `Auto`, rain must show up at least once but in fewer than 144 of the 720 sampled hours,
    // a fifth of them.
    EXPECT_LT(rainyHours, 30 * 24 / 5);
}
