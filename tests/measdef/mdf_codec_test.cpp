/*
 * Checks the MDF codec against a file built word by word with ByteWriter: encodeMdf turns a
 * MeasurementDefinition into bytes, decodeMdf parses them back into a result with a status, a
 * reason and a definition, and dumpMdf lists each field as "number: value" lines. Most tests
 * encode a definition, read single 32-bit words at computed offsets with wordAt, then decode and
 * re-encode to show the bytes survive a round trip. The offsets come from the default layout:
 * field 4 ends at 25, fields 1 to 13 take 70 bytes, field 14 sits at 70 and the field 15 block
 * starts at 74. Refusal tests cut the file short or overwrite one count, then look for a phrase in
 * the reason.
 */
#include <gtest/gtest.h>

#include "common/byte_writer.h"
#include "measdef/mdf_codec.h"
#include "measdef_support.h"

using namespace kalto;
using namespace kalto::measdef_test;

namespace {

// Field 1 to 14 of a file written by hand from the field table, with every presence rule
// spelled out; the tail (16 to 38) follows the defaults.
void writeTail(ByteWriter& w) {
    w.i32(0);                                        // 16 sky tipping
    for (int k = 0; k < 6; ++k) w.i32(1);            // 17
    // Field 18 is the count of field 19's angles, so this 6 must match the six floats written
    // next.
    w.i32(6);                                        // 18
    for (float a : {14.4f, 19.2f, 22.2f, 30.0f, 40.2f, 90.0f}) w.f32(a); // 19
    w.f32(0.0f).f32(0.0f);                           // 20, 21
    w.i32(5).i32(0).i32(1).i32(1).i32(1);            // 22..26
    // Field 27 is two rows of six floats, which dumpMdf numbers 27.1 to 27.12; this first row is
    // 27.1 to 27.6.
    for (int k = 0; k < 6; ++k) w.f32(0.3f);         // 27
    // Second row of field 27, dumped as 27.7 to 27.12.
    for (int k = 0; k < 6; ++k) w.f32(0.9995f);
    w.i32(0).i32(0).i32(0).i32(300);                 // 28..31
    w.f32(30.0f);                                    // 32
    w.i32(1).i32(1).i32(1).i32(0).i32(0).i32(0);     // 33..38
}

// After fields 1 to 3, field 4 is a byte count followed by that many raw bytes; 9 covers the eight
// letters of the literal plus its terminating zero, so field 4 ends at 12 + 4 + 9 = 25.
std::vector<uint8_t> defaultFileByHand() {
    ByteWriter w;
    w.i32(800).i32(3).i32(3);
    w.i32(9).raw("FileName", 9);                     // 4
    w.i32(0).i32(0);                                 // 5, 6
    // Field 8 is written only for a triggered start, as TriggeredStartCarriesTheTimeStamp shows,
    // so with 0 here field 9 follows directly at 37.
    w.i32(0);                                        // 7: immediately, no 8
    w.i32(1);                                        // 9
    // With field 10 at 1 the file carries 11c and 11d; termination 0 writes 11a and 11b instead,
    // three words either way.
    w.i32(1).i32(0).i32(9);                          // 10 unlimited, 11c, 11d
    w.i32(0);                                        // 12
    w.i32(9).raw("FileName", 9);                     // 13
    // Scan type 0 makes field 15 two floats at 74 and 78; a general scan writes its counts there
    // instead, and field 16 starts at 82.
    w.i32(0).f32(30.0f).f32(0.0f);                   // 14, 15
    writeTail(w);
    return w.take();
}

// Two scans and one frame: each scan is six angles and an integer and the frame is three integers,
// which gives the block checked in GeneralScanIsStoredColumnByColumn and the offsets used by the
// refusal cases.
MeasurementDefinition generalScanOfTwo() {
    MeasurementDefinition d;
    d.scanType = kGeneralScan;
    d.scans.scanCount = 2;
    d.scans.setScan(0, {90.0f, 45.0f, 2.4f, 180.0f, 210.0f, 5.0f, 1});
    d.scans.setScan(1, {-10.5f, 20.0f, 0.5f, 0.0f, 359.9f, -5.0f, 3});
    d.scans.frameCount = 1;
    d.scans.setFrame(0, {0, 1, 4});
    return d;
}

} // namespace

