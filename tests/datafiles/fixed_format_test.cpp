// appendFixedAs, appendFixedGeneral and appendInt against the C library, value by value.
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <gtest/gtest.h>
#include "datafiles/fixed_format.h"

namespace kalto {
namespace {

using Compiled = char* (*)(char*, float);

struct Format {
    int width;
    int precision;
    Compiled compiled; // appendFixedAs<width, precision>, where the format has one
};
// Every number format the export writes, then formats that reach the other sides of
// the compiled path (four places before the point, none after) and widths it does not take.
constexpr Format kFormats[] = {
    {6, 2, &appendFixedAs<6, 2>}, {5, 1, &appendFixedAs<5, 1>}, {5, 3, &appendFixedAs<5, 3>},
    {6, 1, &appendFixedAs<6, 1>}, {1, 0, &appendFixedAs<1, 0>}, {6, 3, &appendFixedAs<6, 3>},
    {4, 0, &appendFixedAs<4, 0>}, {7, 3, &appendFixedAs<7, 3>}, {0, 2, nullptr},
    {16, 3, nullptr},
};

std::string libc(float v, Format f) {
    char buf[128];
    const int n = std::snprintf(buf, sizeof buf, "%*.*f", f.width, f.precision, double(v));
    return std::string(buf, size_t(n));
}

void expectSame(float v) {
    for (const auto f : kFormats) {
        const std::string expected = libc(v, f);
        char buf[kMaxFixedText + 1];
        ASSERT_EQ(std::string(buf, appendFixedGeneral(buf, v, f.width, f.precision)), expected)
            << "general, bits 0x" << std::hex << std::bit_cast<uint32_t>(v) << " format %" << std::dec << f.width
            << "." << f.precision << "f";
        if (f.compiled) {
            ASSERT_EQ(std::string(buf, f.compiled(buf, v)), expected)
                << "compiled, bits 0x" << std::hex << std::bit_cast<uint32_t>(v) << " format %" << std::dec
                << f.width << "." << f.precision << "f";
        }
    }
}

// The floats from `count` steps below `centre` to `count` steps above, and their negatives.
void expectSameAround(float centre, int count) {
    float v = centre;
    for (int k = 0; k < count; ++k) v = std::nextafter(v, -std::numeric_limits<float>::infinity());
    for (int k = 0; k <= 2 * count; ++k) {
        expectSame(v);
        expectSame(-v);
        v = std::nextafter(v, std::numeric_limits<float>::infinity());
    }
}

TEST(FixedFormat, EdgeValues) {
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {0.0f, -0.0f, inf, -inf, std::numeric_limits<float>::quiet_NaN(),
                            -std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(),
                            0.5f, 1.5f, 2.5f, -0.5f, 0.05f, 0.125f, 0.375f, -0.125f, 0.25f, 0.75f, 0.0625f,
                            0.0005f, 0.9995f, 9.995f, 99.995f, 999.95f, 100000.0f, -100000.0f, 1013.25f,
                            273.15f, 16777216.0f, 16777217.0f, 9007199254740992.0f, 1e15f, 1e16f, 1e17f,
                            1e20f, -1e30f, 4294967296.0f, 1e-3f, -1e-3f, 0.004999f, -0.004999f,
                            25000.0f, -25000.0f, 9.5f, 10.0f, -9.5f, -1.0f, 1013.25f, 12345.6f, -0.012f};
    for (float v : values) expectSame(v);
}

// Exact ties: multiples of 2^-k that sit halfway between two printable decimals.
TEST(FixedFormat, HalfwayCases) {
    for (int i = -4000; i <= 4000; ++i) {
        expectSame(float(i) / 8.0f);     // .125 steps: ties for two decimals
        expectSame(float(i) / 16.0f);    // .0625: ties for three decimals
        expectSame(float(i) * 0.5f);     // ties for no decimals
        expectSame(float(i) / 4.0f);     // ties for one decimal
    }
}

TEST(FixedFormat, NaNsOfEveryPayload) {
    for (uint32_t payload : {1u, 0x400000u, 0x7FFFFFu, 0x123456u})
        for (uint32_t sign : {0u, 0x80000000u}) expectSame(std::bit_cast<float>(sign | 0x7F800000u | payload));
}

// Where the compiled path hands over: a whole part that no longer fits the places before
// the point, with or without a sign, and the rounding boundaries just below (999.995 for
// "%6.2f" rounds up to a text one place wider). Every format's limits are powers of ten,
// the rounding boundaries half a last decimal below them.
TEST(FixedFormat, LimitsOfTheCompiledPath) {
    for (int places = 0; places <= 5; ++places) {
        const float limit = std::pow(10.0f, float(places));
        expectSameAround(limit, 40);
        for (float half : {0.5f, 0.05f, 0.005f, 0.0005f}) expectSameAround(limit - half, 40);
    }
    // The smallest magnitudes round to zero, with the sign kept.
    expectSameAround(std::numeric_limits<float>::denorm_min(), 3);
    expectSameAround(0.0005f, 40);
    expectSameAround(0.005f, 40);
}

TEST(FixedFormat, NeighboursOfDecimalBoundaries) {
    // The floats just around every x.xx5 in the range of brightness temperatures.
    for (int i = 0; i < 40000; i += 7) {
        const float centre = float(i) / 100.0f + 0.005f;
        float v = centre;
        for (int k = 0; k < 3; ++k) v = std::nextafter(v, 0.0f);
        for (int k = 0; k < 7; ++k) {
            expectSame(v);
            expectSame(-v);
            v = std::nextafter(v, 1e9f);
        }
    }
}

TEST(FixedFormat, RandomBitPatterns) {
    std::mt19937 rng(20240506);
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 30000; ++i) expectSame(std::bit_cast<float>(bits(rng)));
}

TEST(FixedFormat, RandomMeasurementRanges) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> kelvin(-50.0f, 500.0f), angle(-360.0f, 720.0f), small(-0.2f, 0.2f),
        pressure(900.0f, 1100.0f);
    for (int i = 0; i < 20000; ++i) {
        expectSame(kelvin(rng));
        expectSame(angle(rng));
        expectSame(small(rng));
        expectSame(pressure(rng));
    }
}

TEST(FixedFormat, IntegersMatchPrintf) {
    for (int v : {0, 1, 9, 10, 99, 100, 123, -1, -5, -67, -100, 2147483647, -2147483647 - 1}) {
        for (int digits : {1, 2}) {
            char buf[32], expected[32];
            char* end = appendInt(buf, v, digits);
            std::snprintf(expected, sizeof expected, digits == 2 ? "%02d" : "%d", v);
            EXPECT_EQ(std::string(buf, end), expected) << v << " digits " << digits;
        }
    }
}

} // namespace
} // namespace kalto
