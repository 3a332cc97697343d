// The data file commands of kalto-tool, run as a program.
#include <cstdio>
#include <sys/wait.h>
#include <gtest/gtest.h>
#include "app/config_file.h"
#include "app/work_dirs.h"
#include "fileio/files.h"
#include "test_support.h"

namespace kalto {
namespace {

using test::exists;
using test::hourlyBrt;

// `status` stays -1 when the program did not exit normally.
struct ToolRun {
    int status = -1;
    std::string out;
};

// Runs the built tool through the shell from inside `dir`, with the same directory as work
// directory. Stderr is discarded, so `out` holds stdout only, and the exit code is taken from
// `pclose`.
ToolRun tool(const std::string& dir, const std::string& arguments) {
    ToolRun r;
    const std::string command = "cd '" + dir + "' && '" KALTO_TOOL_PATH "' --workdir '" + dir + "' " + arguments + " 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

class KaltoToolDataFiles : public ::testing::Test {
protected:
    test::ScratchDir dir;
};

// Two records one second apart give First 07:08:09 and Last 07:08:10. The 5-byte file reports as
// kind unknown and not consistent. The reports are separated by a blank line.
TEST_F(KaltoToolDataFiles, Info) {
    hourlyBrt(test::stamp(2024, 5, 6, 7, 8, 9), 2, {22.0f, 31.0f}).write(dir / "x.BRT");
    test::writeBytes(dir / "y.BRT", {1, 2, 3, 4, 5});
    EXPECT_EQ(tool(dir.path(), "info x.BRT").status, 0);
    // An unknown or inconsistent file among them fails the run, after every report.
    const ToolRun r = tool(dir.path(), "info x.BRT y.BRT");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "File: x.BRT\nKind: BRT\nSamples: 2\nFrequencies: 2\nConsistent: yes\n"
              "First: 2024-05-06 07:08:09\nLast: 2024-05-06 07:08:10\n\n"
              "File: y.BRT\nKind: unknown\nSamples: 0\nConsistent: no\n");
    EXPECT_EQ(tool(dir.path(), "info missing.BRT").status, 1);
}

// The unknown file listed first does not stop the export of a.BRT; the run still exits 1. With
// `--circular`, the column heading names "(lcp)".
TEST_F(KaltoToolDataFiles, ExportConvertsTheOthersAndFailsForUnknown) {
    hourlyBrt(100, 2, {22.0f}).write(dir / "a.BRT");
    test::writeBytes(dir / "b.BRT", {1, 2, 3, 4});
    EXPECT_EQ(tool(dir.path(), "export --circular b.BRT a.BRT").status, 1);
    EXPECT_NE(test::readText(dir / "a.BRT.ASC").find("BT(F1 (lcp))"), std::string::npos);
    EXPECT_FALSE(exists(dir / "b.BRT.ASC"));
    EXPECT_EQ(tool(dir.path(), "export a.BRT").status, 0);
}

TEST_F(KaltoToolDataFiles, ConcatPrintsTheDialogMessage) {
    hourlyBrt(100, 2, {22.0f}).write(dir / "a.BRT");
    hourlyBrt(200, 3, {22.0f}).write(dir / "b.BRT");
    const ToolRun r = tool(dir.path(), "concat out a.BRT b.BRT");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Concatenated file successfully stored to disk!| |File Storage\n");
    // Two records plus three concatenate to a 24-byte header followed by 5 records of 20 bytes
    // each.
    EXPECT_EQ(test::readBytes(dir / "out.BRT").size(), 24u + 5 * 20);
    // A single input file is not enough to concatenate.
    EXPECT_EQ(tool(dir.path(), "concat out a.BRT").status, 1);
}

TEST_F(KaltoToolDataFiles, DailyWithAndWithoutDeleting) {
    ASSERT_EQ(std::system(("mkdir -p '" + dir.path() + "d/sub'").c_str()), 0);
    for (int h = 0; h < 24; ++h) {
        char name[32];
        std::snprintf(name, sizeof name, "d/240506%02d.BRT", h);
        // Twenty-four files named by the hour, each holding three records, which the daily run
        // joins into 72 records in "d/240506.BRT".
        hourlyBrt(test::stamp(2024, 5, 6, h), 3, {22.0f}).write(dir / name);
    }
    hourlyBrt(test::stamp(2024, 5, 7, 1), 3, {22.0f}).write(dir / "d/sub/24050701.BRT");
    EXPECT_EQ(tool(dir.path(), "daily d").status, 0);
    EXPECT_EQ(test::readBytes(dir / "d/240506.BRT").size(), 24u + 72 * 20);
    // Without `--delete-hourly` the hourly files stay, and without `--recursive` "sub" is left
    // untouched.
    EXPECT_TRUE(exists(dir / "d/24050600.BRT"));
    EXPECT_FALSE(exists(dir / "d/sub/240507.BRT"));
    // The daily file is removed first, so the second run's size check is not affected by the first
    // run's output.
    std::remove((dir / "d/240506.BRT").c_str());
    EXPECT_EQ(tool(dir.path(), "daily --recursive --delete-hourly d").status, 0);
    EXPECT_EQ(test::readBytes(dir / "d/240506.BRT").size(), 24u + 72 * 20);
    EXPECT_FALSE(exists(dir / "d/24050600.BRT"));
    EXPECT_TRUE(exists(dir / "d/sub/240507.BRT"));
    EXPECT_EQ(tool(dir.path(), "daily nowhere").status, 1);
}

TEST_F(KaltoToolDataFiles, ArchiveUsesTheConfiguration) {
    const WorkDirs dirs = WorkDirs::below(dir.path());
    dirs.create();
    HostConfig config = HostConfig::defaultsFor(dir.path());
    config.archiveDaily = 0;
    config.archiveDelay = 2;
    {
        Files files(dirs.log);
        // The configuration is saved inside the work directories that the tool is pointed at with
        // `--workdir`.
        ASSERT_TRUE(saveConfig(files, dirs, config));
    }
    hourlyBrt(test::stamp(2024, 5, 6, 7), 3, {22.0f}).write(dirs.data + "24050607.BRT");
    hourlyBrt(test::stamp(2024, 5, 6, 8), 3, {22.0f}).write(dirs.data + "24050608.BRT");
    EXPECT_EQ(tool(dir.path(), "archive").status, 0);
    // Two hourly files of three records each become a six-record daily file under "Y2024/M05/".
    EXPECT_EQ(test::readBytes(dirs.data + "Y2024/M05/240506.BRT").size(), 24u + 6 * 20);
    EXPECT_FALSE(exists(dirs.data + "Y2024/M05/24050607.BRT"));
    // An option it does not know is a usage error, not a failed run.
    EXPECT_EQ(tool(dir.path(), "archive --later").status, 2);
}

} // namespace
} // namespace kalto
