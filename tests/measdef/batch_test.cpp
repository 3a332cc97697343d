/*
 * Tests the MBF batch file format and its users: the codec with its string and count limits, the
 * definition editor's store and load, the sending window's check of every listed MDF, and editing
 * of the batch list. batchByHand builds files byte by byte without encodeMbf: the identity, the
 * entry count, a path and a shown string per entry as counted strings, and an optional repetition
 * factor. BatchTest gives each test a scratch directory with a Files rooted there.
 */
#include <gtest/gtest.h>

#include "common/byte_writer.h"
#include "fileio/files.h"
#include "measdef/batch_list.h"
#include "measdef/editor_files.h"
#include "measdef/mbf_codec.h"
#include "measdef/mdf_codec.h"
#include "measdef/send_batch.h"
#include "measdef_support.h"

using namespace kalto;
using namespace kalto::measdef_test;

namespace {

class BatchTest : public ::testing::Test {
protected:
    BatchTest() : files(dir.path() + "/") {}

    // Writes a default encoded definition whose first four bytes are replaced by version in host
    // byte order, so a test can make an MDF of any version.
    std::string mdf(const std::string& name, int32_t version = kMdfVersion) {
        std::vector<uint8_t> bytes = encodeMdf(MeasurementDefinition{});
        std::memcpy(bytes.data(), &version, 4);
        writeAll(dir.file(name), bytes);
        return dir.file(name);
    }

    ScratchDir dir;
    Files files;
};

std::vector<uint8_t> batchByHand(const std::vector<std::pair<std::string, std::string>>& entries,
                                 std::optional<int32_t> factor) {
    ByteWriter w;
    w.i32(23988557).i32(static_cast<int32_t>(entries.size()));
    for (const auto& [path, shown] : entries) w.countedString(path).countedString(shown);
    if (factor) w.i32(*factor);
    return w.take();
}

} // namespace

TEST(MbfCodec, LayoutAndLimits) {
    const std::vector<MbfEntry> entries = {{"/m/A.MDF", "/m/A.MDF"}, {"/m/B.MDF", "B"}};
    const auto bytes = encodeMbf(entries, 3);
    EXPECT_EQ(bytes, batchByHand({{"/m/A.MDF", "/m/A.MDF"}, {"/m/B.MDF", "B"}}, 3));
    // 0x016E094D is 23988557, the identity batchByHand writes first.
    EXPECT_EQ(wordAt(bytes, 0), 0x016E094D);
    const auto back = decodeMbf(bytes, kEditorMbfStringLimit);
    ASSERT_EQ(back.status, MbfDecodeResult::Status::Ok);
    EXPECT_EQ(back.contents.entries, entries);
    EXPECT_EQ(back.contents.repetitionFactor, 3);

    // Counts include the terminating NUL. 119 characters count 120 bytes, the editor limit. 120
    // characters count 121, which the editor refuses and the sending limit allows. Under the
    // sending limit a shown string may reach 400 bytes but not 401.
    const std::string p120(119, 'p'), p121(120, 'p'), p400(399, 'q'), p401(400, 'q');
    EXPECT_EQ(decodeMbf(batchByHand({{p120, "x"}}, 1), kEditorMbfStringLimit).status, MbfDecodeResult::Status::Ok);
    const auto tooLong = decodeMbf(batchByHand({{p121, "x"}}, 1), kEditorMbfStringLimit);
    EXPECT_EQ(tooLong.status, MbfDecodeResult::Status::Refused);
    EXPECT_EQ(tooLong.reason, "entry 1 (MDF path) counts 121 bytes, allowed are 1 to 120");
    EXPECT_EQ(decodeMbf(batchByHand({{p121, "x"}}, 1), kSendMbfStringLimit).status, MbfDecodeResult::Status::Ok);
    EXPECT_EQ(decodeMbf(batchByHand({{"x", p400}}, 1), kSendMbfStringLimit).status, MbfDecodeResult::Status::Ok);
    EXPECT_EQ(decodeMbf(batchByHand({{"x", p401}}, 1), kSendMbfStringLimit).status, MbfDecodeResult::Status::Refused);
}

