// kalto-tool archive: one archiving run with the settings of CONFIG/KALTO.CFG in the
// working directory, waiting until every job it started has finished.
#include <cstdio>
#include "app/config_file.h"
#include "app/work_dirs.h"
#include "command.h"
#include "common/clock.h"
#include "datafiles/back_threads.h"
#include "datafiles/netcdf/netcdf_jobs.h"

namespace kalto::tool {

namespace {

constexpr const char* kUsage = "archive [--now]";

int runArchive(const CommandContext& context) {
    bool now = false;
    for (const auto& a : context.args) {
        if (a == "--now") {
            now = true;
        } else {
            std::fprintf(stderr, "usage: kalto-tool %s\n", kUsage);
            return 1;
        }
    }
    const WorkDirs dirs = WorkDirs::below(context.workdir);
    files().setLogDirectory(dirs.log);
    HostConfig config = HostConfig::defaultsFor(dirs.working);
    // A missing or short file leaves the defaults in place, as at program start.
    loadConfig(files(), dirs, config);
    const DataFileSettings settings = DataFileSettings::fromConfig(config);
    if (!settings.archiveEnabled) std::printf("Archiving is disabled in the configuration.\n");
    TBackThreads& pool = backThreads();
    pool.setSettings(settings);
    NetCdfJobs netCdf(files(), hostClock());
    netCdf.setConfig(config, settings.circularPolarisation);
    pool.setNetCdfWriter([&netCdf](const std::string& file) { netCdf.write(file); });
    if (now) pool.setManualStart();
    pool.Start_Archiving();
    pool.waitUntilIdle();
    pool.setNetCdfWriter(nullptr);
    return 0;
}

} // namespace

KALTO_TOOL_COMMAND(archive, "archive", kUsage, runArchive);

} // namespace kalto::tool