// Pins every default value and presence rule at once, so a changed default or field order shows up
// as a byte mismatch.
TEST(MdfCodec, DefaultDefinitionMatchesTheFieldTableByteForByte) {
    EXPECT_EQ(encodeMdf(MeasurementDefinition{}), defaultFileByHand());
}

TEST(MdfCodec, BrtOffHkdOnLeavesOutField5) {
    MeasurementDefinition d;
    // Turning BRT off drops field 5 entirely, so the file is 4 bytes shorter and every later field
    // moves back one word.
    d.brtProduct = 0;
    d.hkdIntegration = 4;
    const auto bytes = encodeMdf(d);
    // 4 (base "FileName", count 9) ends at 12 + 4 + 9 = 25; field 6 follows directly.
    EXPECT_EQ(wordAt(bytes, 4), 0);
    // Field 6 now starts where field 5 used to be, at 25.
    EXPECT_EQ(wordAt(bytes, 25), 4);
    EXPECT_EQ(wordAt(bytes, 29), 0); // field 7
    EXPECT_EQ(bytes.size(), defaultFileByHand().size() - 4);
    const auto back = decodeMdf(bytes);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.definition.hkdIntegration, 4);
    // Re-encoding the decoded definition must give back the shorter file, so the decoder has to
    // know that field 5 is absent.
    EXPECT_EQ(encodeMdf(back.definition), bytes);
}

TEST(MdfCodec, TerminationEncodings) {
    struct Case {
        int32_t termination, stopMode, value;
        std::vector<int32_t> words; // fields 10 to 11d as written after field 9
    } cases[] = {
        {0, 0, 12345, {0, 0, 12345}},
        {0, 1, 99792000, {0, 1, 99792000}},
        {1, 0, 0, {1, 2, 13}},
    };
    // Termination 0 writes stopMode and the value as 11a and 11b; termination 1 writes
    // newFileEvery and filenameConvention as 11c and 11d and leaves the other two out, which is
    // why the third case expects 2 and 13.
    for (const Case& c : cases) {
        MeasurementDefinition d;
        d.terminationMode = c.termination;
        d.stopMode = c.stopMode;
        d.durationOrStopTime = c.value;
        d.newFileEvery = 2;
        d.filenameConvention = 13;
        const auto bytes = encodeMdf(d);
        // After 1..4 (25 bytes), 5, 6, 7 and 9: field 10 at offset 41.
        for (size_t i = 0; i < c.words.size(); ++i) EXPECT_EQ(wordAt(bytes, 41 + 4 * i), c.words[i]) << i;
        // Each branch takes three words, so field 12 lands at 41 + 12 = 53 and field 13's count at
        // 57 in every case.
        EXPECT_EQ(wordAt(bytes, 41 + 4 * c.words.size()), 0) << "field 12";
        EXPECT_EQ(wordAt(bytes, 45 + 4 * c.words.size()), 9) << "field 13 count";
        const auto back = decodeMdf(bytes);
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(encodeMdf(back.definition), bytes);
    }
}

TEST(MdfCodec, TriggeredStartCarriesTheTimeStamp) {
    MeasurementDefinition d;
    d.startMode = 1;
    d.startTime = 86400;
    // startMode 1 inserts field 8, the start time, right after field 7 at 33, which pushes field 9
    // from 37 to 41 and adds 4 bytes.
    const auto bytes = encodeMdf(d);
    EXPECT_EQ(wordAt(bytes, 33), 1);
    EXPECT_EQ(wordAt(bytes, 37), 86400);
    EXPECT_EQ(wordAt(bytes, 41), 1); // field 9
    EXPECT_EQ(bytes.size(), defaultFileByHand().size() + 4);
}