TEST(MbfCodec, RefusesWholeFiles) {
    // A file too short to hold the identity, or holding another identity, is NotBatch rather than
    // Refused.
    EXPECT_EQ(decodeMbf(std::vector<uint8_t>{1, 2}, 120).status, MbfDecodeResult::Status::NotBatch);
    ByteWriter other;
    other.i32(800).i32(0);
    EXPECT_EQ(decodeMbf(other.bytes(), 120).status, MbfDecodeResult::Status::NotBatch);
    ByteWriter many;
    many.i32(kMbfIdentity).i32(101);
    EXPECT_EQ(decodeMbf(many.bytes(), 400).reason, "the entry count is 101, allowed are 0 to 100");
    ByteWriter negative;
    negative.i32(kMbfIdentity).i32(-1);
    EXPECT_EQ(decodeMbf(negative.bytes(), 400).status, MbfDecodeResult::Status::Refused);
    const auto whole = batchByHand({{"/m/A.MDF", "/m/A.MDF"}}, 2);
    // Every cut from just after the identity to one byte short of the end is refused, except the
    // cut that keeps all entries whole and drops only the factor.
    for (size_t n = 4; n < whole.size(); ++n) {
        if (n == whole.size() - 4) continue; // ends exactly before the repetition factor
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(n));
        EXPECT_EQ(decodeMbf(cut, 400).status, MbfDecodeResult::Status::Refused) << n;
    }
    // A counted string whose bytes hold no NUL: its text could not be written back
    // within the count.
    ByteWriter unterminated;
    unterminated.i32(kMbfIdentity).i32(1).i32(3).raw("A.M", 3).countedString("x").i32(1);
    const auto noNul = decodeMbf(unterminated.bytes(), 400);
    EXPECT_EQ(noNul.status, MbfDecodeResult::Status::Refused);
    EXPECT_EQ(noNul.reason, "entry 1 (MDF path) does not end in NUL");
    const std::vector<uint8_t> noFactor(whole.begin(), whole.end() - 4);
    const auto r = decodeMbf(noFactor, 400);
    EXPECT_EQ(r.status, MbfDecodeResult::Status::Ok);
    EXPECT_FALSE(r.contents.repetitionFactor.has_value());
}

TEST_F(BatchTest, EditorStoresAndLoadsItsLists) {
    DefinitionEditorState s;
    // An empty list stores nothing and leaves the file empty.
    EXPECT_EQ(storeBatch(files, s, dir.file("E.MBF")).message, "Nothing to save!| |No Entries");
    EXPECT_TRUE(readAll(dir.file("E.MBF")).empty());
    // The first list holds the shown strings and the second the full paths, and the file stores
    // each full path before its shown string.
    s.batch = {{"/m/A.MDF", "/m/B.MDF"}, {"/full/A.MDF", "/full/B.MDF"}};
    s.batchRepetitionFactor = 7;
    EXPECT_EQ(storeBatch(files, s, dir.file("S.MBF")).message, "Batch file successfully stored!| |Success");
    EXPECT_EQ(readAll(dir.file("S.MBF")),
              batchByHand({{"/full/A.MDF", "/m/A.MDF"}, {"/full/B.MDF", "/m/B.MDF"}}, 7));

    DefinitionEditorState t;
    EXPECT_EQ(loadBatch(files, t, dir.file("S.MBF")).result, 1);
    EXPECT_EQ(t.batch, s.batch);
    EXPECT_EQ(t.batchRepetitionFactor, 7);
    // The factor also comes back as text padded to three characters, and the file name comes back
    // without its directory.
    EXPECT_EQ(t.batchRepetitionText, "  7");
    EXPECT_EQ(t.batchFileName, "S.MBF");
}

