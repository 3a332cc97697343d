/*
 * Tests the send window's path from a chosen MDF or MBF file to a transfer. sendDirectoryList
 * lists candidate files, and useBatchFile loads one into the fixture's HeldBatch. sendHeldBatch
 * and transferEntries then read that held state to decide whether anything is sent and what. The
 * HeldBatch carries state between calls, so useBatchFile must run before sendHeldBatch can queue
 * anything. A file refused as no batch leaves the earlier held batch as it was. Each fixture test
 * writes its inputs into its own ScratchDir.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include "common/byte_writer.h"
#include "datafiles/test_support.h"
#include "fileio/files.h"
#include "measdef/control/send_window.h"
#include "measdef/mbf_codec.h"
#include "measdef/mdf_codec.h"

namespace kalto {
namespace {

using test::ScratchDir;
using test::writeBytes;

class SendWindowTest : public ::testing::Test {
protected:
    // Encodes a default definition and overwrites its first four bytes with version in host byte
    // order. This gives files of other versions without a separate encoder; the valid-file tests
    // rely on the default 800.
    void writeMdf(const std::string& name, int32_t version = 800) {
        std::vector<uint8_t> bytes = encodeMdf(MeasurementDefinition{});
        std::memcpy(bytes.data(), &version, 4);
        writeBytes(dir / name, bytes);
    }
    void writeMbf(const std::string& name, const std::vector<std::string>& mdfs, int32_t repetition) {
        std::vector<MbfEntry> entries;
        for (const auto& m : mdfs) entries.push_back({dir / m, "C:\\MDF\\" + m});
        writeBytes(dir / name, encodeMbf(entries, repetition));
    }

    ScratchDir dir;
    // Rooted at the scratch directory and passed to every useBatchFile call.
    Files files{dir.path()};
    // Default-constructed, so nothing is loaded until useBatchFile runs;
    // NothingLoadedRefusesToSend depends on this.
    HeldBatch held;
};

TEST_F(SendWindowTest, DirectoryListsMdfsThenTheSeparatorThenMbfs) {
    // The hidden file, the text file and the directory named SUB.MDF must all be left out, while
    // lower-case a.mdf is kept.
    for (const char* n : {"B.MDF", "a.mdf", ".hidden.MDF", "Z.MBF", "NOTES.TXT", "C.MBF"}) writeBytes(dir / n, {0});
    std::filesystem::create_directory(dir / "SUB.MDF");
    const auto list = sendDirectoryList(dir.path());
    // Five entries: the two MDFs in byte order, so B.MDF precedes a.mdf, then a space followed by
    // 112 dashes, then the two MBFs sorted.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0], "B.MDF");
    EXPECT_EQ(list[1], "a.mdf");
    EXPECT_EQ(list[2], " " + std::string(112, '-'));
    EXPECT_EQ(list[3], "C.MBF");
    EXPECT_EQ(list[4], "Z.MBF");
    // isFileEntry separates real names from the separator line and from an empty string.
    EXPECT_FALSE(isFileEntry(list[2]));
    EXPECT_TRUE(isFileEntry(list[0]));
    EXPECT_FALSE(isFileEntry(""));
    // entryPath joins folder and name with one slash, whether or not the folder already ends in
    // one.
    EXPECT_EQ(entryPath("/x/MDF_MBF", "A.MDF"), "/x/MDF_MBF/A.MDF");
    EXPECT_EQ(entryPath("/x/MDF_MBF/", "A.MDF"), "/x/MDF_MBF/A.MDF");
}

TEST_F(SendWindowTest, SingleMdfOfAnotherVersionIsListedButNotSent) {
    writeMdf("OLD.MDF", 700);
    // A version 700 file is still held as loaded, with a check line naming its version, but it is
    // not sent at once and the operator is told.
    const UseFileOutcome out = useBatchFile(files, dir / "OLD.MDF", held);
    EXPECT_TRUE(held.loaded);
    EXPECT_TRUE(held.singleMdf);
    EXPECT_EQ(held.fileName, "OLD.MDF");
    EXPECT_EQ(held.batch.checkLines,
              std::vector<std::string>{"<<== MDF (ver.7.00) not compatible with host (ver.8.02)!"});
    EXPECT_EQ(held.batch.contentNames, std::vector<std::string>{"OLD.MDF"});
    EXPECT_EQ(out.operatorMessage, "Not a valid MDF!| |No MDF");
    EXPECT_FALSE(out.sendNow);
    // The repetition field stays empty for an invalid single MDF; a valid one shows 1.
    EXPECT_EQ(repetitionFieldText(held), "");
    // Sending later is refused because the held batch has no valid entry, and transferEntries
    // gives nothing.
    const SendOutcome send = sendHeldBatch(held);
    EXPECT_EQ(send.panelMessage, "No valid MDF in batch file! Process aborted.");
    EXPECT_FALSE(send.queueTransfer);
    EXPECT_TRUE(transferEntries(held).empty());
}

TEST_F(SendWindowTest, ValidSingleMdfIsSentAtOnce) {
    writeMdf("GOOD.MDF");
    const UseFileOutcome out = useBatchFile(files, dir / "GOOD.MDF", held);
    EXPECT_TRUE(out.sendNow);
    EXPECT_EQ(out.operatorMessage, "");
    EXPECT_EQ(held.batch.checkLines, std::vector<std::string>{"<<== Status: OK"});
    EXPECT_EQ(repetitionFieldText(held), "1");
    const SendOutcome send = sendHeldBatch(held);
    EXPECT_TRUE(send.queueTransfer);
    // Success is said only when the radiometer's reply has arrived.
    EXPECT_EQ(send.panelMessage, "Transferring measurement batch to radiometer ...");
    // The single entry carries the file name and its full path in the scratch directory.
    const auto entries = transferEntries(held);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "GOOD.MDF");
    EXPECT_EQ(entries[0].path, dir / "GOOD.MDF");
}

TEST_F(SendWindowTest, BatchWithAnInvalidFirstEntryTransfersTheSecond) {
    writeMdf("OLD.MDF", 700);
    writeMdf("NEW.MDF");
    // The repetition 4 written into the MBF comes back as the repetition field text.
    writeMbf("RUN.MBF", {"OLD.MDF", "NEW.MDF"}, 4);
    const UseFileOutcome out = useBatchFile(files, dir / "RUN.MBF", held);
    EXPECT_TRUE(out.sendNow);
    EXPECT_FALSE(held.singleMdf);
    EXPECT_EQ(held.fileName, "RUN.MBF");
    EXPECT_EQ(held.batch.validCount, 1);
    EXPECT_EQ(repetitionFieldText(held), "4");
    // contentNames lists every entry, valid or not, while validCount and transferEntries keep only
    // NEW.MDF.
    EXPECT_EQ(held.batch.contentNames, (std::vector<std::string>{"OLD.MDF", "NEW.MDF"}));
    const auto entries = transferEntries(held);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "NEW.MDF");
}

TEST_F(SendWindowTest, BatchWithoutValidEntriesIsRefused) {
    // MISSING.MDF is never written, so the batch has no valid entry at all.
    writeMbf("NONE.MBF", {"MISSING.MDF"}, 1);
    const UseFileOutcome out = useBatchFile(files, dir / "NONE.MBF", held);
    EXPECT_EQ(out.operatorMessage, "No valid MDF in MBF list!| |No MDF");
    EXPECT_FALSE(out.sendNow);
    EXPECT_EQ(sendHeldBatch(held).panelMessage, "No valid MDF in batch file! Process aborted.");
}

TEST_F(SendWindowTest, FileThatIsNoBatchChangesNothing) {
    writeMdf("GOOD.MDF");
    useBatchFile(files, dir / "GOOD.MDF", held);
    // The copy is taken before the bad file is used, so the comparisons below show that the
    // refusal changed neither the file name nor the paths.
    const HeldBatch before = held;
    writeBytes(dir / "FAKE.MBF", {1, 2, 3, 4, 5, 6, 7, 8});
    const UseFileOutcome out = useBatchFile(files, dir / "FAKE.MBF", held);
    EXPECT_EQ(out.panelMessage, "The specified file is not a Measurement Batch File (MBF)! Process aborted.");
    EXPECT_FALSE(out.changed);
    EXPECT_EQ(held.fileName, before.fileName);
    EXPECT_EQ(held.batch.paths, before.batch.paths);
}

TEST_F(SendWindowTest, NothingLoadedRefusesToSend) {
    EXPECT_EQ(sendHeldBatch(held).panelMessage, "No batch file loaded! Process aborted.");
    EXPECT_FALSE(sendHeldBatch(held).queueTransfer);
}

TEST(SendWindowLabels, FolderAndShortenedLabel) {
    EXPECT_EQ(folderOf("/data/mdf/RUN.MBF"), "/data/mdf/");
    // The directory is 90 characters long, over the 70-character label limit. The label is
    // shortened but must keep its final /MDF_MBF/ folder.
    const std::string longDir = "/" + std::string(80, 'a') + "/MDF_MBF/";
    const std::string label = directoryLabel(longDir);
    EXPECT_LE(label.size(), 70u);
    EXPECT_EQ(label.substr(label.size() - 9), "/MDF_MBF/");
    // Paths that already fit are shown unchanged.
    EXPECT_EQ(directoryLabel("/short/"), "/short/");
}

} // namespace
} // namespace kalto