TEST(MdfCodec, GeneralScanIsStoredColumnByColumn) {
    const MeasurementDefinition d = generalScanOfTwo();
    const auto bytes = encodeMdf(d);
    // Expected block: the scan count, then the six angle columns with one float per scan in each,
    // then the per-scan integers, then the frame count and the frame's three integers.
    ByteWriter block;
    block.i32(2);
    block.f32(90.0f).f32(-10.5f).f32(45.0f).f32(20.0f).f32(2.4f).f32(0.5f);
    block.f32(180.0f).f32(0.0f).f32(210.0f).f32(359.9f).f32(5.0f).f32(-5.0f);
    block.i32(1).i32(3);
    block.i32(1).i32(0).i32(1).i32(4);
    const auto& expected = block.bytes();
    // Fields 1..13 of the default file take 70 bytes; 14 follows.
    EXPECT_EQ(wordAt(bytes, 70), kGeneralScan);
    ASSERT_GE(bytes.size(), 74 + expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bytes.begin() + 74));
    // Field 16 comes right after the block and holds 0, the default sky tipping value.
    EXPECT_EQ(wordAt(bytes, 74 + expected.size()), 0) << "field 16 follows the block";
}

TEST(MdfCodec, ZeroScansAndFramesWriteTwoZeroCounts) {
    MeasurementDefinition d;
    d.scanType = kGeneralScan;
    const auto bytes = encodeMdf(d);
    EXPECT_EQ(wordAt(bytes, 74), 0);
    EXPECT_EQ(wordAt(bytes, 78), 0);
    // Two zero counts take the place of the two floats in the default layout, so the size stays
    // the same.
    EXPECT_EQ(bytes.size(), defaultFileByHand().size());  // two counts instead of two angles
    const auto back = decodeMdf(bytes);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.definition.scans.scanCount, 0);
    EXPECT_EQ(back.definition.scans.frameCount, 0);
}

TEST(MdfCodec, AstroTrackingBlock) {
    MeasurementDefinition d;
    d.scanType = kAstroTracking;
    d.astro.scanObject = 9;
    d.astro.calibrationInterval = 0;
    const auto bytes = encodeMdf(d);
    ByteWriter block;
    // The astro block is nine words at 74, which the dump numbers 15.1 to 15.9; the 9 is
    // scanObject.
    block.f32(10.0f).f32(10.0f).i32(0).i32(1).i32(1).i32(9).f32(100.0f).f32(50.0f).i32(2);
    EXPECT_TRUE(std::equal(block.bytes().begin(), block.bytes().end(), bytes.begin() + 74));
    const auto back = decodeMdf(bytes);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.definition.astro, d.astro);
}

TEST(MdfCodec, OtherVersionStopsAfterTheFirstWord) {
    ByteWriter w;
    // A first word of 700 gives OtherVersion with that number, whatever words follow.
    w.i32(700).i32(1).i32(2);
    const auto r = decodeMdf(w.bytes());
    EXPECT_EQ(r.status, MdfDecodeResult::Status::OtherVersion);
    EXPECT_EQ(r.version, 700);
}

TEST(MdfCodec, EveryCutFileIsRefused) {
    const auto whole = encodeMdf(generalScanOfTwo());
    // Every strict prefix, from the empty file up to one byte short, must be refused with an "ends
    // inside field" reason; only the whole file decodes.
    for (size_t n = 0; n < whole.size(); ++n) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(n));
        const auto r = decodeMdf(cut);
        EXPECT_EQ(r.status, MdfDecodeResult::Status::Refused) << n;
        EXPECT_NE(r.reason.find("ends inside field"), std::string::npos) << n << ": " << r.reason;
    }
    EXPECT_TRUE(decodeMdf(whole).ok());
}

