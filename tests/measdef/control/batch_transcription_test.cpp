/*
 * Tests what a measurement definition becomes when it is sent: the fields transcribeDefinition
 * writes in order, the pointing model block, and buildTransferPayload, which reads each entry of a
 * held batch from disk again. The payload starts with the repetition factor and the count of
 * transferred definitions, followed by their NUL-terminated names, then each definition with its
 * own pointing model after it. An entry that fails its check or is gone when the payload is built
 * is left out together with its name, so names and definitions stay paired in the same order.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include "app/host_config.h"
#include "common/byte_writer.h"
#include "datafiles/test_support.h"
#include "fileio/files.h"
#include "measdef/control/batch_transcription.h"
#include "measdef/mbf_codec.h"
#include "measdef/mdf_codec.h"
#include "measdef/mdf_file.h"

namespace kalto {
namespace {

// Runs transcribeDefinition on a fresh writer and returns its bytes.
std::vector<uint8_t> transcribed(const MeasurementDefinition& d) {
    ByteWriter w;
    transcribeDefinition(d, w);
    return w.take();
}

// Fields 28 to 38 with their defaults.
void tailDefaults(ByteWriter& w) {
    w.i32(0).i32(0).i32(0).i32(300).f32(30.0f).i32(1).i32(1).i32(1).i32(0).i32(0).i32(0);
}

TEST(Transcription, SecondsInsteadOfChoicesAndNoSkyTipFields) {
    MeasurementDefinition d;
    d.brtIntegration = 3;
    d.newFileEvery = 6;
    ByteWriter want;
    want.i32(3).i32(3).raw("FileName", 9);   // products; base filename with its NUL, no count
    want.i32(10).i32(1);                     // integration choice 3 -> 10 s, choice 0 -> 1 s
    want.i32(0).i32(1).i32(1);               // start mode, smoothing, unlimited
    want.i32(43200).i32(9);                  // new file every choice 6 -> 12 h; convention
    want.i32(0);                             // file backup; field 13 left out
    want.i32(0).f32(30.0f).f32(0.0f);        // constant angles
    want.i32(0);                             // sky tipping off: field 28 follows
    tailDefaults(want);
    EXPECT_EQ(transcribed(d), want.bytes());
}

TEST(Transcription, LimitedTriggeredMeasurementWithSkyTipping) {
    MeasurementDefinition d;
    d.baseFilename = "TIP";
    d.hkdProduct = 0;
    d.startMode = 1;
    d.startTime = 777;
    d.terminationMode = 0;
    d.stopMode = 0;
    d.durationOrStopTime = 3600;
    d.skyTipping = 1;
    d.skyTipAngles = {30.0f, 90.0f};
    d.skyTipPeriod = 2;
    ByteWriter want;
    want.i32(3).i32(0).raw("TIP", 4).i32(1);  // no HKD integration time
    want.i32(1).i32(777).i32(1);              // triggered start with its time
    want.i32(0).i32(0).i32(3600);             // limited by duration
    want.i32(0).i32(0).f32(30.0f).f32(0.0f);
    want.i32(1);                              // sky tipping on: fields 17 to 27
    for (int i = 0; i < 6; ++i) want.i32(1);
    want.i32(2).f32(30.0f).f32(90.0f).f32(0.0f).f32(0.0f);
    want.i32(2).i32(0).i32(1).i32(1).i32(1); // period as its choice index
    for (int i = 0; i < 6; ++i) want.f32(0.3f);
    for (int i = 0; i < 6; ++i) want.f32(0.9995f);
    tailDefaults(want);
    EXPECT_EQ(transcribed(d), want.bytes());
}

TEST(Transcription, GeneralScanBlockAsStored) {
    MeasurementDefinition d;
    d.scanType = kGeneralScan;
    d.scans.scanCount = 1;
    d.scans.setScan(0, ScanValues{90.0f, 20.0f, 10.0f, 1.0f, 2.0f, 3.0f, 4});
    d.scans.frameCount = 1;
    d.scans.setFrame(0, FrameValues{0, 0, 5});
    const auto bytes = transcribed(d);
    ByteWriter block;
    block.i32(1).i32(1).f32(90.0f).f32(20.0f).f32(10.0f).f32(1.0f).f32(2.0f).f32(3.0f).i32(4);
    block.i32(1).i32(0).i32(0).i32(5).i32(0);
    const auto& b = block.bytes();
    // The block may sit anywhere in the output: the scan count, the scan, the frame count, and the
    // frame followed by a zero.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), b.begin(), b.end()), bytes.end());
}

TEST(PointingModel, OffIsOneZeroOnIsFlagAndFiveTerms) {
    ByteWriter off;
    appendPointingModel(PointingModel{}, off);
    EXPECT_EQ(off.bytes(), (ByteWriter().i32(0).bytes()));
    HostConfig c;
    c.pointingModelEnabled = 1;
    ByteWriter on;
    // Only the enable flag is set, so the five terms are the HostConfig defaults.
    appendPointingModel(pointingModelOf(c), on);
    EXPECT_EQ(on.bytes(), (ByteWriter().i32(1).i32(-2271).i32(264).i32(-1549).i32(-337).i32(1003).bytes()));
}

class TransferPayloadTest : public ::testing::Test {
protected:
    // Encodes the definition and overwrites its first four bytes with version, 800 by default, in
    // host byte order.
    void writeMdf(const std::string& name, const MeasurementDefinition& d, int32_t version = 800) {
        std::vector<uint8_t> bytes = encodeMdf(d);
        std::memcpy(bytes.data(), &version, 4);
        test::writeBytes(dir / name, bytes);
    }
    // Writes RUN.MBF with each full path also used as its shown string, then loads it through
    // useBatchFile into a HeldBatch.
    HeldBatch load(const std::vector<std::string>& mdfs, int32_t repetition) {
        std::vector<MbfEntry> entries;
        for (const auto& m : mdfs) entries.push_back({dir / m, dir / m});
        test::writeBytes(dir / "RUN.MBF", encodeMbf(entries, repetition));
        HeldBatch held;
        useBatchFile(files, dir / "RUN.MBF", held);
        return held;
    }
    test::ScratchDir dir;
    Files files{dir.path()};
};

TEST_F(TransferPayloadTest, InvalidFirstEntryLeavesNameAndDefinitionPaired) {
    MeasurementDefinition second;
    second.baseFilename = "SECOND";
    // Version 700 makes A.MDF fail the check, so the payload holds one definition under B's name
    // and the callback reports only B.MDF.
    writeMdf("A.MDF", MeasurementDefinition{}, 700);
    writeMdf("B.MDF", second);
    const HeldBatch held = load({"A.MDF", "B.MDF"}, 2);
    std::vector<std::string> shown;
    const TransferPayload p =
        buildTransferPayload(files, held, PointingModel{}, [&](const std::string& n, int) { shown.push_back(n); });
    EXPECT_EQ(p.transferred, 1);
    EXPECT_EQ(shown, std::vector<std::string>{"B.MDF"});
    ByteWriter want;
    want.i32(2).i32(1).raw("B.MDF", 6);
    transcribeDefinition(second, want);
    // The pointing model is off, so a single zero word follows the definition.
    want.i32(0);
    EXPECT_EQ(p.bytes, want.bytes());
}

TEST_F(TransferPayloadTest, DefinitionGoneSinceLoadingIsLeftOutWithItsName) {
    writeMdf("A.MDF", MeasurementDefinition{});
    writeMdf("B.MDF", MeasurementDefinition{});
    const HeldBatch held = load({"A.MDF", "B.MDF"}, 1);
    // Removing A.MDF after loading leaves buildTransferPayload to find it missing.
    std::filesystem::remove(dir / "A.MDF");
    const TransferPayload p = buildTransferPayload(files, held, PointingModel{});
    EXPECT_EQ(p.transferred, 1);
    ASSERT_EQ(p.leftOut.size(), 1u);
    // The message for the left-out entry starts with its name.
    EXPECT_EQ(p.leftOut[0].rfind("A.MDF: ", 0), 0u);
    ByteWriter want;
    want.i32(1).i32(1).raw("B.MDF", 6);
    transcribeDefinition(MeasurementDefinition{}, want);
    want.i32(0);
    EXPECT_EQ(p.bytes, want.bytes());
}

TEST_F(TransferPayloadTest, EveryDefinitionCarriesItsOwnPointingModel) {
    MeasurementDefinition a, b, c;
    a.baseFilename = "A";
    b.baseFilename = "B";
    c.baseFilename = "C";
    writeMdf("A.MDF", a);
    writeMdf("B.MDF", b);
    writeMdf("C.MDF", c);
    const HeldBatch held = load({"A.MDF", "B.MDF", "C.MDF"}, 1);
    const PointingModel pointing{true, 1, -2, 3, -4, 5};
    const TransferPayload p = buildTransferPayload(files, held, pointing);
    EXPECT_EQ(p.transferred, 3);
    ByteWriter want;
    want.i32(1).i32(3).raw("A.MDF", 6).raw("B.MDF", 6).raw("C.MDF", 6);
    // The pointing model is repeated after each definition, not written once for the batch.
    for (const MeasurementDefinition* d : {&a, &b, &c}) {
        transcribeDefinition(*d, want);
        want.i32(1).i32(1).i32(-2).i32(3).i32(-4).i32(5);
    }
    EXPECT_EQ(p.bytes, want.bytes());
}

} // namespace
} // namespace kalto
