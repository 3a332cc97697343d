/*
 * Tests the byte layout of the calibration log. encodeCalLogHeader and encodeCalLogRecord write
 * little-endian fields, and decodeCalLogHeader and decodeCalLogRecord read them back from a
 * ByteReader, checking counts before using them. A header has fixed fields followed by one
 * frequency per receiver. A record has per-channel values, an airmass count k with its airmasses
 * and voltages, a status per channel and, only for fitted channels, the opacities, intercept and
 * slope.
 */
#include <gtest/gtest.h>

#include "calibration/cal_log_layout.h"
#include "skytip_samples.h"

namespace kalto {
namespace {

using testing::le32;
using testing::lef;

TEST(CalLogLayout, HeaderBytes) {
    CalLogHeader h;
    h.firstTime = 0x11223344;
    h.lastTime = 0x55667788;
    h.records = 3;
    h.receivers = 1;
    h.frequencies[0] = 1.0f;
    // The expected bytes are twenty fixed bytes plus four per receiver frequency.
    const std::vector<uint8_t> expected{0xEC, 0x08, 0x0A, 0x00, 0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55,
                                        0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F};
    EXPECT_EQ(encodeCalLogHeader(h), expected);
    h.receivers = 0;
    EXPECT_EQ(encodeCalLogHeader(h).size(), 20u); // no frequencies at all
}

TEST(CalLogLayout, RecordFieldsInFileOrder) {
    // n = 1 (two channels), k = 2; channel 0 fitted, channel 1 interference.
    SkyTipRecord r;
    r.time = 0x01020304;
    r.channels = 2;
    r.gain = {1.0f, 2.0f};
    r.systemTemperature = {3.0f, 4.0f};
    r.linearCorrelation = {5.0f, 6.0f};
    r.chi2 = {7.0f, 8.0f};
    r.noiseTemperature = {9.0f, 10.0f};
    r.airmassPoints = 2;
    r.airmass = {11.0f, 12.0f};
    r.voltages[0] = {13.0f, 14.0f, 15.0f};
    r.voltages[1] = {16.0f, 17.0f, 18.0f};
    r.status = {kSkyTipSuccess, kSkyTipInterference};
    r.fits[0].opacities = {19.0f, 20.0f};
    r.fits[0].intercept = 21.0f;
    r.fits[0].slope = 22.0f;
    r.fits[1].opacities = {99.0f, 99.0f}; // not written: status 0

    // Field order: time, five per-channel float arrays, k, k airmasses, k + 1 voltages per
    // channel, one status per channel, then k opacities, intercept and slope for the fitted
    // channel only. That is 4 + 40 + 4 + 32 + 8 + 16 = 104 bytes.
    std::vector<uint8_t> expected{0x04, 0x03, 0x02, 0x01};
    for (float f = 1.0f; f <= 10.0f; f += 1.0f) lef(expected, f);
    le32(expected, 2);
    for (float f = 11.0f; f <= 18.0f; f += 1.0f) lef(expected, f);
    le32(expected, 2);
    le32(expected, 0);
    for (float f = 19.0f; f <= 22.0f; f += 1.0f) lef(expected, f);
    ASSERT_EQ(expected.size(), 104u);
    EXPECT_EQ(encodeCalLogRecord(r), expected);

    ByteReader reader(expected.data(), expected.size());
    SkyTipRecord back;
    ASSERT_EQ(decodeCalLogRecord(reader, 2, back), RecordRead::Ok);
    EXPECT_EQ(reader.remaining(), 0u);
    EXPECT_EQ(back.time, r.time);
    EXPECT_EQ(back.voltages[1][2], 18.0f);
    EXPECT_EQ(back.fits[0].slope, 22.0f);
    // The unwritten fit of the interference channel decodes as zeros, not as the 99 held in
    // memory.
    EXPECT_EQ(back.fits[1].opacities[0], 0.0f);
}

TEST(CalLogLayout, AChannelWithoutFitMakesTheRecordShorter) {
    const SkyTipRecord allFitted = testing::sampleResult(100, 2, 5, kSkyTipSuccess);
    SkyTipRecord oneInterfered = allFitted;
    oneInterfered.status[3] = kSkyTipInterference;
    // Losing one fitted channel drops its k opacities plus intercept and slope, 4 * (5 + 2) = 28
    // bytes.
    EXPECT_EQ(encodeCalLogRecord(allFitted).size() - encodeCalLogRecord(oneInterfered).size(), 4u * (5 + 2));
    // 4 + 5 * 16 + 4 + 20 + 4 * 24 + 16 + 4 * 28
    EXPECT_EQ(encodeCalLogRecord(allFitted).size(), 332u);
}

TEST(CalLogLayout, AnAirmassCountAboveNineteenIsRefusedBeforeItSizesAnything) {
    std::vector<uint8_t> bytes;
    le32(bytes, 1000);
    for (int i = 0; i < 10; ++i) lef(bytes, 1.0f);
    // k = 20 is one above the limit of 19.
    le32(bytes, 20);
    bytes.resize(bytes.size() + 4000, 0);
    ByteReader reader(bytes.data(), bytes.size());
    SkyTipRecord r;
    EXPECT_EQ(decodeCalLogRecord(reader, 2, r), RecordRead::BadAirmassCount);
    // The reader position stays at 0, so nothing was consumed and the 4000 trailing bytes are
    // never used.
    EXPECT_EQ(reader.position(), 0u);

    bytes.clear();
    le32(bytes, 1000);
    for (int i = 0; i < 10; ++i) lef(bytes, 1.0f);
    // A count of -1 is refused as well.
    le32(bytes, static_cast<uint32_t>(-1));
    ByteReader negative(bytes.data(), bytes.size());
    EXPECT_EQ(decodeCalLogRecord(negative, 2, r), RecordRead::BadAirmassCount);
}

TEST(CalLogLayout, HeaderWithMoreThanEightReceiversIsRefused) {
    std::vector<uint8_t> bytes;
    le32(bytes, kCalLogMagic);
    le32(bytes, 1);
    le32(bytes, 2);
    le32(bytes, 1);
    // Receiver count 9, one above the limit of eight.
    le32(bytes, 9);
    // Padding makes the refusal come from the count, not from a short buffer.
    bytes.resize(bytes.size() + 36, 0);
    ByteReader reader(bytes.data(), bytes.size());
    EXPECT_FALSE(decodeCalLogHeader(reader).has_value());
}

} // namespace
} // namespace kalto
