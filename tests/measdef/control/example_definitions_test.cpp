/*
 * Tests the built-in example definitions. Together they use every scan type and sky tipping.
 * Written out, they read back as MDFs plus a batch the sending window accepts, and writing them
 * does not replace a file already present.
 */
#include <gtest/gtest.h>
#include "datafiles/test_support.h"
#include "fileio/files.h"
#include "measdef/control/example_definitions.h"
#include "measdef/mdf_file.h"
#include "measdef/send_batch.h"

namespace kalto {
namespace {

TEST(ExampleDefinitions, CoverEveryScanTypeAndSkyTipping) {
    bool constant = false, scan = false, astro = false, skyTip = false;
    for (const ExampleDefinition& e : exampleDefinitions()) {
        constant |= e.definition.scanType == kConstantAngles;
        scan |= e.definition.scanType == kGeneralScan;
        astro |= e.definition.scanType == kAstroTracking;
        skyTip |= e.definition.skyTipping == 1;
    }
    EXPECT_TRUE(constant && scan && astro && skyTip);
}

TEST(ExampleDefinitions, WrittenFilesReadBackAsASendableBatch) {
    test::ScratchDir dir;
    Files files(dir.path());
    const auto written = writeExampleDefinitions(files, dir.path());
    // One file is written per example, plus the batch file kExampleBatchName.
    EXPECT_EQ(written.size(), exampleDefinitions().size() + 1);
    for (const ExampleDefinition& e : exampleDefinitions()) {
        const MdfFileRead read = readMdfFile(files, dir / e.fileName);
        ASSERT_EQ(read.status, MdfFileRead::Status::Loaded) << e.fileName << " " << read.reason;
        EXPECT_EQ(read.definition.scanType, e.definition.scanType);
        EXPECT_EQ(read.definition.baseFilename, e.definition.baseFilename);
    }
    const SendBatchLoad load = loadBatchForSending(files, dir / kExampleBatchName);
    ASSERT_EQ(load.result, 1) << load.reason;
    EXPECT_EQ(load.batch.validCount, 3); // the limited ones: the batch ends by itself
    EXPECT_EQ(load.batch.repetitionFactor, 1);
}

TEST(ExampleDefinitions, OperatorFilesAreKept) {
    test::ScratchDir dir;
    Files files(dir.path());
    test::writeBytes(dir / "ZENITH.MDF", {1, 2, 3});
    const auto written = writeExampleDefinitions(files, dir.path());
    // The existing ZENITH.MDF takes the place of one example, so one fewer file is written and its
    // bytes stay as they were.
    EXPECT_EQ(written.size(), exampleDefinitions().size());
    EXPECT_EQ(test::readBytes(dir / "ZENITH.MDF"), (std::vector<uint8_t>{1, 2, 3}));
    // A second call finds every file present and writes none.
    EXPECT_TRUE(writeExampleDefinitions(files, dir.path()).empty());
}

} // namespace
} // namespace kalto