TEST(MdfCodec, CountsOutsideTheirBoundsAreRefused) {
    struct Case {
        const char* what;
        size_t offset;   // of the word in the general-scan file
        int32_t value;
        const char* reason;
    };
    const auto whole = encodeMdf(generalScanOfTwo());
    // Offsets in the two-scan file: block at 74 (NS), NF after 2 * 7 columns.
    const size_t nf = 74 + 4 + 2 * 7 * 4;
    // After NF come the frame's 3 words, field 16 and the six words of field 17, so field 18 is at
    // 134 + 4 + 12 + 4 + 24 = 178.
    const size_t angleCount = nf + 4 + 3 * 4 + 4 + 6 * 4;
    const Case cases[] = {
        {"base filename too long", 12, 257, "field 4 (base filename) counts 257 bytes"},
        {"base filename count zero", 12, 0, "field 4 (base filename) counts 0 bytes"},
        {"101 scans", 74, 101, "field 15 (number of scans) holds 101"},
        {"negative scans", 74, -1, "field 15 (number of scans) holds -1"},
        {"101 frames", nf, 101, "field 15 (number of frames) holds 101"},
        {"negative sky-tip count", angleCount, -3, "field 18 (sky-tip angle count) holds -3"},
        {"absurd sky-tip count", angleCount, 1 << 30, "field 18 (sky-tip angle count) holds 1073741824"},
        {"scan type 3", 70, 3, "field 14 (scan type) holds 3"},
        {"BRT integration 8", 25, 8, "field 5 (BRT integration time) holds 8"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = whole;
        // Overwrites one 4-byte word in place; the length stays the same, so only a bounds check
        // can refuse the file.
        std::memcpy(bytes.data() + c.offset, &c.value, 4);
        const auto r = decodeMdf(bytes);
        EXPECT_EQ(r.status, MdfDecodeResult::Status::Refused) << c.what;
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << c.what << ": " << r.reason;
    }
}

// Texts of 255 characters must survive encode and decode, while the refusal cases show that counts
// of 257 and 0 are rejected.
TEST(MdfCodec, LongestTextsAreAccepted) {
    MeasurementDefinition d;
    d.baseFilename = std::string(255, 'B');
    d.filenameAsEntered = std::string(255, 'F');
    const auto r = decodeMdf(encodeMdf(d));
    ASSERT_TRUE(r.ok()) << r.reason;
    EXPECT_EQ(r.definition.baseFilename, d.baseFilename);
}

TEST(MdfCodec, DumpListsEveryFieldInFileOrder) {
    MeasurementDefinition d = generalScanOfTwo();
    // Termination 0 and two sky-tip angles make the dump show 11a and 11b, field 18 as 2, and the
    // entries 19.1 and 19.2.
    d.terminationMode = 0;
    d.durationOrStopTime = 600;
    d.skyTipAngles = {5.5f, 90.0f};
    const std::vector<std::string> lines = dumpMdf(d);
    const std::vector<std::string> head = {
        "1: 800", "2: 3", "3: 3", "4: FileName", "5: 0", "6: 0", "7: 0", "9: 1", "10: 0", "11a: 0", "11b: 600",
        "12: 0", "13: FileName", "14: 1", "15.1: 2", "15.2: 90", "15.3: -10.5", "15.4: 45", "15.5: 20",
        "15.6: 2.4", "15.7: 0.5", "15.8: 180", "15.9: 0", "15.10: 210", "15.11: 359.9", "15.12: 5",
        "15.13: -5", "15.14: 1", "15.15: 3", "15.16: 1", "15.17: 0", "15.18: 1", "15.19: 4",
        "16: 0", "17.1: 1", "17.2: 1", "17.3: 1", "17.4: 1", "17.5: 1", "17.6: 1", "18: 2", "19.1: 5.5",
        "19.2: 90", "20: 0", "21: 0", "22: 5", "23: 0", "24: 1", "25: 1", "26: 1", "27.1: 0.3"};
    ASSERT_GE(lines.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(head.size())), head);
    const std::vector<std::string> tail = {"27.12: 0.9995", "28: 0", "29: 0", "30: 0", "31: 300", "32: 30",
                                           "33: 1", "34: 1", "35: 1", "36: 0", "37: 0", "38: 0"};
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(tail.size()), lines.end()), tail);
    // The head ends at 27.1 and the tail starts at 27.12, so exactly ten lines, 27.2 to 27.11, sit
    // between them: head + 11 + tail - 1.
    EXPECT_EQ(lines.size(), head.size() + 11 + tail.size() - 1);
}
