/*
 * Copy-thread tests over a real LAN client talking to an in-memory radiometer. Each test builds a
 * CopyRig, plans an upload or fetch and runs TFileCopy. It then checks the summary, the file
 * command codes the server received, the chunk lengths and the bytes that ended up on either side.
 * The cases pin down chunk boundaries, lost links, hostile listings, cancellation and unreadable
 * sources.
 */
#include <gtest/gtest.h>
#include "copy_support.h"
#include "filetransfer/file_copy.h"
#include "link/link_test_support.h"
#include "memory_radiometer.h"

namespace kalto::filetransfer {
namespace {

using test::FakeRadiometer;
using test::HostDir;
using test::MemoryRadiometer;
using test::pattern;

// A LAN link to an in-memory radiometer, with the file link and the copy thread on it.
struct CopyRig {
    // Members are built in declaration order, and the chain depends on it: the server's responder
    // calls into radiometer, the link needs the server's port, and the file link and copier sit on
    // the link and the host's Files layer.
    MemoryRadiometer radiometer;
    FakeRadiometer server{[this](const test::Bytes& r) { return radiometer.respond(r); }};
    test::TestLink link{server.port()};
    HostDir host;
    LanFileLink files{link.com, host.files};
    TFileCopy copy{files};

    // The LAN client starts here and is stopped in the destructor body, before any member is
    // destroyed.
    CopyRig() { link.com.Start_LAN_Client(); }
    ~CopyRig() { link.com.Stop_LAN_Client(); }

