/*
 * Checks that Atmosphere::brightness follows the expected physical trends. The method gives the
 * sky brightness seen at a frequency, a polarisation index, a pointing and a weather state. The
 * constructor flag selects circular polarisation, under which both polarisation indices give the
 * same value. Each test starts from the weather built by clear and sets only the elevation through
 * at.
 */
#include <gtest/gtest.h>
#include "instrument/atmosphere.h"

using namespace kalto::sim;

namespace {
// No liquid water; only the last test adds clouds and rain.
WeatherState clear() {
    WeatherState w;
    w.temperature = 288;
    w.pressure = 1013;
    w.waterVapour = 15;
    w.liquidWater = 0;
    return w;
}

Pointing at(double elevation) {
    Pointing p;
    p.elevation = elevation;
    return p;
}
}

TEST(Atmosphere, ClearZenithSkyIsColdAndOpacityGrowsWithFrequency) {
    const Atmosphere a(false);
    const auto w = clear();
    double previous = 0;
    // Frequencies are visited in rising order, so each brightness must exceed the one before.
    for (double f : {1.4, 6.9, 10.65, 18.7, 23.8}) {
        const double tb = a.brightness(f, 0, at(90), w);
        EXPECT_GT(tb, kCosmicBackground) << f;
        EXPECT_GT(tb, previous) << f;
        previous = tb;
    }
    EXPECT_LT(a.brightness(1.4, 0, at(90), w), 10);
    EXPECT_GT(a.brightness(23.8, 0, at(90), w), 20) << "the water vapour line";
    EXPECT_GT(a.brightness(55.0, 0, at(90), w), 200) << "the oxygen band is nearly opaque";
}

TEST(Atmosphere, MoreAirmassLowerDownIsWarmerAndTheGroundIsWarmest) {
    const Atmosphere a(false);
    const auto w = clear();
    double previous = 0;
    // Elevations fall from the zenith to the horizon; each step adds airmass and so brightness.
    for (double el : {90.0, 45.0, 20.0, 10.0, 5.0, 0.0}) {
        const double tb = a.brightness(31.4, 0, at(el), w);
        EXPECT_GT(tb, previous) << el;
        previous = tb;
    }
    // Pointing below the horizon sees the ground.
    EXPECT_GT(a.brightness(31.4, 0, at(-30), w), 240);
}

TEST(Atmosphere, PolarisationsDifferNearTheHorizonOnlyAndNotForCircular) {
    const Atmosphere linear(false), circular(true);
    const auto w = clear();
    // At the zenith, indices 0 and 1 differ by less than 0.01.
    EXPECT_NEAR(linear.brightness(10.65, 1, at(90), w), linear.brightness(10.65, 0, at(90), w), 0.01);
    EXPECT_GT(linear.brightness(10.65, 1, at(2), w) - linear.brightness(10.65, 0, at(2), w), 1.0);
    EXPECT_GT(linear.brightness(10.65, 1, at(-10), w) - linear.brightness(10.65, 0, at(-10), w), 5.0);
    EXPECT_NEAR(circular.brightness(10.65, 1, at(-10), w), circular.brightness(10.65, 0, at(-10), w), 1e-9);
}

TEST(Atmosphere, RainAndCloudsRaiseTheBrightness) {
    const Atmosphere a(false);
    auto w = clear();
    const double dry = a.brightness(36.5, 0, at(60), w);
    w.liquidWater = 0.3;
    const double cloudy = a.brightness(36.5, 0, at(60), w);
    w.raining = true;
    w.liquidWater = 1.0;
    // The rain case also has more liquid water than the cloud case and must add at least 20 more.
    const double rain = a.brightness(36.5, 0, at(60), w);
    EXPECT_GT(cloudy, dry + 10);
    EXPECT_GT(rain, cloudy + 20);
}
