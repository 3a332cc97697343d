/*
 * Checks the byte layouts of the data file kinds and the header decoder built on them. Header and
 * record lengths, field offsets and field counts are linear in the frequency count n, with every
 * value 4 bytes wide. The tests check that the fields tile each record exactly and where the
 * sample values begin. They also map header codes to kinds, decode BRT headers against a claimed
 * file length, and derive how many records a file can hold. Malformed headers must come back as
 * distinct `HeaderError` values.
 */
#include <gtest/gtest.h>
#include "common/byte_writer.h"
#include "datafiles/file_layouts.h"

namespace kalto {
namespace {

// One expected pair of header and record lengths, in bytes, for a kind at frequency count n.
struct LengthCase {
    DataFileKind kind;
    uint32_t n;
    uint64_t header;
    uint64_t record;
};

TEST(FileLayouts, HeaderAndRecordLengths) {
    // For BRT the header is 20 + 4n and the record 12 + 8n bytes: n=7 gives 48 and 68, and n=0
    // gives 20 and 12.
    const LengthCase cases[] = {
        {DataFileKind::BRT, 7, 48, 68},  {DataFileKind::TRK, 2, 28, 1612}, {DataFileKind::HKD, 7, 40, 76},
        {DataFileKind::IWV, 7, 24, 16},  {DataFileKind::LIW, 0, 24, 24},   {DataFileKind::BRT, 0, 20, 12},
    };
    for (const auto& c : cases) {
        const auto* l = layoutForKind(c.kind);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->headerLength.at(c.n), c.header) << kindName(c.kind);
        EXPECT_EQ(l->recordLength.at(c.n), c.record) << kindName(c.kind);
    }
}

// Each field must start where the previous one ended (4 bytes per value), and the last must end
// exactly at the record length, for several values of n.
TEST(FileLayouts, RecordFieldsTileTheRecord) {
    for (const auto& l : dataFileLayouts()) {
        for (uint32_t n : {1u, 2u, 7u}) {
            uint64_t next = 0;
            for (const auto& f : l.fields) {
                EXPECT_EQ(f.offset.at(n), next) << l.extension;
                next = f.offset.at(n) + 4 * f.count.at(n);
            }
            EXPECT_EQ(next, l.recordLength.at(n)) << l.extension;
        }
    }
}

TEST(FileLayouts, PlacesOfTheFieldsThatReadersPick) {
    const struct {
        DataFileKind kind;
        RecordFieldId field;
        uint32_t n;
        uint64_t offset;
        uint64_t count;
    } cases[] = {
        {DataFileKind::BRT, RecordFieldId::Temperatures, 7, 4, 14},
        {DataFileKind::BRT, RecordFieldId::Azimuth, 7, 64, 1},
        {DataFileKind::TRK, RecordFieldId::Elevation, 2, 4, 1},
        {DataFileKind::TRK, RecordFieldId::SubSamples, 2, 12, 400},
        {DataFileKind::HKD, RecordFieldId::Stabilities, 7, 36, 7},
        {DataFileKind::HKD, RecordFieldId::Pressure, 7, 64, 1},
        {DataFileKind::LIW, RecordFieldId::Azimuth, 0, 20, 1},
    };
    for (const auto& c : cases) {
        // `placeOf` resolves a field for a given n to its byte offset and its count of 4-byte
        // values. For example, BRT temperatures at n=7 are 14 values starting at byte 4.
        const FieldPlace place = placeOf(*layoutForKind(c.kind), c.field, c.n);
        EXPECT_EQ(place.offset, c.offset) << kindName(c.kind) << int(c.field);
        EXPECT_EQ(place.count, c.count) << kindName(c.kind) << int(c.field);
    }
}

TEST(FileLayouts, TrackingRecordsHoldOneHundredSubSamplesOfTwoValuesPerFrequency) {
    const DataFileLayout& trk = *layoutForKind(DataFileKind::TRK);
    EXPECT_EQ(subSamplesPerRecord(trk), 100u);
    // At n=3 the TRK sub-samples hold 600 values; divided by the 100 sub-samples per record this
    // gives 6, which is two values per frequency.
    EXPECT_EQ(placeOf(trk, RecordFieldId::SubSamples, 3).count / subSamplesPerRecord(trk), 6u);
    for (DataFileKind kind : {DataFileKind::BRT, DataFileKind::HKD, DataFileKind::IWV, DataFileKind::LIW})
        EXPECT_EQ(subSamplesPerRecord(*layoutForKind(kind)), 1u) << kindName(kind);
}

TEST(FileLayouts, LiveSampleValuesFillTheRecordAfterTimeAndBlockAngles) {
    const struct {
        DataFileKind kind;
        uint32_t base, perFrequency, offset;
    } cases[] = {{DataFileKind::BRT, 2, 2, 4}, {DataFileKind::TRK, 0, 200, 12}, {DataFileKind::HKD, 4, 2, 4}};
    for (const auto& c : cases) {
        const DataFileLayout& l = *layoutForKind(c.kind);
        // Sample values count base + perFrequency·n. For BRT at n=7 that is 2 + 14 = 16 values,
        // and 4 + 4·16 = 68 bytes, the record length. `frequenciesOfSampleValues` inverts this,
        // turning 16 back into 7.
        const LinearInN values = sampleValueCount(l);
        EXPECT_EQ(values.base, c.base) << l.extension;
        EXPECT_EQ(values.perFrequency, c.perFrequency) << l.extension;
        for (uint32_t n : {1u, 2u, 7u}) {
            EXPECT_EQ(sampleOffset(l, n), c.offset) << l.extension;
            // The sample runs to the record's end; before it only the time and a block's angles.
            EXPECT_EQ(sampleOffset(l, n) + 4 * values.at(n), l.recordLength.at(n)) << l.extension;
            EXPECT_EQ(frequenciesOfSampleValues(l, size_t(values.at(n))), n) << l.extension;
        }
        EXPECT_EQ(frequenciesOfSampleValues(l, 0), 0u) << l.extension;
    }
}

TEST(FileLayouts, RunningExtremesCoverTheBrightnessTemperaturesAtTheSampleStart) {
    // The running extremes field is the one that starts at the sample offset. HKD has no such
    // field.
    EXPECT_EQ(extremesFieldOf(*layoutForKind(DataFileKind::BRT))->id, RecordFieldId::Temperatures);
    EXPECT_EQ(extremesFieldOf(*layoutForKind(DataFileKind::TRK))->id, RecordFieldId::SubSamples);
    EXPECT_EQ(extremesFieldOf(*layoutForKind(DataFileKind::HKD)), nullptr);
    for (DataFileKind kind : {DataFileKind::BRT, DataFileKind::TRK}) {
        const DataFileLayout& l = *layoutForKind(kind);
        EXPECT_EQ(placeOf(*extremesFieldOf(l), 5).offset, sampleOffset(l, 5)) << l.extension;
    }
}

TEST(FileLayouts, CodesIdentifyKinds) {
    EXPECT_EQ(layoutForCode(837854834)->kind, DataFileKind::BRT);
    EXPECT_EQ(layoutForCode(5566441)->kind, DataFileKind::TRK);
    EXPECT_EQ(layoutForCode(86649439)->kind, DataFileKind::HKD);
    EXPECT_EQ(layoutForCode(594811068)->kind, DataFileKind::IWV);
    EXPECT_EQ(layoutForCode(934501978)->kind, DataFileKind::LIW);
    // A code that matches no layout gives a null layout rather than a guess.
    EXPECT_EQ(layoutForCode(0), nullptr);
    EXPECT_STREQ(kindName(DataFileKind::Unknown), "unknown");
}

// Builds a BRT header of code, count, n, the frequencies, then the minimum and maximum. That is 20
// + 4n bytes, matching the lengths table.
std::vector<uint8_t> brtHeader(int32_t count, int32_t n, std::vector<float> freqs, float lo, float hi) {
    ByteWriter w;
    w.i32(kCodeBRT).i32(count).i32(n);
    for (float f : freqs) w.f32(f);
    w.f32(lo).f32(hi);
    return w.take();
}

TEST(FileLayouts, DecodesBrtHeaderAndExtremes) {
    auto bytes = brtHeader(3, 2, {22.235f, 31.4f}, 10.0f, 300.0f);
    // At n=2 the header is 28 bytes and each record 12 + 16 = 28, so this length holds exactly
    // three records.
    const uint64_t length = bytes.size() + 3 * 28;
    auto r = decodeDataFileHeader(bytes, length);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.header.count, 3);
    EXPECT_EQ(r.header.frequencyCount, 2u);
    EXPECT_FLOAT_EQ(r.header.frequencies[1], 31.4f);
    EXPECT_EQ(r.header.minimum, 10.0f);
    EXPECT_EQ(r.header.maximum, 300.0f);
    auto g = geometryOf(r.header, length);
    EXPECT_TRUE(g.consistent);
    EXPECT_EQ(g.recordsPresent, 3u);
    auto extra = geometryOf(r.header, length + 1);
    EXPECT_FALSE(extra.consistent);
    // One extra byte makes the file inconsistent, but the three whole records remain readable.
    EXPECT_EQ(extra.readableRecords(r.header.count), 3u);
}

