/*
 * Exercises the background job pool TBackThreads from the outside. It covers single-file job
 * submission and its refusals, shutdown while jobs run, scheduled archiving with optional joining
 * and ASCII conversion, list and directory conversions, and dialog-driven multi-file daily runs.
 * RecordingUi turns every UI callback into a "kind:arguments" string under a mutex, so assertions
 * can look for exact entries after the workers are idle. The fixture builds a scratch directory
 * with a DATA subdirectory and pins the clock at 2024-05-07 10:00, which fixes every archiving
 * cutoff. SetUp attaches the recorder before any job runs, and TearDown shuts the pool down before
 * the members are destroyed.
 */
#include <cstring>
#include <functional>
#include <mutex>
#include <gtest/gtest.h>
#include "common/clock.h"
#include "datafiles/back_threads.h"
#include "datafiles/concat_multi_files.h"
#include "datafiles/concatenation.h"
#include "datafiles/daily_naming.h"
#include "datafiles/dir_listing.h"
#include "datafiles/retrieval_files.h"
#include "test_support.h"

namespace kalto {
namespace {

using test::exists;
using test::hourlyBrt;

// Records what the runs show.
class RecordingUi : public BackgroundUi {
public:
    // Each override encodes its arguments into one string, so a test can match a whole call
    // exactly with saw or a kind of call with count.
    void attentionShow(const std::string& line, const std::string& caption) override { add("attention:" + line + "/" + caption); }
    void messagePanel(const std::string& text) override { add("panel:" + text); }
    void archiveControlsEnabled(bool e) override { add(e ? "controls:on" : "controls:off"); }
    void operatorMessage(const std::string& text) override { add("message:" + text); }
    void progressShow(const std::string& label, const std::string& caption, int max) override {
        add("progress:" + label + "/" + caption + "/" + std::to_string(max));
    }
    void concatKind(const std::string& kind) override { add("kind:" + kind); }
    void concatFinished() override { add("finished"); }
    // Takes the lock because pool threads may still be appending while a test asks.
    bool saw(const std::string& entry) {
        std::lock_guard lock(mutex);
        return std::find(entries.begin(), entries.end(), entry) != entries.end();
    }
    // Counts entries by prefix; the link-loop walk uses "progress:" to count one list conversion
    // per directory visited.
    int count(const std::string& prefix) {
        std::lock_guard lock(mutex);
        return int(std::count_if(entries.begin(), entries.end(), [&](const std::string& e) { return e.starts_with(prefix); }));
    }
    // Public so a test can read the last entry directly; that is done only after the pool has gone
    // idle, when nothing appends any more.
    std::vector<std::string> entries;

private:
    void add(const std::string& e) {
        std::lock_guard lock(mutex);
        entries.push_back(e);
    }
    // Guards entries against concurrent add calls from the pool's threads.
    std::mutex mutex;
};

class BackThreadsTest : public ::testing::Test {
protected:
    test::ScratchDir dir;
    Files files{dir.path()};
    // Archiving cutoffs derive from this fixed time: "after midnight" archives files of 2024-05-06
    // and earlier, and the two-day delay gives 2024-05-05 10:00.
    FixedClock clock{CalendarTime{2024, 5, 7, 10, 0, 0}};
    // Declared after files and clock because members are built in declaration order and the pool
    // is constructed from both.
    TBackThreads pool{files, clock};
    // Destroyed before the pool, which is safe only because TearDown has already stopped the
    // workers that call it.
    RecordingUi ui;
    // Ends with a slash because paths below are formed by plain string concatenation.
    std::string data = dir.path() + "DATA/";

    void SetUp() override {
        // The path is single-quoted for the shell; a nonzero status aborts the test before the
        // pool is used.
        ASSERT_EQ(std::system(("mkdir -p '" + data + "'").c_str()), 0);
        pool.setUi(&ui);
    }
    void TearDown() override { pool.shutdown(); }

