/*
 * Checks how netCDF conversion gets its facts and runs: netCdfSourceFrom combines the host
 * configuration, the polarisation flag and the clock's current time, and the job pool hands a
 * submitted netCDF job to the writer callback, which NetCdfJobs fills from the configuration last
 * set on it.
 */
#include <gtest/gtest.h>
#include "common/clock.h"
#include "common/program_version.h"
#include "datafiles/back_threads.h"
#include "datafiles/netcdf/nc_reader.h"
#include "datafiles/netcdf/netcdf_jobs.h"
#include "datafiles/test_support.h"

namespace kalto {
namespace {

using test::stamp;

TEST(NetCdfJobs, SourceComesFromTheConfigurationAndTheClock) {
    HostConfig config;
    config.stationLocation = "Hohenpeissenberg";
    config.latitude = 47.8f;
    config.longitude = 11.0f;
    config.modelNumber = 6;
    const FixedClock clock(CalendarTime{2025, 7, 8, 9, 10, 11});
    // The second argument sets circular polarisation.
    const NetCdfSource s = netCdfSourceFrom(config, true, clock);
    EXPECT_EQ(s.station, "Hohenpeissenberg");
    EXPECT_EQ(s.latitude, 47.8f);
    EXPECT_EQ(s.longitude, 11.0f);
    EXPECT_EQ(s.modelNumber, 6);
    EXPECT_TRUE(s.circularPolarisation);
    EXPECT_EQ(s.programVersion, kProgramVersionText);
    EXPECT_EQ(s.createdAt, stamp(2025, 7, 8, 9, 10, 11));
}

// The pool's netCDF job writes through the writer its owner gave it, with the facts of
// the configuration set last.
TEST(NetCdfJobs, PoolJobWritesTheProductBesideTheFile) {
    test::ScratchDir dir;
    Files files(dir.path());
    const FixedClock clock(CalendarTime{2025, 7, 8, 9, 10, 11});
    NetCdfJobs jobs(files, clock);
    HostConfig config;
    config.stationLocation = "Lindenberg";
    jobs.setConfig(config, false);
    TBackThreads pool(files, clock);
    // The pool calls back into jobs with the file path; jobs is declared before the pool and so
    // outlives it.
    pool.setNetCdfWriter([&jobs](const std::string& file) { jobs.write(file); });

    test::hourlyBrt(stamp(2025, 7, 7), 5, {22.24f}).write(dir / "DAY.BRT");
    ASSERT_EQ(pool.Submit_Job(1, dir / "DAY.BRT", kJobNetCdf), kSubmitAccepted);
    // Waits for the job so the output exists before it is read.
    pool.waitForPendingJobs();
    // The product is written next to the input with .NC appended.
    test::NcReader nc(dir / "DAY.BRT.NC");
    ASSERT_TRUE(nc.ok());
    EXPECT_EQ(nc.dimension("time"), 5u);
    EXPECT_EQ(nc.text(nullptr, "station"), "Lindenberg");
    pool.shutdown();
}

} // namespace
} // namespace kalto