    std::vector<uint8_t> fileCodes() const {
        std::vector<uint8_t> out;
        // IDENTITY and GET_PW_STATUS requests are left out so only the file commands remain to
        // compare.
        for (uint8_t c : server.requestCodes())
            if (c != IDENTITY && c != GET_PW_STATUS) out.push_back(c);
        return out;
    }
};

TEST(FileCopy, AFileOfExactlyOneChunkIsSentWithOneSendAndOneMoreByteAddsOneAppend) {
    CopyRig rig;
    rig.host.write(rig.host.path() / "ONE.BIN", pattern(kChunkSize));
    rig.host.write(rig.host.path() / "TWO.BIN", pattern(kChunkSize + 1, 7));
    // kChunkSize is 9999500 here, as the chunk lengths below show. A file of exactly that size
    // needs one SEND_FILE, and one byte more adds an APPEND_FILE carrying that single byte, for 2
    // * 9999500 + 1 = 19999001 bytes in all.
    const auto plan = planUploadFiles({rig.host.path() / "ONE.BIN", rig.host.path() / "TWO.BIN"}, "C:\\IN");
    const CopySummary summary = rig.copy.run(plan, nullptr);
    EXPECT_EQ(summary.copied, 2);
    EXPECT_EQ(summary.failed, 0);
    EXPECT_EQ(summary.bytes, static_cast<int64_t>(2 * kChunkSize + 1));
    EXPECT_EQ(rig.fileCodes(), (std::vector<uint8_t>{SEND_FILE, SEND_FILE, APPEND_FILE}));
    EXPECT_EQ(rig.radiometer.chunkLengths, (std::vector<int32_t>{9999500, 9999500, 1}));
    EXPECT_EQ(rig.radiometer.files["C:\\IN\\ONE.BIN"], pattern(kChunkSize));
    EXPECT_EQ(rig.radiometer.files["C:\\IN\\TWO.BIN"], pattern(kChunkSize + 1, 7));
    // Summary messages use the "first line|second line|title" form that the message dialogs split.
    EXPECT_EQ(summaryMessage(summary), "File transfer completed!| |Finished");
}

TEST(FileCopy, AFetchOfExactlyOneChunkAsksOnceMoreAndEndsOnAnEmptyReply) {
    CopyRig rig;
    rig.radiometer.files["C:\\DATA\\FULL.BIN"] = pattern(kChunkSize, 3);
    rig.radiometer.files["C:\\DATA\\SMALL.BIN"] = pattern(10, 5);
    const auto plan = planFetchFiles({"FULL.BIN", "SMALL.BIN"}, "C:\\DATA", rig.host.path() / "in");
    const CopySummary summary = rig.copy.run(plan, nullptr);
    EXPECT_EQ(summary.copied, 2);
    // FULL.BIN's first reply is a whole chunk, so one RECEIVE_APPEND_FILE follows and its
    // zero-length reply ends the file. SMALL.BIN's 10-byte reply is short and ends at once.
    EXPECT_EQ(rig.fileCodes(), (std::vector<uint8_t>{RECEIVE_FILE, RECEIVE_APPEND_FILE, RECEIVE_FILE}));
    EXPECT_EQ(HostDir::read(rig.host.path() / "in" / "FULL.BIN"), pattern(kChunkSize, 3));
    EXPECT_EQ(HostDir::read(rig.host.path() / "in" / "SMALL.BIN"), pattern(10, 5));
    EXPECT_EQ(rig.host.filesBelow(rig.host.path() / "in"), (std::vector<std::string>{"FULL.BIN", "SMALL.BIN"}));
}

TEST(FileCopy, FilesOfSeveralChunksTravelWholeBothWays) {
    CopyRig rig;
    rig.host.write(rig.host.path() / "THREE.BIN", pattern(2 * kChunkSize + 5, 4));
    ASSERT_EQ(rig.copy.run(planUploadFiles({rig.host.path() / "THREE.BIN"}, "C:\\"), nullptr).copied, 1);
    // 2 * 9999500 + 5 bytes go out as two full chunks and a 5-byte tail.
    EXPECT_EQ(rig.radiometer.chunkLengths, (std::vector<int32_t>{9999500, 9999500, 5}));
    const CopySummary fetched = rig.copy.run(planFetchFiles({"THREE.BIN"}, "C:\\", rig.host.path() / "in"), nullptr);
    EXPECT_EQ(fetched.copied, 1);
    EXPECT_EQ(HostDir::read(rig.host.path() / "in" / "THREE.BIN"), pattern(2 * kChunkSize + 5, 4));
    // Fetching it back takes three requests: two full-chunk replies, then the 5-byte one, which is
    // short and stops the reads.
    EXPECT_EQ(rig.fileCodes(), (std::vector<uint8_t>{SEND_FILE, APPEND_FILE, APPEND_FILE, RECEIVE_FILE,
                                                     RECEIVE_APPEND_FILE, RECEIVE_APPEND_FILE}));
}

TEST(FileCopy, ALostLinkInTheMiddleOfAFetchLeavesTheOldTargetAndNoPartialFile) {
    CopyRig rig;
    rig.radiometer.files["C:\\DATA\\BIG.BIN"] = pattern(kChunkSize + 100, 9);
    rig.radiometer.files["C:\\DATA\\NEXT.BIN"] = pattern(50, 2);
    // Closing the connection on RECEIVE_APPEND_FILE breaks BIG.BIN after its first chunk, while
    // NEXT.BIN, at 50 bytes, needs only RECEIVE_FILE.
    rig.radiometer.dropReplies = {RECEIVE_APPEND_FILE};
    rig.host.write(rig.host.path() / "in" / "BIG.BIN", {'o', 'l', 'd'});
    const auto plan = planFetchFiles({"BIG.BIN", "NEXT.BIN"}, "C:\\DATA", rig.host.path() / "in");
    const CopySummary summary = rig.copy.run(plan, nullptr);
    EXPECT_EQ(summary.copied, 1) << "the files after the lost one are still tried";
    EXPECT_EQ(summary.failed, 1);
    ASSERT_EQ(summary.problems.size(), 1u);
    EXPECT_NE(summary.problems[0].find("C:\\DATA\\BIG.BIN"), std::string::npos);
    // The earlier "old" content survives, and no leftover file appears beside the two targets.
    EXPECT_EQ(HostDir::read(rig.host.path() / "in" / "BIG.BIN"), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(rig.host.filesBelow(rig.host.path() / "in"), (std::vector<std::string>{"BIG.BIN", "NEXT.BIN"}));
    // Only the start of the message is compared, up to the counts.
    EXPECT_EQ(summaryMessage(summary).substr(0, 48), "File transfer incomplete: 1 file(s) copied, 1 fa");
}

TEST(FileCopy, ANameFromAHostileListingIsRefusedAndNothingIsWrittenOutside) {
    CopyRig rig;
    rig.radiometer.files["C:\\DATA\\GOOD.IWV"] = pattern(20);
    rig.radiometer.files["C:\\DATA\\..\\..\\EVIL"] = pattern(20);
    // Of these five names only GOOD.IWV lies below C:\DATA without parent steps, another drive, a
    // sibling directory or a "/" inside a name.
    rig.radiometer.listing = {"C:\\DATA\\GOOD.IWV", "C:\\DATA\\..\\..\\EVIL", "C:\\DATA\\D:\\EVIL", "C:\\OTHER\\EVIL",
                              "C:\\DATA\\sub/../../EVIL"};
    const auto listing = rig.files.listFiles("C:\\DATA", true);
    ASSERT_TRUE(listing);
    const auto plan = planFetchListing(*listing, "C:\\DATA", rig.host.path() / "in");
    const CopySummary summary = rig.copy.run(plan, nullptr);
    EXPECT_EQ(summary.copied, 1);
    EXPECT_EQ(summary.failed, 4);
    // The accepted file keeps the selected directory's last component, DATA, below the host
    // directory.
    EXPECT_EQ(rig.host.filesBelow(rig.host.path()), (std::vector<std::string>{"in/DATA/GOOD.IWV"}));
    // Refused names are never requested: after the listing, only one RECEIVE_FILE goes out.
    EXPECT_EQ(rig.fileCodes(), (std::vector<uint8_t>{GET_RAD_TREE, RECEIVE_FILE}));
}

TEST(FileCopy, CancelStopsBetweenFiles) {
    CopyRig rig;
    std::vector<std::filesystem::path> sources;
    for (const char* name : {"A", "B", "C"}) {
        rig.host.write(rig.host.path() / name, pattern(100));
        sources.push_back(rig.host.path() / name);
    }
    std::vector<int> numbers;
    const CopySummary summary = rig.copy.run(planUploadFiles(sources, "C:\\"), [&](const CopyProgress& p) {
        numbers.push_back(p.fileNumber);
        // Cancelling from the progress callback of file 2 lets that file finish and stops before
        // file 3 is sent.
        if (p.fileNumber == 2) rig.copy.cancel();
    });
    EXPECT_TRUE(summary.interrupted);
    EXPECT_EQ(summary.copied, 2) << "the file in progress is finished";
    EXPECT_EQ(rig.radiometer.files.count("C:\\C"), 0u);
    EXPECT_EQ(summaryMessage(summary), "File transfer interrupted by user!| |Termination");
}

TEST(FileCopy, AnUnreadableHostFileIsReportedNotSkipped) {
    CopyRig rig;
    rig.host.write(rig.host.path() / "OK", pattern(10));
    const CopySummary summary =
        rig.copy.run(planUploadFiles({rig.host.path() / "MISSING", rig.host.path() / "OK"}, "C:\\"), nullptr);
    EXPECT_EQ(summary.copied, 1);
    EXPECT_EQ(summary.failed, 1);
    ASSERT_EQ(summary.problems.size(), 1u);
    EXPECT_NE(summary.problems[0].find("MISSING"), std::string::npos);
    // MISSING counts as failed and is named in the problems; only OK produces a SEND_FILE.
    EXPECT_EQ(rig.fileCodes(), (std::vector<uint8_t>{SEND_FILE})) << "nothing is sent for it";
}

TEST(FileCopy, NothingCopiedSaysSo) {
    // A default-constructed summary has nothing copied.
    EXPECT_EQ(summaryMessage({}), "No files copied!| |Finished");
}

TEST(FileCopy, TheCopyThreadReportsItsEndOnce) {
    CopyRig rig;
    rig.host.write(rig.host.path() / "A", pattern(1000));
    std::atomic<int> ends{0};
    // The counters are atomic so the end callback and the test thread can both touch them without
    // a data race.
    std::atomic<int> copied{0};
    // start takes a callable that produces the plan rather than the plan itself.
    const auto plan = [&] { return planUploadFiles({rig.host.path() / "A"}, "C:\\"); };
    ASSERT_TRUE(rig.copy.start(plan, nullptr, [&](const CopySummary& s) {
        copied = s.copied;
        ++ends;
    }));
    // join waits for the copy thread, so the counts are final when checked.
    rig.copy.join();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(copied, 1);
}

} // namespace
} // namespace kalto::filetransfer