TEST_F(BatchTest, EditorRefusesWhatItCannotRead) {
    DefinitionEditorState s;
    s.batch = {{"keep"}, {"keep"}};
    const char* identity = "This file is not a Measurement Definition Batch file!| |File Identity";
    EXPECT_EQ(loadBatch(files, s, dir.file("NONE.MBF")).message, identity);
    writeAll(dir.file("MDF.MBF"), encodeMdf(MeasurementDefinition{}));
    EXPECT_EQ(loadBatch(files, s, dir.file("MDF.MBF")).message, identity);
    writeAll(dir.file("LONG.MBF"), batchByHand({{std::string(150, 'x'), "y"}}, 1));
    const LoadBatchResult longPath = loadBatch(files, s, dir.file("LONG.MBF"));
    EXPECT_EQ(longPath.result, 0);
    // A 150-character path counts 151 bytes with its NUL, and the codec's reason appears
    // capitalised and with a full stop.
    EXPECT_EQ(longPath.message, "Batch file 'LONG.MBF' refused!|Entry 1 (MDF path) counts 151 bytes, allowed are 1 to 120.|File Error");
    writeAll(dir.file("NOFACTOR.MBF"), batchByHand({}, std::nullopt));
    // The editor refuses a file that ends without a factor, even one with no entries, and keeps
    // the earlier list.
    EXPECT_EQ(loadBatch(files, s, dir.file("NOFACTOR.MBF")).result, 0);
    EXPECT_EQ(s.batch.shown, std::vector<std::string>{"keep"});
    writeAll(dir.file("EMPTY.MBF"), batchByHand({}, 2));
    // With a factor, an empty batch loads and clears the list.
    EXPECT_EQ(loadBatch(files, s, dir.file("EMPTY.MBF")).result, 1);
    EXPECT_EQ(s.batch.size(), 0);
}