// A frequency count of 0x7fffffff, or a negative one, is refused, because its frequencies cannot
// fit in a file that holds only the header.
TEST(FileLayouts, RefusesFrequencyCountBeyondFile) {
    auto bytes = brtHeader(0, 0x7fffffff, {}, 0, 0);
    auto r = decodeDataFileHeader(bytes, bytes.size());
    EXPECT_EQ(r.error, HeaderError::BadFrequencyCount);
    auto negative = brtHeader(0, -1, {}, 0, 0);
    EXPECT_EQ(decodeDataFileHeader(negative, negative.size()).error, HeaderError::BadFrequencyCount);
}

TEST(FileLayouts, RefusesShortOrUnknownHeaders) {
    std::vector<uint8_t> three = {1, 2, 3};
    EXPECT_EQ(decodeDataFileHeader(three, 3).error, HeaderError::TooShort);
    ByteWriter w;
    w.i32(0x12345678).i32(0).i32(0);
    EXPECT_EQ(decodeDataFileHeader(w.bytes(), 12).error, HeaderError::UnknownCode);
    ByteWriter iwv;
    iwv.i32(kCodeIWV).i32(1).f32(1.0f);
    // The buffer holds 12 bytes, fewer than the 24-byte IWV header. It is refused as too short
    // even though the claimed file length is 100.
    EXPECT_EQ(decodeDataFileHeader(iwv.bytes(), 100).error, HeaderError::TooShort);
    ByteWriter negative;
    negative.i32(kCodeHKD).i32(-5).i32(0);
    EXPECT_EQ(decodeDataFileHeader(negative.bytes(), 100).error, HeaderError::BadCount);
}

// The header claims a million records, but 2·20 + 5 bytes of body allows only two whole records of
// 20 bytes each, and the leftover 5 bytes make the file inconsistent.
TEST(FileLayouts, ReadableRecordsNeverExceedFile) {
    auto bytes = brtHeader(1000000, 1, {22.0f}, 0, 0);
    auto r = decodeDataFileHeader(bytes, bytes.size() + 2 * 20 + 5);
    ASSERT_TRUE(r.ok());
    auto g = geometryOf(r.header, bytes.size() + 2 * 20 + 5);
    EXPECT_EQ(g.readableRecords(r.header.count), 2u);
    EXPECT_FALSE(g.consistent);
}

TEST(FileLayouts, FrequencyLabels) {
    EXPECT_EQ(channelLabel(9.5f, false), "9.500 GHz (H)");
    EXPECT_EQ(channelLabel(22.235f, true), "22.24 GHz (V)");
    EXPECT_EQ(frequencyLabel(150.0f), "150.0 GHz");
}

} // namespace
} // namespace kalto