    // Every archiving run deletes hourly files and, unless a test overrides it, archives only
    // files dated before midnight of the clock's day.
    DataFileSettings archiving(bool daily, bool concat, bool ascii = false) {
        DataFileSettings s;
        s.dataDirectory = data;
        s.archiveEnabled = true;
        s.archiveDaily = daily;
        s.autoConcat = concat;
        s.autoAscii = ascii;
        s.deleteHourFiles = true;
        s.archiveDelay = kDelayAfterMidnight;
        return s;
    }
    // Waiting until idle makes the run finish before the assertions, so the file moves and UI
    // entries are complete.
    void archiveOnce(const DataFileSettings& s) {
        pool.setSettings(s);
        pool.Start_Archiving();
        pool.waitUntilIdle();
    }
};

// The held handles make each accepted job wait, so that the worker limit and duplicate detection
// can be observed while jobs pile up.
TEST_F(BackThreadsTest, SubmitRefusesPendingAndBusy) {
    EXPECT_EQ(pool.createdWorkers(true), 0);
    // Daily files held open keep their jobs waiting (another opener holds them).
    std::vector<FileHandle> held;
    for (int day = 1; day <= 17; ++day) {
        char hourly[32], daily[32];
        std::snprintf(hourly, sizeof hourly, "2405%02d07.BRT", day);
        std::snprintf(daily, sizeof daily, "2405%02d.BRT", day);
        hourlyBrt(test::stamp(2024, 5, day, 7), 2, {22.0f}).write(dir / hourly);
        hourlyBrt(test::stamp(2024, 5, day, 6), 2, {22.0f}).write(dir / daily);
        held.push_back(files.Open_File("test", dir / daily, "rb"));
    }
    // The first accepted job creates the first worker.
    EXPECT_EQ(pool.Submit_Job(1, dir / "24050107.BRT", kJobConcatDialog), kSubmitAccepted);
    EXPECT_EQ(pool.createdWorkers(true), 1);
    EXPECT_EQ(pool.Submit_Job(1, dir / "24050107.BRT", kJobConcatDialog), kAlreadyPending);
    EXPECT_EQ(pool.Submit_Job(1, dir / "240501.BRT", kJobConcatDialog), kAlreadyPending); // its daily file
    for (int day = 2; day <= 16; ++day) {
        char hourly[32];
        std::snprintf(hourly, sizeof hourly, "2405%02d07.BRT", day);
        EXPECT_EQ(pool.Submit_Job(1, dir / hourly, kJobConcatDialog), kSubmitAccepted) << day;
    }
    // Hours of days 1 to 16 occupy 16 workers, so the seventeenth distinct job has none left.
    EXPECT_EQ(pool.Submit_Job(1, dir / "24051707.BRT", kJobConcatDialog), kNoFreeWorker);
    // 32 names: each of the 16 waiting jobs is pending under both its hourly and its daily file
    // name.
    EXPECT_EQ(pool.pendingNames().size(), 32u);
    EXPECT_FALSE(pool.Pending_Jobs_Empty());
    for (FileHandle h : held) files.Close_File(h);
    // Closing the handles releases the waiting jobs; this waits until all of them have run.
    pool.waitForPendingJobs();
    EXPECT_EQ(pool.createdWorkers(true), 16);
    EXPECT_EQ(pool.createdWorkers(false), 0);
    // A 24-byte header plus four 20-byte records: the two already in the daily file and the two
    // joined from hour 07.
    EXPECT_EQ(test::readBytes(dir / "240501.BRT").size(), 24u + 4 * 20);
    EXPECT_TRUE(exists(dir / "24050107.BRT")); // the dialog's box was not ticked
}

// Only one NetCDF job may be pending at a time, even for a different file; the second one is
// accepted once the first has finished.
TEST_F(BackThreadsTest, OneNetCdfJobAtATime) {
    test::writeBytes(dir / "a.BRT", {1});
    test::writeBytes(dir / "b.BRT", {1});
    const FileHandle held = files.Open_File("test", dir / "a.BRT", "rb");
    EXPECT_EQ(pool.Submit_Job(1, dir / "a.BRT", kJobNetCdf), kSubmitAccepted);
    // Refused as already pending because a.BRT is held open, so the first NetCDF job has not yet
    // finished.
    EXPECT_EQ(pool.Submit_Job(1, dir / "b.BRT", kJobNetCdf), kAlreadyPending);
    files.Close_File(held);
    pool.waitForPendingJobs();
    EXPECT_EQ(pool.Submit_Job(1, dir / "b.BRT", kJobNetCdf), kSubmitAccepted);
    pool.waitForPendingJobs();
    EXPECT_FALSE(exists(dir / "b.BRT.ASC"));
}

// Shutdown must wait for the running job instead of abandoning a half-built daily file.
TEST_F(BackThreadsTest, ShutdownLetsRunningJobsFinish) {
    for (int h = 0; h < 3; ++h) {
        char name[16];
        std::snprintf(name, sizeof name, "2405060%d.BRT", h);
        hourlyBrt(test::stamp(2024, 5, 6, h), 500, {22.0f, 23.0f}).write(dir / name);
    }
    pool.setDialogDeleteHourly(true);
    ASSERT_EQ(pool.Submit_Job(1, dir / "24050600.BRT", kJobConcatDialog), kSubmitAccepted);
    // Refused because hour 01 shares the daily name 240506.BRT with the job just accepted.
    ASSERT_EQ(pool.Submit_Job(1, dir / "24050601.BRT", kJobConcatDialog), kAlreadyPending);
    pool.shutdown();
    EXPECT_TRUE(pool.Pending_Jobs_Empty());
    // Hour 00 was the first file of its day, so the daily file is a byte-for-byte copy of it.
    EXPECT_EQ(test::readBytes(dir / "240506.BRT"), hourlyBrt(test::stamp(2024, 5, 6, 0), 500, {22.0f, 23.0f}).bytes());
    EXPECT_FALSE(exists(dir / "24050600.BRT"));
    // After shutdown no worker remains to take new jobs.
    EXPECT_EQ(pool.Submit_Job(1, dir / "24050601.BRT", kJobConcatDialog), kNoFreeWorker);
}

// 200 consecutive hours from 2024-01-01 with 3 records each give 600 records, and shutdown is
// called straight after starting so that it interrupts the archiving midway.
TEST_F(BackThreadsTest, ShutdownDuringArchivingLosesNothing) {
    int records = 0;
    for (int i = 0; i < 200; ++i) {
        const int32_t t = test::stamp(2024, 1, 1) + i * 3600;
        const CalendarTime c = decodeTimestamp(t);
        char name[32];
        std::snprintf(name, sizeof name, "%02d%02d%02d%02d.BRT", c.year - 2000, c.month, c.day, c.hour);
        hourlyBrt(t, 3, {22.0f}).write(data + name);
        records += 3;
    }
    pool.setSettings(archiving(true, true));
    pool.Start_Archiving();
    pool.shutdown();
    // Every record is still in exactly one place: an hourly file in the data directory or
    // the archive, or a consistent daily file.
    FileConcatenation check(files);
    int found = 0;
    std::function<void(const std::string&)> walk = [&](const std::string& d) {
        for (const auto& name : listFiles(d)) {
            const std::string path = d + name;
            // Any file left torn by the interruption fails this check.
            ASSERT_TRUE(check.check_file_for_consistency(path)) << path;
            const auto daily = dailyFileName(path);
            if (daily && exists(*daily) && check.alreadyJoined(*daily, path)) continue; // counted in its daily file
            const auto b = test::readBytes(path);
            int32_t n;
            // The record count is the int32 at byte offset 4 of every file header.
            std::memcpy(&n, b.data() + 4, 4);
            found += n;
        }
        // Recurses into the Y/M/D archive directories created by the run.
        for (const auto& sub : listDirectories(d)) walk(d + sub + "/");
    };
    walk(data);
    EXPECT_EQ(found, records);
}

// Files dated 05-06 move into Y2024/M05/D06; hour 00 of 05-07 is not yet past the cutoff;
// NOTES.TXT and the impossible day 32 cannot be parsed and stay where they are.
TEST_F(BackThreadsTest, ArchivingAfterMidnightDailyLevel) {
    for (const char* name : {"24050623.BRT", "24050700.BRT", "MEAS_240506_070809.BRT", "MEAS24050607.BRT", "NOTES.TXT",
                             "24053207.BRT"})
        hourlyBrt(0, 1, {22.0f}).write(data + name);
    archiveOnce(archiving(true, false));
    EXPECT_TRUE(exists(data + "Y2024/M05/D06/24050623.BRT"));
    EXPECT_FALSE(exists(data + "24050623.BRT"));
    EXPECT_TRUE(exists(data + "24050700.BRT"));
    EXPECT_TRUE(exists(data + "Y2024/M05/D06/MEAS_240506_070809.BRT"));
    EXPECT_TRUE(exists(data + "Y2024/M05/D06/MEAS24050607.BRT"));
    EXPECT_TRUE(exists(data + "NOTES.TXT"));
    EXPECT_TRUE(exists(data + "24053207.BRT"));
    EXPECT_TRUE(ui.saw("attention:Archiving Data Files:/Terminate Archiving"));
    EXPECT_TRUE(ui.saw("panel:Message: Archiving -> 24050623.BRT"));
    EXPECT_TRUE(ui.saw("controls:off"));
    // The run ends by clearing the message panel to an empty message.
    EXPECT_EQ(ui.entries.back(), "panel:Message: ");
    EXPECT_FALSE(pool.archiveRunning());
}

// Monthly level puts files directly under Y2024/M05; 05-05 09:00 is before the two-day cutoff,
// while 05-06 23:00 is not until a manual start lifts the delay.
TEST_F(BackThreadsTest, ArchivingMonthlyLevelAndTwoDayDelay) {
    hourlyBrt(0, 1, {22.0f}).write(data + "24050623.BRT");
    hourlyBrt(0, 1, {22.0f}).write(data + "24050509.BRT");
    DataFileSettings s = archiving(false, false);
    s.archiveDelay = kDelayTwoDays; // cutoff 2024-05-05 10:00
    archiveOnce(s);
    EXPECT_TRUE(exists(data + "Y2024/M05/24050509.BRT"));
    EXPECT_TRUE(exists(data + "24050623.BRT"));
    pool.setManualStart(); // the delay does not apply to a manual start
    archiveOnce(s);
    EXPECT_TRUE(exists(data + "Y2024/M05/24050623.BRT"));
}

// Hours 07 and 08 are joined into the daily file and then deleted along with the stale .ASC of
// hour 07.
TEST_F(BackThreadsTest, ArchivingJoinsAndDeletesHourlyFiles) {
    hourlyBrt(test::stamp(2024, 5, 6, 7), 3, {22.0f}).write(data + "24050607.BRT");
    hourlyBrt(test::stamp(2024, 5, 6, 8), 3, {22.0f}).write(data + "24050608.BRT");
    test::writeBytes(data + "24050607.BRT.ASC", {'x'});
    hourlyBrt(test::stamp(2024, 5, 6, 9), 3, {22.0f}).write(data + "MEAS24050609.BRT");
    archiveOnce(archiving(true, true));
    const std::string day = data + "Y2024/M05/D06/";
    EXPECT_FALSE(exists(day + "24050607.BRT.ASC"));
    EXPECT_FALSE(exists(day + "24050607.BRT"));
    EXPECT_FALSE(exists(day + "24050608.BRT"));
    EXPECT_TRUE(exists(day + "MEAS24050609.BRT")); // no daily name: archived, not joined
    // Two hourly files of 3 records each give a 24-byte header plus six 20-byte records.
    EXPECT_EQ(test::readBytes(day + "240506.BRT").size(), 24u + 6 * 20);
    EXPECT_FALSE(exists(day + "240506.BRT.ASC"));
    EXPECT_TRUE(ui.saw("panel:Message: Archiving & Concat. -> 24050607.BRT"));
    EXPECT_TRUE(pool.Pending_Jobs_Empty());
}

// Conversion runs after the joins, so the ASCII file describes the complete daily file: 4 hours
// times 2 samples is 8.
TEST_F(BackThreadsTest, ArchivingConvertsDailyFilesAfterTheJoins) {
    for (int h = 0; h < 4; ++h) {
        char name[16];
        std::snprintf(name, sizeof name, "2405060%d.BRT", h);
        hourlyBrt(test::stamp(2024, 5, 6, h), 2, {22.0f}).write(data + name);
    }
    archiveOnce(archiving(true, true, true));
    const std::string text = test::readText(data + "Y2024/M05/D06/240506.BRT.ASC");
    EXPECT_NE(text.find("8   # Number of Samples"), std::string::npos);
    EXPECT_TRUE(ui.saw("attention:Converting Data Files (ASCII/BUFR):/Terminate Archiving"));
    EXPECT_TRUE(ui.saw("panel:Message: Convert -> 240506.BRT"));
}

// Only the three listed paths get an .ASC, and the progress maximum equals the list length, 3.
TEST_F(BackThreadsTest, ListConversionConvertsExactlyTheSelection) {
    std::vector<std::string> all;
    for (int i = 0; i < 10; ++i) {
        all.push_back(dir / ("f" + std::to_string(i) + ".BRT"));
        hourlyBrt(100, 2, {22.0f}).write(all.back());
    }
    pool.setFileList({all[1], all[4], all[7]});
    pool.Start_List_Conversion();
    pool.waitUntilIdle();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(exists(all[size_t(i)] + ".ASC"), i == 1 || i == 4 || i == 7) << i;
    EXPECT_TRUE(ui.saw("progress:Converting to ASCII.../Terminate ASCII Conversion/3"));
    EXPECT_TRUE(ui.saw("message:All selected files converted to ASCII format.| |Type Conversion"));
    EXPECT_EQ(pool.Running_List_Work(), ListWork::None);
}

// An existing .ASC is not regenerated from its .BRT; the .ASC file itself is offered for
// conversion but produces no output; the walk descends into sub.
TEST_F(BackThreadsTest, DirectoryWalkSkipsConvertedFilesAndDescends) {
    hourlyBrt(100, 2, {22.0f}).write(data + "A.BRT");
    test::writeBytes(data + "A.BRT.ASC", {'o', 'l', 'd'});
    ASSERT_EQ(std::system(("mkdir -p '" + data + "sub'").c_str()), 0);
    hourlyBrt(100, 2, {22.0f}).write(data + "sub/B.BRT");
    pool.Start_Directory_Walk(data, true);
    pool.waitUntilIdle();
    EXPECT_EQ(test::readText(data + "A.BRT.ASC"), "old");
    EXPECT_FALSE(exists(data + "A.BRT.ASC.ASC")); // offered, but of no known kind
    EXPECT_TRUE(exists(data + "sub/B.BRT.ASC"));
    EXPECT_TRUE(ui.saw("message:All selected files converted to ASCII format.| |Type Conversion"));
}

// sub/loop points back to DATA, so without tracking visited directories the walk would convert
// DATA again, or never end.
TEST_F(BackThreadsTest, DirectoryWalkThroughALinkLoopConvertsEachFileOnce) {
    hourlyBrt(100, 2, {22.0f}).write(data + "A.BRT");
    ASSERT_EQ(std::system(("mkdir -p '" + data + "sub' && ln -s .. '" + data + "sub/loop'").c_str()), 0);
    hourlyBrt(100, 2, {22.0f}).write(data + "sub/B.BRT");
    pool.Start_Directory_Walk(data, true);
    pool.waitUntilIdle();
    EXPECT_TRUE(exists(data + "A.BRT.ASC"));
    EXPECT_TRUE(exists(data + "sub/B.BRT.ASC"));
    // One list conversion per directory: DATA and DATA/sub, not DATA again below the link.
    EXPECT_EQ(ui.count("progress:"), 2);
    EXPECT_TRUE(ui.saw("message:All selected files converted to ASCII format.| |Type Conversion"));
}

// Three hours of 2 records each are joined once despite the loop, giving six 20-byte records, and
// the hourly files stay because deletion is off.
TEST_F(BackThreadsTest, DialogDailyRunThroughALinkLoopJoinsEachFileOnce) {
    for (int h = 0; h < 3; ++h) {
        char name[16];
        std::snprintf(name, sizeof name, "240506%02d.BRT", h);
        hourlyBrt(test::stamp(2024, 5, 6, h), 2, {22.0f}).write(data + name);
    }
    ASSERT_EQ(std::system(("mkdir -p '" + data + "sub' && ln -s .. '" + data + "sub/loop'").c_str()), 0);
    pool.setDialogDeleteHourly(false);
    TConcatMultiFiles run(pool, files);
    ASSERT_TRUE(run.start(data, true, &ui));
    run.wait();
    pool.waitForPendingJobs();
    EXPECT_EQ(test::readBytes(data + "240506.BRT").size(), 24u + 6 * 20);
    EXPECT_TRUE(exists(data + "24050600.BRT"));
    EXPECT_TRUE(ui.saw("finished"));
}

// The 24 hours give 48 records, and the host-stamped file is renamed to the dashed form instead of
// being joined, while sub gets its own daily file for 05-07.
TEST_F(BackThreadsTest, DialogDailyRunJoinsAndRenamesHostStampedFiles) {
    for (int h = 0; h < 24; ++h) {
        char name[16];
        std::snprintf(name, sizeof name, "240506%02d.BRT", h);
        hourlyBrt(test::stamp(2024, 5, 6, h), 2, {22.0f}).write(data + name);
    }
    hourlyBrt(test::stamp(2024, 5, 6, 7), 2, {22.0f}).write(data + "MEAS_240506_070809.BRT");
    ASSERT_EQ(std::system(("mkdir -p '" + data + "sub'").c_str()), 0);
    hourlyBrt(test::stamp(2024, 5, 7, 1), 2, {22.0f}).write(data + "sub/24050701.BRT");
    pool.setDialogDeleteHourly(true);
    TConcatMultiFiles run(pool, files);
    ASSERT_TRUE(run.start(data, true, &ui));
    run.wait();
    pool.waitForPendingJobs();
    EXPECT_EQ(test::readBytes(data + "240506.BRT").size(), 24u + 48 * 20);
    EXPECT_FALSE(exists(data + "24050600.BRT"));
    EXPECT_TRUE(exists(data + "MEAS-240506-070809.BRT"));
    EXPECT_FALSE(exists(data + "MEAS_240506.BRT"));
    EXPECT_TRUE(exists(data + "sub/240507.BRT"));
    EXPECT_TRUE(ui.saw("kind:LIW"));
    EXPECT_TRUE(ui.saw("finished"));
}

// Two of the RET names set two product flags and Test.RET sets none; a second readOnce does not
// rescan, so the later LWC file leaves its flag at 0, and a missing directory leaves every flag at
// zero.
TEST(RetrievalFiles, FlagsFromFileNamesReadOnce) {
    test::ScratchDir dir;
    Files files{dir.path()};
    test::writeBytes(dir / "IWV_LR_Station.RET", {'1', '\n'});
    test::writeBytes(dir / "LWP_QR_Station.RET", {'2', '\n'});
    test::writeBytes(dir / "Test.RET", {'3'});
    RetrievalFiles r;
    r.readOnce(files, dir.path());
    EXPECT_TRUE(r.read());
    EXPECT_EQ(r.productFlags(), (std::array<int32_t, 5>{1, 1, 0, 0, 0}));
    test::writeBytes(dir / "LWC_X.RET", {'4'});
    r.readOnce(files, dir.path());
    EXPECT_EQ(r.productFlags()[kProductLWC], 0);
    RetrievalFiles missing;
    missing.readOnce(files, dir / "NONE/");
    EXPECT_EQ(missing.productFlags(), (std::array<int32_t, 5>{}));
}

} // namespace
} // namespace kalto
