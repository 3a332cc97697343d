// kalto-tool netcdf and the archiving run's netCDF products, run as a program.
#include <cstdio>
#include <sys/wait.h>
#include <gtest/gtest.h>
#include "app/config_file.h"
#include "app/work_dirs.h"
#include "datafiles/netcdf/nc_reader.h"
#include "datafiles/test_support.h"
#include "fileio/files.h"

namespace kalto {
namespace {

using test::exists;
using test::hourlyBrt;
using test::stamp;

// The status stays at -1 when the tool did not exit normally. Only standard output is collected,
// because the command sends standard error to /dev/null.
struct ToolRun {
    int status = -1;
    std::string out;
};

ToolRun tool(const std::string& dir, const std::string& arguments) {
    ToolRun r;
    // The shell first changes into dir and also passes dir as --workdir. This makes relative names
    // such as A.BRT and out resolve inside the scratch directory.
    const std::string command =
        "cd '" + dir + "' && '" KALTO_TOOL_PATH "' --workdir '" + dir + "' " + arguments + " 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int raw = pclose(p);
    // WEXITSTATUS is only meaningful after a normal exit. A child killed by a signal yields -1,
    // which can never match the expected 0, 1 or 2.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

class KaltoToolNetCdf : public ::testing::Test {
protected:
    void SetUp() override { dirs.create(); }
    // The configuration is saved where the tool will read it. "Payerne" is the value later
    // expected in the NetCDF "station" attribute, and autoNetCdf decides whether the archive run
    // converts daily files.
    void saveConfiguration(bool autoNetCdf) {
        HostConfig config = HostConfig::defaultsFor(dir.path());
        config.stationLocation = "Payerne";
        config.autoNetCdf = autoNetCdf;
        Files files(dirs.log);
        ASSERT_TRUE(saveConfig(files, dirs, config));
    }
    test::ScratchDir dir;
    // This member is declared after dir, so dir is already constructed when dir.path() is called
    // here.
    WorkDirs dirs = WorkDirs::below(dir.path());
};

TEST_F(KaltoToolNetCdf, WritesBesideOrIntoTheOutputDirectory) {
    saveConfiguration(false);
    // Four hourly records are written, and 4 is the length the "time" dimension must show after
    // conversion.
    hourlyBrt(stamp(2024, 5, 6, 7), 4, {22.0f, 31.0f}).write(dir / "A.BRT");
    hourlyBrt(stamp(2024, 5, 6, 8), 2, {22.0f}).write(dir / "B.BRT");
    const ToolRun beside = tool(dir.path(), "netcdf A.BRT");
    EXPECT_EQ(beside.status, 0);
    // Without --out, the tool writes the input name plus ".NC" beside the input and prints that
    // name followed by a newline.
    EXPECT_EQ(beside.out, "A.BRT.NC\n");
    test::NcReader a(dir / "A.BRT.NC");
    EXPECT_EQ(a.dimension("time"), 4u);
    EXPECT_EQ(a.text(nullptr, "station"), "Payerne");

    // The out directory is created before the tool is told to write into it.
    ASSERT_EQ(std::system(("mkdir -p '" + dir / "out" + "'").c_str()), 0);
    // With --circular, the "polarisation" variable holds the strings lcp and rcp.
    EXPECT_EQ(tool(dir.path(), "netcdf --circular --out out B.BRT").status, 0);
    EXPECT_EQ(test::NcReader(dir / "out/B.BRT.NC").strings("polarisation"),
              (std::vector<std::string>{"lcp", "rcp"}));
}

TEST_F(KaltoToolNetCdf, FailuresAndUsage) {
    EXPECT_EQ(tool(dir.path(), "netcdf NONE.BRT").status, 1);
    // No file or an unknown option: a usage error (2), not a failed conversion (1).
    EXPECT_EQ(tool(dir.path(), "netcdf").status, 2);
    EXPECT_EQ(tool(dir.path(), "netcdf --bogus A.BRT").status, 2);
    EXPECT_FALSE(exists(dir / "NONE.BRT.NC"));
}

// With the box on, the archiving run converts each daily file it joined; with it off,
// nothing is written.
TEST_F(KaltoToolNetCdf, ArchivingConvertsDailyFilesWhenTheBoxIsOn) {
    // Each pass saves the configuration afresh and removes the daily file at its end, so the
    // second pass starts without it.
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        saveConfiguration(on);
        hourlyBrt(stamp(2024, 5, 6, 7), 3, {22.0f}).write(dirs.data + "24050607.BRT");
        hourlyBrt(stamp(2024, 5, 6, 8), 3, {22.0f}).write(dirs.data + "24050608.BRT");
        EXPECT_EQ(tool(dir.path(), "archive").status, 0);
        // The archive run joins the two hourly files into one daily file under a year/month/day
        // path. Three records plus three gives the time length of 6.
        const std::string daily = dirs.data + "Y2024/M05/D06/240506.BRT";
        ASSERT_TRUE(exists(daily));
        EXPECT_EQ(exists(daily + ".NC"), on);
        if (on) {
            test::NcReader nc(daily + ".NC");
            EXPECT_EQ(nc.dimension("time"), 6u);
            // Time values are the record stamps shifted by a fixed offset of 978307200. The first
            // value therefore belongs to the 07:00 record.
            EXPECT_EQ(nc.doubles("time").front(), 978307200.0 + stamp(2024, 5, 6, 7));
        }
        std::remove(daily.c_str());
    }
}

} // namespace
} // namespace kalto
