/*
 * Tests parseBatch on bytes built with DefinitionBytes and batchBytes and read through
 * RequestReader. A complete batch must fill every field of its Batch. Every truncated prefix must
 * report Incomplete. Values the radiometer cannot run must report Malformed and leave the caller's
 * Batch untouched. The final test writes its bytes by hand to check the scan-count limit before
 * any scan data.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "batch_bytes.h"
#include "measurement/batch_parser.h"

using namespace kalto;
using namespace kalto::sim;
using namespace kalto::sim::test;

namespace {
// Wraps the bytes in a RequestReader and parses from their start.
ParseStatus parse(const std::vector<uint8_t>& bytes, Batch& out) {
    RequestReader in(bytes);
    return parseBatch(in, out);
}
}

TEST(BatchParser, ReadsEveryFieldOfAConstantAngleDefinition) {
    DefinitionBytes d;
    d.brtSeconds = 10;
    d.hkdSeconds = 60;
    d.newFileSeconds = 43200;
    d.convention = 13;
    d.elevation = 45;
    d.azimuth = 270;
    d.pointing = 1;
    Batch b;
    ASSERT_EQ(parse(batchBytes(3, {d}, {"ONE.MDF"}), b), ParseStatus::Complete);
    EXPECT_EQ(b.repetitions, 3);
    ASSERT_EQ(b.definitions.size(), 1u);
    const auto& def = b.definitions[0];
    EXPECT_EQ(def.fileName, "ONE.MDF");
    EXPECT_EQ(def.baseName, "MEAS");
    EXPECT_EQ(def.brtSeconds, 10);
    EXPECT_EQ(def.hkdSeconds, 60);
    EXPECT_EQ(def.termination, 1);
    EXPECT_EQ(def.newFileSeconds, 43200);
    EXPECT_EQ(def.filenameConvention, 13);
    EXPECT_EQ(def.scanType, kConstantAngles);
    EXPECT_EQ(def.constantElevation, 45);
    EXPECT_EQ(def.constantAzimuth, 270);
    EXPECT_FALSE(def.skyTippingEnabled);
    EXPECT_TRUE(def.pointingCorrection);
    // The five terms DefinitionBytes writes whenever pointing is nonzero.
    EXPECT_EQ(def.pointingTerms, (std::array<int32_t, 5>{-2271, 264, -1549, -337, 1003}));
}

TEST(BatchParser, WithoutSkyTippingTheStartOptionFollowsTheFlagAndPointingOffEndsInOneZero) {
    DefinitionBytes d;
    d.startOption = 600;
    const auto bytes = batchBytes(1, {d}, {"A.MDF"});
    int32_t last, skyFlag, startOption;
    // The last four bytes are the pointing flag, because no terms follow a zero flag.
    std::memcpy(&last, bytes.data() + bytes.size() - 4, 4);
    EXPECT_EQ(last, 0) << "the pointing model flag alone";
    // Counting back: pointing flag, run without host, five flags, rain limit, frame period,
    // frame trigger, stop option, start option, sky tipping flag.
    std::memcpy(&startOption, bytes.data() + bytes.size() - 4 * 12, 4);
    std::memcpy(&skyFlag, bytes.data() + bytes.size() - 4 * 13, 4);
    EXPECT_EQ(startOption, 600);
    EXPECT_EQ(skyFlag, 0);
    Batch b;
    ASSERT_EQ(parse(bytes, b), ParseStatus::Complete);
    EXPECT_EQ(b.definitions[0].startOption, 600);
    EXPECT_FALSE(b.definitions[0].pointingCorrection);
}

TEST(BatchParser, ReadsGeneralScansSkyTippingTriggersAndLimitedTermination) {
    DefinitionBytes scan;
    scan.scanType = 1;
    scan.scanColumns[0] = {90, 60};
    scan.scanColumns[1] = {30, 60};
    scan.scanColumns[2] = {10, 0};
    scan.scanColumns[3] = {0, 90};
    scan.scanColumns[4] = {0, 180};
    scan.scanColumns[5] = {0, 45};
    scan.samples = {2, 1};
    scan.frameFirst = {0};
    scan.frameLast = {1};
    scan.frameRepeat = {4};
    scan.skyTipping = 1;
    // Sky-tip period 3 and a two-hour limited run.
    scan.skyTipPeriod = 3;
    scan.termination = 0;
    scan.stopMode = 0;
    scan.durationOrStop = 7200;
    DefinitionBytes tracking;
    tracking.scanType = 2;
    tracking.object = 1;
    tracking.samplingRate = 0;
    tracking.startMode = 1;
    tracking.startTime = 736682400;
    // With brt 0, no brightness integration time is written, and the parser must not expect one.
    tracking.brt = 0;
    Batch b;
    ASSERT_EQ(parse(batchBytes(1, {scan, tracking}, {"SCAN.MDF", "MOON.MDF"}), b), ParseStatus::Complete);
    const auto& s = b.definitions[0];
    ASSERT_EQ(s.scans.size(), 2u);
    // Column 0 holds elevation starts and column 4 azimuth stops, so row 1 reads 60 and 180.
    EXPECT_EQ(s.scans[1].elevationStart, 60);
    EXPECT_EQ(s.scans[1].azimuthStop, 180);
    EXPECT_EQ(s.scans[0].samplesPerPosition, 2);
    ASSERT_EQ(s.frames.size(), 1u);
    EXPECT_EQ(s.frames[0].repetitions, 4);
    EXPECT_TRUE(s.skyTippingEnabled);
    EXPECT_EQ(s.skyTip.angles.size(), 6u);
    EXPECT_EQ(s.skyTip.period, 3);
    // Index 6 is the first of the second six thresholds, written as 0.9995 after six values of
    // 0.3.
    EXPECT_EQ(s.skyTip.thresholds[6], 0.9995f);
    EXPECT_EQ(s.termination, 0);
    EXPECT_EQ(s.durationOrStop, 7200);
    const auto& t = b.definitions[1];
    EXPECT_EQ(t.fileName, "MOON.MDF");
    EXPECT_FALSE(t.brt);
    EXPECT_EQ(t.startMode, 1);
    EXPECT_EQ(t.startTime, 736682400);
    EXPECT_EQ(t.astro.object, 1);
    EXPECT_EQ(t.astro.samplingRate, 0);
}

TEST(BatchParser, EveryTruncationIsIncompleteNotMalformed) {
    DefinitionBytes d;
    d.skyTipping = 1;
    d.pointing = 1;
    const auto bytes = batchBytes(2, {d, d}, {"A.MDF", "B.MDF"});
    // Covers every prefix from 0 bytes to one byte short, through both the sky-tip and the
    // pointing blocks.
    for (size_t n = 0; n < bytes.size(); ++n) {
        Batch b;
        RequestReader in({bytes.data(), n});
        ASSERT_EQ(parseBatch(in, b), ParseStatus::Incomplete) << "cut at " << n;
    }
}

TEST(BatchParser, RefusesWhatTheRadiometerCannotRunAndKeepsTheOldBatch) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    DefinitionBytes good;
    // Copies the valid definition, applies one change and wraps the result in a one-definition
    // batch.
    auto with = [&](auto change) {
        DefinitionBytes d = good;
        change(d);
        return batchBytes(1, {d}, {"X.MDF"});
    };
    auto trailing = batchBytes(1, {good}, {"X.MDF"});
    // A valid batch plus one extra byte.
    trailing.push_back(0);
    const Case cases[] = {
        {"no definition", batchBytes(1, {}, {})},
        {"repetition factor 0", batchBytes(0, {good}, {"X.MDF"})},
        {"integration choice index instead of seconds", with([](DefinitionBytes& d) { d.brtSeconds = 3; })},
        {"new file every 5000 s", with([](DefinitionBytes& d) { d.newFileSeconds = 5000; })},
        {"filename convention 14", with([](DefinitionBytes& d) { d.convention = 14; })},
        {"scan type 3", with([](DefinitionBytes& d) { d.scanType = 3; })},
        {"sky tipping flag 2", with([](DefinitionBytes& d) { d.skyTipping = 2; })},
        {"pointing flag 7", with([](DefinitionBytes& d) { d.pointing = 7; })},
        {"start mode 2", with([](DefinitionBytes& d) { d.startMode = 2; })},
        {"duration 0", with([](DefinitionBytes& d) {
             d.termination = 0;
             d.durationOrStop = 0;
         })},
        {"bytes after the batch", trailing},
    };
    for (const auto& c : cases) {
        Batch kept;
        // 42 marks the old batch; a refused parse must not overwrite it.
        kept.repetitions = 42;
        RequestReader in(c.bytes);
        EXPECT_EQ(parseBatch(in, kept), ParseStatus::Malformed) << c.what;
        EXPECT_EQ(kept.repetitions, 42) << c.what;
    }
}

TEST(BatchParser, RefusesScanCountsBeyondTheRadiometersTables) {
    // Repetitions, V, a name, products, base name, integration times, start mode, smoothing,
    // unlimited termination, backup, general scan with 101 scans.
    ByteWriter w;
    // Strings include their zero terminator, hence the lengths 6 and 2; the final 101 is the scan
    // count.
    w.i32(1).i32(1).raw("X.MDF", 6).i32(3).i32(3).raw("M", 2).i32(1).i32(1).i32(0).i32(1).i32(1).i32(3600).i32(9)
        .i32(0).i32(1).i32(101);
    RequestReader in(w.bytes());
    Batch b;
    // Refused on the count alone, before any scan columns, so the short input is Malformed rather
    // than Incomplete.
    EXPECT_EQ(parseBatch(in, b), ParseStatus::Malformed);
    EXPECT_NE(in.problem().find("scan count"), std::string::npos) << in.problem();
}
