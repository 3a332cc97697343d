/*
 * Tests CalHistoryState, which holds one calibration history list taken either from a radiometer
 * download or from a history file, together with its label, frequency and entry texts. download()
 * decides whether a request may be queued, and takeDownload() and takeFile() replace the list and
 * report whether it was taken. entryRoute() and entryAction() then decide where a selected entry
 * is read from, depending on the source and the connection. A separate test covers which receivers
 * currentCalibrationReceivers lists for a given model.
 */
#include <gtest/gtest.h>

#include "calibration/cal_history.h"

namespace kalto {
namespace {

// Each downloaded entry gets type 1 and its index as its time, so the entries stay distinct.
ReceiverHistoryReply downloadOf(size_t count) {
    ReceiverHistoryReply reply;
    for (size_t i = 0; i < count; ++i) reply.entries.push_back({1, static_cast<int32_t>(i)});
    return reply;
}

// File entries use type 2 and time 7, which sets them apart from downloaded ones.
CalHistoryList fileListOf(size_t count) {
    CalHistoryList list;
    list.state = CalHistoryList::State::Loaded;
    list.entries.resize(count, {2, 7});
    return list;
}

TEST(CalHistory, ADownloadListsTheReceiversEntries) {
    CalHistoryState s;
    // Without a connection nothing is queued, and no source is set.
    EXPECT_EQ(s.download(false), HistoryStep::NotConnected);
    EXPECT_EQ(s.source(), HistorySource::Nothing);
    EXPECT_EQ(s.download(true), HistoryStep::Queue);
    EXPECT_EQ(s.takeDownload(downloadOf(3), 23.84f), CalHistoryState::Taken::Listed);
    // The frequency is printed with two decimals in a six-character field, followed by the source.
    EXPECT_EQ(s.label(), " 23.84 GHz Module (Radiometer Download)");
    EXPECT_EQ(s.entryTexts().size(), 3u);
    EXPECT_FLOAT_EQ(s.frequency(), 23.84f);
    EXPECT_TRUE(s.receiverChoiceDownloads(true));
    EXPECT_FALSE(s.receiverChoiceDownloads(false));
}

TEST(CalHistory, AnEmptyDownloadEmptiesTheListAndKeepsTheLabel) {
    CalHistoryState s;
    s.download(true);
    s.takeDownload(downloadOf(2), 22.24f);
    // An empty reply clears the entries but keeps the label of the earlier 22.24 GHz download, not
    // 31.4.
    EXPECT_EQ(s.takeDownload(downloadOf(0), 31.4f), CalHistoryState::Taken::Empty);
    EXPECT_TRUE(s.entries().empty());
    EXPECT_EQ(s.label(), " 22.24 GHz Module (Radiometer Download)");
}

TEST(CalHistory, CountsAboveTheListsSizeAreRefusedWhole) {
    CalHistoryState s;
    s.download(true);
    s.takeDownload(downloadOf(2), 22.24f);
    // 10000 entries is the largest count accepted; 10001 is refused as a whole, and the previous
    // 10000 entries stay.
    EXPECT_EQ(s.takeDownload(downloadOf(10000), 22.24f), CalHistoryState::Taken::Listed);
    EXPECT_EQ(s.takeDownload(downloadOf(10001), 23.0f), CalHistoryState::Taken::Refused);
    EXPECT_EQ(s.entries().size(), 10000u);
    EXPECT_EQ(CalHistoryState::refusalMessage(10001),
              "Reply refused: history entry count 10001 out of range 0..10000!| |Calibration History");
}

TEST(CalHistory, AFileListIsReadLocallyAndTakesNoRadiometerAction) {
    CalHistoryState s;
    // An empty string means the file was taken; otherwise a message is returned.
    EXPECT_EQ(s.takeFile("/a/23_800.HIS", fileListOf(3)), "");
    EXPECT_EQ(s.source(), HistorySource::File);
    EXPECT_EQ(s.label(), "23_800.HIS (File)");
    EXPECT_FLOAT_EQ(s.frequency(), 23.8f);
    // The index is checked against the list: with three entries, index 2 is served from the file
    // and index 3 goes nowhere, even offline.
    EXPECT_EQ(s.entryRoute(false, 2), CalHistoryState::EntryRoute::File);
    EXPECT_EQ(s.entryRoute(false, 3), CalHistoryState::EntryRoute::Nothing);
    // File entries need no radiometer request, yet offline the action still reports NotConnected.
    EXPECT_EQ(s.entryAction(true), HistoryStep::Nothing);
    EXPECT_EQ(s.entryAction(false), HistoryStep::NotConnected);
    EXPECT_FALSE(s.receiverChoiceDownloads(true));
}

TEST(CalHistory, ARefusedFileLeavesEverythingAndAnEmptyOneClearsTheLabel) {
    CalHistoryState s;
    s.takeFile("/a/23_800.HIS", fileListOf(3));
    CalHistoryList wrong;
    wrong.state = CalHistoryList::State::NotHistory;
    // A refused file returns kNotCalHistoryMessage and leaves the previous list and label in
    // place.
    EXPECT_EQ(s.takeFile("/a/x.HIS", wrong), kNotCalHistoryMessage);
    EXPECT_EQ(s.entries().size(), 3u);
    EXPECT_EQ(s.label(), "23_800.HIS (File)");
    // An empty but valid file is taken and clears the label, unlike an empty download, which keeps
    // it.
    EXPECT_EQ(s.takeFile("/a/31_400.HIS", fileListOf(0)), "");
    EXPECT_TRUE(s.entries().empty());
    EXPECT_EQ(s.label(), "");
}

TEST(CalHistory, DownloadedEntriesAreAskedForOnlyWhileConnected) {
    CalHistoryState s;
    s.download(true);
    s.takeDownload(downloadOf(2), 22.24f);
    EXPECT_EQ(s.entryRoute(true, 1), CalHistoryState::EntryRoute::Radiometer);
    // Downloaded entries can be fetched only while connected; offline the route is Nothing.
    EXPECT_EQ(s.entryRoute(false, 1), CalHistoryState::EntryRoute::Nothing);
    EXPECT_EQ(s.entryAction(true), HistoryStep::Queue);
}

TEST(CalHistory, CurrentCalibrationsShowPresentReceiversOfTheModel) {
    AllCalibrationsReply reply;
    // With model 3 only present receivers 0 and 2 are listed; with model 6, present receiver 3 is
    // listed as well.
    reply.present = {1, 0, 1, 1, 0, 0, 0, 0, 0, 0};
    reply.records.resize(4);
    EXPECT_EQ(currentCalibrationReceivers(reply, 3), (std::vector<int>{0, 2}));
    EXPECT_EQ(currentCalibrationReceivers(reply, 6), (std::vector<int>{0, 2, 3}));
    // A reply with 11 records yields no receivers at all.
    reply.records.resize(11);
    EXPECT_TRUE(currentCalibrationReceivers(reply, 6).empty());
}

} // namespace
} // namespace kalto