TEST_F(BatchTest, SendingWindowChecksEveryMdf) {
    const std::string good = mdf("GOOD.MDF");
    // Version 700 is shown as 7.00, and a missing MDF is reported as version 0.00.
    const std::string old = mdf("OLD.MDF", 700);
    writeAll(dir.file("B.MBF"), batchByHand({{old, "shown/OLD.MDF"}, {good, "shown/GOOD.MDF"},
                                             {dir.file("GONE.MDF"), "GONE.MDF"}},
                                            5));
    const SendBatchLoad load = loadBatchForSending(files, dir.file("B.MBF"));
    ASSERT_EQ(load.result, 1);
    const SendBatch& b = load.batch;
    EXPECT_EQ(b.count, 3);
    EXPECT_EQ(b.validCount, 1);
    // Only entries that pass the check are marked 1 and get a current name, while contentNames is
    // filled for all three.
    EXPECT_EQ(b.valid, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(b.currentNames, (std::vector<std::string>{"", "GOOD.MDF", ""}));
    EXPECT_EQ(b.checkLines, (std::vector<std::string>{"<<== MDF (ver.7.00) not compatible with host (ver.8.02)!",
                                                       "<<== Status: OK",
                                                       "<<== MDF (ver.0.00) not compatible with host (ver.8.02)!"}));
    EXPECT_EQ(b.contentNames, (std::vector<std::string>{"OLD.MDF", "GOOD.MDF", "GONE.MDF"}));
    EXPECT_EQ(b.paths[1], good);
    EXPECT_EQ(b.repetitionFactor, 5);
}

TEST_F(BatchTest, SendingWindowReadsNoFactorWithoutValidEntries) {
    writeAll(dir.file("ZERO.MBF"), batchByHand({}, std::nullopt));
    SendBatchLoad zero = loadBatchForSending(files, dir.file("ZERO.MBF"));
    EXPECT_EQ(zero.result, 1);
    // Unlike the editor, the sending window accepts an empty batch that has no factor.
    EXPECT_EQ(zero.batch.count, 0);
    EXPECT_FALSE(zero.batch.repetitionFactor.has_value());

    const std::string old = mdf("OLD.MDF", 700);
    writeAll(dir.file("BAD.MBF"), batchByHand({{old, old}, {dir.file("GONE.MDF"), "x"}}, 9));
    const SendBatchLoad bad = loadBatchForSending(files, dir.file("BAD.MBF"));
    EXPECT_EQ(bad.result, 1);
    EXPECT_EQ(bad.batch.validCount, 0);
    // With no valid entry the factor is left unset, although the file holds 9.
    EXPECT_FALSE(bad.batch.repetitionFactor.has_value());

    const std::string good = mdf("GOOD.MDF");
    writeAll(dir.file("CUT.MBF"), batchByHand({{good, good}}, std::nullopt));
    const SendBatchLoad cut = loadBatchForSending(files, dir.file("CUT.MBF"));
    EXPECT_EQ(cut.result, 0);
    // A valid entry needs the factor, so a file that ends before it fails with this reason.
    EXPECT_EQ(cut.reason, "the file ends before the batch repetition factor");
    // An MDF given in place of a batch fails, and so does a missing file.
    EXPECT_EQ(loadBatchForSending(files, good).result, 0);
    EXPECT_EQ(loadBatchForSending(files, dir.file("NONE.MBF")).result, 0);
}

TEST(BatchList, DropsCheckVersionsAndKeepOrder) {
    BatchList list;
    // Paths containing OLD report version 700 and are refused, while all others report 0 and are
    // accepted.
    auto version = [](const std::string& path) { return path.find("OLD") != std::string::npos ? 700 : 0; };
    DropOutcome drop = dropFilesOnBatchList(list, "/m", {"A.MDF", "OLD.MDF", "B.MDF"}, -1, version);
    EXPECT_EQ(drop.added, 2);
    EXPECT_EQ(drop.messages, std::vector<std::string>{"File version of 'OLD.MDF' is not correct!| |File Version"});
    EXPECT_EQ(list.shown, (std::vector<std::string>{"/m/A.MDF", "/m/B.MDF"}));
    EXPECT_EQ(list.paths, list.shown);
    // Index 1 inserts before the second entry, and a trailing slash on the directory gives no
    // double slash.
    dropFilesOnBatchList(list, "/n/", {"C.MDF", "D.MDF"}, 1, version);
    EXPECT_EQ(list.shown, (std::vector<std::string>{"/m/A.MDF", "/n/C.MDF", "/n/D.MDF", "/m/B.MDF"}));
    // Moving entries 3 and 0 to index 2 takes them out in list order, A then B, and puts them
    // before D, the entry at index 2 before the move.
    moveBatchEntries(list, {3, 0}, 2);
    EXPECT_EQ(list.shown, (std::vector<std::string>{"/n/C.MDF", "/m/A.MDF", "/m/B.MDF", "/n/D.MDF"}));
    // -1 moves the entry to the end.
    moveBatchEntries(list, {0}, -1);
    EXPECT_EQ(list.shown, (std::vector<std::string>{"/m/A.MDF", "/m/B.MDF", "/n/D.MDF", "/n/C.MDF"}));
    // Entries 1 and 3 are removed, and index 9 is out of range and ignored.
    removeBatchEntries(list, {1, 3, 9});
    EXPECT_EQ(list.shown, (std::vector<std::string>{"/m/A.MDF", "/n/D.MDF"}));
    EXPECT_EQ(list.paths, list.shown);
}

TEST(BatchList, RefusesTheHundredFirstAndUnstorablePaths) {
    BatchList list;
    auto ok = [](const std::string&) { return 0; };
    std::vector<std::string> names;
    for (int i = 0; i < 101; ++i) names.push_back("F" + std::to_string(i) + ".MDF");
    const DropOutcome drop = dropFilesOnBatchList(list, "/m", names, -1, ok);
    EXPECT_EQ(drop.added, 100);
    EXPECT_EQ(drop.messages, std::vector<std::string>{"The MDF list holds 100 MDFs at most!| |MDF List"});
    BatchList small;
    const DropOutcome paths =
        dropFilesOnBatchList(small, "/m", {std::string(120, 'x') + ".MDF", "\xE4\xB8\x80.MDF", "\xC3\xA4.MDF"}, -1, ok);
    EXPECT_EQ(paths.added, 1);
    ASSERT_EQ(paths.messages.size(), 2u);
    EXPECT_EQ(paths.messages[0].rfind("Path of '/m/xxx", 0), 0u);
    EXPECT_NE(paths.messages[1].find("has characters a batch file cannot hold"), std::string::npos);
    EXPECT_EQ(small.shown, std::vector<std::string>{"/m/\xC3\xA4.MDF"});
}
